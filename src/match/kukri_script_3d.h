// SPDX-License-Identifier: MIT
#pragma once
// Every carrom man and the queen: point value, rolling and contact sounds, rotation lock, the
// glide into a tray after a pocketing and the glide back onto the board. KukriCheck3D is the
// occupancy check of one return spot at the board's centre.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/vec.h"

namespace irorov {

class AudioSource;
class Renderer;
class RigidBody;

class KukriScript3D : public Behaviour {
  public:
    Vec3 targetPos{};
    bool isSet = true;
    Object* blackParent = nullptr;
    Object* whiteParent = nullptr;
    bool isStartAnim = false;
    Vec3 endPosition{};
    Vec3 startPosition{};
    int KukriScoreValue = 0;

    KukriScript3D();
    void start() override;
    void update() override;
    void beforePhysicsStep() override;
    void onContactBegin(const Collision& c) override;
    void onEnterTrigger(Collider& other) override;

    void DisableKukri();
    void callDisable();
    void EnableKukri();

  private:
    void endGlide();
    // A man's tray by colour: the anchor on the side of the player who owns his colour.
    Object* colourAnchor() const;
    std::vector<AudioSource*> audioSource;
    bool disable = false;
    float f = 1;
    Renderer* r = nullptr;
    Color materialColor{};
    RigidBody* rb = nullptr;
};

class KukriCheck3D : public Behaviour {
  public:
    std::vector<Object*> objs;
    bool isEmpty = true;
    // Unwatched, the spot's trigger costs nothing a step; watched again, the spot takes the pieces
    // it overlaps as they stand (with no return under way, none of it is reserved).
    void setWatched(bool watched);
    void onEnterTrigger(Collider& other) override;
    void onLeaveTrigger(Collider& other) override;
};

}  // namespace irorov
