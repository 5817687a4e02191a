// SPDX-License-Identifier: MIT
#pragma once
// Scene changes with a fade: the target scene names and the fade operations, whose steps are
// delayed calls on this persistent object so they outlive the scene that asked for them.
#include <string>

#include "screens/singleton.h"

namespace irorov {

class RawImage;

class ScreenFaderSingleton : public Singleton<ScreenFaderSingleton> {
  public:
    static std::string typeName() { return "ScreenFaderSingleton"; }
    RawImage* screenFadeTexture = nullptr;
    float fadeInDuration = 0.5f;
    float fadeOutDuration = 0.5f;
    float fadeInAlpha = 0;
    float fadeOutAlpha = 1;
    Template faderPrefab;
    std::string PrevSceneName;
    std::string NextSceneName;

    ScreenFaderSingleton();
    void onCreate() override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void setNextSceneName(const std::string& name) { NextSceneName = name; }
    void setPrevSceneName(const std::string& name) { PrevSceneName = name; }
    void FadeAndLoadLevelFaster();
    void FadeAndGoBack();
    void FadeAndQuitApplication();
    void FadeAndLoadLevel();
    void FadeAndReloadLevel();
    void FadeAndLoadPreviousLevel();
    void DelayedFadeOut();
    void FadeOut();
    void FadeIn();
    void LoadLevel();
    void ReturnToPreviousScene();
    void ReloadCurrentLevel();
    void ExitApplication();
    void LoadGoogleAd();
    // A fade to another scene (or out of the application) is under way: until its load, further
    // fade operations are ignored, so the first press of several wins.
    bool sceneChanging() const { return changing_; }
    void DebugSpawn() {}
    void PauseGame() {}

  private:
    void fadeTo(float alpha, float seconds);
    // Starts a scene change unless one is under way; keeps the target names it was asked with.
    bool beginChange();
    void endChange();
    bool changing_ = false;
    std::string changeNext_, changePrev_;
};

}  // namespace irorov
