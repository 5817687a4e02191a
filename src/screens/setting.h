// SPDX-License-Identifier: MIT
#pragma once
// The settings screen: the sound switch, sharing the game, rating it, and the way on to the
// customisation screen.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/texture.h"

namespace irorov {

class Image;

class setting : public Behaviour {
  public:
    static inline setting* Instance = nullptr;
    Sprite SoundOn;                   // scene-set
    Sprite SoundOff;                  // scene-set
    Image* imgSoundEffect = nullptr;  // scene-set
    std::string subject = "Get All new 3V Irorov game Free On google play store";
    std::string body;  // scene-set: the store link without the package identifier

    setting();
    ~setting() override;
    void onCreate() override;
    void start() override;

    void soundOnOff();
    void ViewModificationScreen();
    void ViewShare();
    void ViewRatewUs();
    void btnBack();

  private:
    Routine ShareAndroidText();
};

}  // namespace irorov
