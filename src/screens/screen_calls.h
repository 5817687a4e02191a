// SPDX-License-Identifier: MIT
#pragma once
// What every screen asks of the process-wide objects: sounds, ads and the fader. Each call does
// nothing when its object does not exist (a test that builds one screen alone).
#include <string>

#include "ads/ads_handler.h"
#include "audio/audio_manager.h"
#include "screens/screen_fader_singleton.h"

namespace irorov::screen_calls {

inline void buttonSound() {
    if (AudioManager::instance) AudioManager::instance->PlayButtonClick();
}
inline void switchSound() {
    if (AudioManager::instance) AudioManager::instance->PlayButtonSwitchClick();
}
inline void interstitial() {
    if (AdsHandler::Instance) AdsHandler::Instance->ShowInterstitialAds();
}
inline void banner() {
    if (AdsHandler::Instance) AdsHandler::Instance->LoadBannerAds();
}
// A scene change is under way: a button that would start another does nothing, so that the
// first of two quick presses wins.
inline bool sceneChanging() {
    ScreenFaderSingleton* f = ScreenFaderSingleton::Instance();
    return f && f->sceneChanging();
}
// The next scene is loaded 0.5 s later, behind a fade.
inline void fadeForward(const std::string& scene) {
    if (ScreenFaderSingleton* f = ScreenFaderSingleton::Instance()) {
        f->setNextSceneName(scene);
        f->FadeAndLoadLevelFaster();
    }
}
inline void fadeBack(const std::string& scene) {
    if (ScreenFaderSingleton* f = ScreenFaderSingleton::Instance()) {
        f->setPrevSceneName(scene);
        f->FadeAndGoBack();
    }
}

}  // namespace irorov::screen_calls
