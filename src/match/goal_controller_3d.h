// SPDX-License-Identifier: MIT
#pragma once
// One pocket hole: records what falls in for the shot, starts a pocketed piece's glide, plays
// the pocket sound and raises a foul when the striker falls in.
#include "platform/core/behaviour.h"

namespace irorov {

class AudioSource;

class GoalController3D : public Behaviour {
  public:
    void start() override;
    void onEnterTrigger(Collider& other) override;

  private:
    Object* Player = nullptr;
    Object* Queen = nullptr;
    AudioSource* audioSource = nullptr;
};

}  // namespace irorov
