// SPDX-License-Identifier: MIT
#include "screens/close_dilog_manager.h"

#include "ads/ads_handler.h"
#include "audio/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"
#include "screens/screen_fader_singleton.h"
#include "screens/store_link.h"
#include "settings/game_settings.h"

namespace irorov {

// Runs the exit dialogue as one object that outlives scene loads. Opening sets the pause and open
// flags, loads a banner sized to the dialogue and words the subtitle from appIsQuit; closing
// reverses the flags, banner, dimmer and animation. The leave button also reads appIsQuit to
// choose between quitting and going back a scene, so that flag must be right before the dialogue
// opens.
closeDilogManager::closeDilogManager() {
    method("openDailogue", [this] { openDailogue(); });
    method("closeDailogue", [this] { closeDailogue(); });
}

closeDilogManager::~closeDilogManager() {
    // A duplicate destroyed by onCreate must not clear the pointer to the instance that stays.
    if (Instance == this) Instance = nullptr;
}

void closeDilogManager::onCreate() {
    if (UiRect* r = object().get<UiRect>()) width = r->size.x;
    if (Instance && Instance != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    // The parent is the object kept, because it carries the canvas and the dimmer image.
    if (object().parent()) engine().surviveLoads(*object().parent());
}

void closeDilogManager::start() {
    animator = object().get<Animator>();
    if (object().parent()) canvas = object().parent()->get<Canvas>();
}

static void setDimmer(closeDilogManager& d, bool on) {
    if (Object* p = d.object().parent())
        if (Image* dim = p->get<Image>()) dim->setEnabled(on);
}

void closeDilogManager::openDailogue() {
    TemporaryGameVars::isPause = true;
    TemporaryGameVars::IsCloseDilogOpen = true;
    if (AdsHandler::Instance) AdsHandler::Instance->LoadDialogueBannerAds(width);
    if (subtitle)
        subtitle->text =
            TemporaryGameVars::appIsQuit ? "3V Irorov will close" : "The match in progress will be lost";
    setDimmer(*this, true);
    if (animator) animator->setBool("isopen", true);
}

void closeDilogManager::closeDailogue() {
    TemporaryGameVars::isPause = false;
    TemporaryGameVars::IsCloseDilogOpen = false;
    if (AdsHandler::Instance) AdsHandler::Instance->DestoryDilogueBannerAds();
    setDimmer(*this, false);
    if (animator) animator->setBool("isopen", false);
}

void closeDilogManager::leaveBtnClick() {
    ScreenFaderSingleton* fader = ScreenFaderSingleton::Instance();
    // Checked first, so a press during a scene change brings neither a sound nor another ad.
    if (fader && fader->sceneChanging()) return;
    if (AudioManager::instance) AudioManager::instance->PlayButtonClick();
    if (TemporaryGameVars::appIsQuit) {
        if (fader) fader->FadeAndQuitApplication();
        return;
    }
    if (AdsHandler::Instance) AdsHandler::Instance->ShowInterstitialAds();
    // The dialogue and its static flags outlive the scene, so they are reset before going back.
    closeDailogue();
    if (fader) fader->FadeAndGoBack();
}

void closeDilogManager::stayBtnClick() {
    if (AudioManager::instance) AudioManager::instance->PlayButtonClick();
    closeDailogue();
    // Without this reset the next opening from Play_screen would still be worded for quitting, and
    // its leave button would end the application.
    TemporaryGameVars::appIsQuit = false;
}

void closeDilogManager::closeBtnClick() {
    stayBtnClick();
}

// The dialogue is closed before the store opens, so coming back finds the game as it was.
void closeDilogManager::rateBtnClick() {
    if (AudioManager::instance) AudioManager::instance->PlayButtonClick();
    closeDailogue();
    TemporaryGameVars::appIsQuit = false;
    Device::openUrl(storeLink());
}

}  // namespace irorov
