// SPDX-License-Identifier: MIT
#include "screens/screen_fader_singleton.h"

#include "ads/ads_handler.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "screens/close_dilog_manager.h"
#include "screens/fader_reference_setup.h"
#include "settings/game_settings.h"

namespace irorov {

// Changes scenes behind a fade and answers the back key. Each FadeAnd method takes a lock and
// copies the scene names in beginChange, then queues the fade and a scene step with callAfter,
// using the names registered here. The scene steps that load call endChange first, which frees the
// lock and restores the copied names. On the back key, update closes or opens the exit dialogue or
// goes back, according to the active scene.
ScreenFaderSingleton::ScreenFaderSingleton() {
    method("FadeOut", [this] { FadeOut(); });
    method("FadeIn", [this] { FadeIn(); });
    method("LoadLevel", [this] { LoadLevel(); });
    method("ReturnToPreviousScene", [this] { ReturnToPreviousScene(); });
    method("ReloadCurrentLevel", [this] { ReloadCurrentLevel(); });
    method("ExitApplication", [this] { ExitApplication(); });
    method("LoadGoogleAd", [this] { LoadGoogleAd(); });
    method("DebugSpawn", [this] { DebugSpawn(); });
    method("PauseGame", [this] { PauseGame(); });
    // The fade operations, for UI controls bound by name.
    method("FadeAndLoadLevelFaster", [this] { FadeAndLoadLevelFaster(); });
    method("FadeAndGoBack", [this] { FadeAndGoBack(); });
    method("FadeAndQuitApplication", [this] { FadeAndQuitApplication(); });
    method("FadeAndLoadLevel", [this] { FadeAndLoadLevel(); });
    method("FadeAndReloadLevel", [this] { FadeAndReloadLevel(); });
    method("FadeAndLoadPreviousLevel", [this] { FadeAndLoadPreviousLevel(); });
    method("DelayedFadeOut", [this] { DelayedFadeOut(); });
}

void ScreenFaderSingleton::onCreate() {
    // The template is made only when no fader image is registered yet. The reference is then
    // tested again, so the image is picked up whether it was already there or has just been made.
    if (!FaderReferenceSetup::ourFaderReference) {
        faderPrefab = TemporaryGameVars::screenFaderPrefab;
        if (faderPrefab) engine().instantiate(faderPrefab);
    }
    if (FaderReferenceSetup::ourFaderReference)
        screenFadeTexture = FaderReferenceSetup::ourFaderReference->faderRawImage;
}

void ScreenFaderSingleton::start() {
    // Only the scene with index 0 moves on by itself; with NextSceneName empty, LoadLevel takes it
    // to scene 1.
    if (engine().sceneIndex(engine().activeScene()) == 0) FadeAndLoadLevel();
    callAfter("LoadGoogleAd", 4.0);
}

void ScreenFaderSingleton::update() {
    Input* input = engine().system<Input>();
    if (!input || !input->backPressed()) return;
    const std::string& scene = engine().activeScene();
    closeDilogManager* dialogue = closeDilogManager::Instance;
    // On the open exit dialogue the back key answers like its close button: it stays.
    if (dialogue && TemporaryGameVars::IsCloseDilogOpen) {
        dialogue->closeBtnClick();
        return;
    }
    if (scene == "home_screen") {
        // The tournament's opponent panel is closed first, as its Back button would.
        if (Object* choice = engine().find("TournamentChoice"); choice && choice->activeInTree()) {
            choice->setActive(false);
            return;
        }
        // Set before opening, since openDailogue words its subtitle by this flag.
        TemporaryGameVars::appIsQuit = true;
        if (dialogue) dialogue->openDailogue();
    } else if (scene == "Play_screen") {
        // Set before the dialogue opens, because its leave button ends in FadeAndGoBack, which
        // copies this name.
        PrevSceneName = "home_screen";
        if (dialogue) dialogue->openDailogue();
    } else if (scene == "setting_screen") {
        PrevSceneName = "home_screen";
        FadeAndGoBack();
    } else if (scene == "modification_screen") {
        PrevSceneName = "setting_screen";
        FadeAndGoBack();
    } else if (scene == "online_screen") {
        PrevSceneName = "home_screen";
        FadeAndGoBack();
    } else if (scene == "info_screen") {
        PrevSceneName = TemporaryGameVars::isPlayWithScore ? "Play_screen" : "home_screen";
        FadeAndGoBack();
    }
}

void ScreenFaderSingleton::onEnable() {
    FadeIn();
}
void ScreenFaderSingleton::onDisable() {
    FadeOut();
}

void ScreenFaderSingleton::FadeOut() {
    fadeTo(fadeOutAlpha, fadeOutDuration);
}
void ScreenFaderSingleton::FadeIn() {
    fadeTo(fadeInAlpha, fadeInDuration);
}

void ScreenFaderSingleton::fadeTo(float alpha, float seconds) {
    // Another try for the image, in case it did not exist yet in onCreate.
    if (!screenFadeTexture && FaderReferenceSetup::ourFaderReference)
        screenFadeTexture = FaderReferenceSetup::ourFaderReference->faderRawImage;
    // onDisable also ends up here, so the quitting flag keeps a new fade from starting during
    // shutdown.
    if (!screenFadeTexture || FaderReferenceSetup::applicationIsQuiting) return;
    screenFadeTexture->fadeAlphaTo(alpha, seconds, true);
}

// Refuses a second change while one is pending. Callers must write the scene names before this
// call, because the copies that endChange restores are taken here.
bool ScreenFaderSingleton::beginChange() {
    if (changing_) return false;
    changing_ = true;
    changeNext_ = NextSceneName;
    changePrev_ = PrevSceneName;
    return true;
}

// The names a later press wrote while the fade ran are not the ones this change was asked for.
void ScreenFaderSingleton::endChange() {
    // A scene step called directly, with no beginChange, keeps the current names; otherwise copies
    // from an older change would overwrite them.
    if (!changing_) return;
    changing_ = false;
    NextSceneName = changeNext_;
    PrevSceneName = changePrev_;
}

void ScreenFaderSingleton::FadeAndLoadLevelFaster() {
    if (!beginChange()) return;
    callAfter("FadeOut", 0);
    // The load comes 0.5 s after the fade out begins, so with a longer fadeOutDuration the scene
    // would change before the screen has reached its final alpha.
    callAfter("LoadLevel", 0.5);
    callAfter("FadeIn", 0.5);
}

void ScreenFaderSingleton::FadeAndGoBack() {
    if (!beginChange()) return;
    callAfter("FadeOut", 0);
    callAfter("ReturnToPreviousScene", 0.5);
    callAfter("FadeIn", 0.5);
}

void ScreenFaderSingleton::FadeAndQuitApplication() {
    if (!beginChange()) return;
    callAfter("FadeOut", 0);
    // ExitApplication does not call endChange, so the lock stays held and no other change can
    // begin while the application is quitting.
    callAfter("ExitApplication", 1.25);
}

void ScreenFaderSingleton::FadeAndLoadLevel() {
    if (!beginChange()) return;
    // The scene stays in view for 3.5 s, then has 0.5 s to fade before the load at 4.0 s. The lock
    // is held throughout, so other changes are refused for those four seconds.
    callAfter("FadeOut", 3.5);
    callAfter("LoadLevel", 4.0);
    callAfter("FadeIn", 4.0);
}

void ScreenFaderSingleton::FadeAndReloadLevel() {
    if (!beginChange()) return;
    callAfter("FadeOut", 0);
    // Reloading at 1.25 s also frees the lock, a full second before the fade in at 2.25 s.
    callAfter("ReloadCurrentLevel", 1.25);
    callAfter("FadeIn", 2.25);
}

void ScreenFaderSingleton::FadeAndLoadPreviousLevel() {
    if (!beginChange()) return;
    callAfter("FadeOut", 0);
    callAfter("ReturnToPreviousScene", 1.25);
    callAfter("FadeIn", 2.25);
}

void ScreenFaderSingleton::DelayedFadeOut() {
    // Only a fade: it takes no lock and does not hold up a scene change.
    callAfter("FadeOut", 1.1);
}

void ScreenFaderSingleton::LoadLevel() {
    // Must come first, since it restores the NextSceneName that is read below.
    endChange();
    if (AdsHandler::Instance) AdsHandler::Instance->DestoryBannerAds();
    // With no name set, only the scene with index 0 moves on, to scene 1. From any other scene
    // nothing is loaded, but the lock is already free and the banner gone.
    if (!NextSceneName.empty())
        engine().loadScene(NextSceneName);
    else if (engine().sceneIndex(engine().activeScene()) == 0)
        engine().loadScene(1);
}

void ScreenFaderSingleton::ReturnToPreviousScene() {
    endChange();
    if (AdsHandler::Instance) AdsHandler::Instance->DestoryBannerAds();
    // With no previous scene the current one stays, and a new change can start because endChange
    // has already run.
    if (!PrevSceneName.empty()) engine().loadScene(PrevSceneName);
}

void ScreenFaderSingleton::ReloadCurrentLevel() {
    endChange();
    if (AdsHandler::Instance) AdsHandler::Instance->DestoryBannerAds();
    engine().loadScene(engine().sceneIndex(engine().activeScene()));
}

void ScreenFaderSingleton::ExitApplication() {
    if (AdsHandler::Instance) {
        AdsHandler::Instance->DestoryBannerAds();
        // Quitting from the exit dialogue skips closeDailogue, so the dialogue's banner may still
        // be up and is removed here.
        AdsHandler::Instance->DestoryDilogueBannerAds();
    }
    Device::quit(engine());
}

void ScreenFaderSingleton::LoadGoogleAd() {
    if (AdsHandler::Instance) AdsHandler::Instance->ShowAdmobInterstialAds();
}

}  // namespace irorov
