// SPDX-License-Identifier: MIT
#pragma once
// The look of the striker between and during turns: the display strikers that glide to the next
// shooter's baseline, the aim ring, and a plain spinner.
#include "platform/core/behaviour.h"
#include "settings/game_settings.h"

namespace irorov {

class Animator;
class Image;

class strikerAnim : public Behaviour {
  public:
    bool isStartAnim = false;
    Vec3 targetPos{};
    Vec3 startPosition{};
    bool isFadeIn = false;
    Direction direction = Direction::Down;

    strikerAnim();
    void startStrikerAnim(Vec3 startPos, Vec3 endPos, bool fadeIn, Direction dir);
    void setIsAnim();
    void startAudio();
    void update() override;
};

class RotateScript3D : public Behaviour {
  public:
    bool isRotate = false;
    Animator* anim = nullptr;
    Object* striker = nullptr;
    bool CanHit = true;

    void onCreate() override;
    void start() override;
    void update() override;
    void EnableRotate();
    void DisableRotate();

  private:
    Image* image_ = nullptr;
};

class Rotate : public Behaviour {
  public:
    void start() override;
    void update() override;

  private:
    Vec3 angle{};
};

}  // namespace irorov
