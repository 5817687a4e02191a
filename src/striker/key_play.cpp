// SPDX-License-Identifier: MIT
// A shot played with the keys or a game controller: the held controls slide the striker along
// the baseline, turn the aim, and pull back while held; letting go shoots. They drive the same
// grab, pull and release as the pointer, so the dots and the ring show the aim and the power.
#include <algorithm>
#include <cmath>

#include "match/match_rules.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {
namespace {

constexpr float kPlaceSpeed = 0.6f;    // of the bar's length per second
constexpr float kAimSpeed = 75;        // degrees per second
constexpr float kAimLimit = 85;        // degrees either side of straight up the board
constexpr float kPullSpeed = 1.6f;     // world units per second
constexpr float kFullPull = 2;         // world units: a full-power pull
constexpr float kPreviewPull = 0.35f;  // the aim shown before the pull, too short to shoot

float held(Input& in, char less, char more) {
    return (in.controlHeld(more) ? 1.0f : 0.0f) - (in.controlHeld(less) ? 1.0f : 0.0f);
}

}  // namespace

void StikerControllerFor23D::keyPlace(Input& in, float dt) {
    if (!isStrikerSet) keyPulling = false;
    if (keyPulling || isTouched) return;
    Slider* bar = strikeDirection == Direction::Down ? DownS : UpS;
    float side = held(in, controls::PlaceLeft, controls::PlaceRight);
    if (!bar || !bar->interactable || side == 0) return;
    // The bars run left to right on the screen for both players.
    bar->setValue(bar->value() + side * kPlaceSpeed * dt);
}

void StikerControllerFor23D::keyShot(Input& in, float dt) {
    float turn = held(in, controls::AimRight, controls::AimLeft);
    keyAim = std::clamp(keyAim + turn * kAimSpeed * dt, -kAimLimit, kAimLimit);
    float up = strikeDirection == Direction::Down ? 1.0f : -1.0f;
    float a = keyAim * 3.14159265f / 180;
    Vec3 dir{-std::sin(a) * up, 0, std::cos(a) * up};
    Vec3 at = object().position();
    bool pull = in.controlHeld(controls::Pull);
    if (pull && !keyPulling && !isTouched) {
        // Held like the robot's press: the grab starts on the striker itself.
        MouseButtonDownProcess(at);
        isTouched = true;
        if (Circle) Circle->setPosition(at);
        keyPulling = true;
        keyPull = 0;
    }
    if (keyPulling) {
        keyPull = std::min(kFullPull, keyPull + (pull ? kPullSpeed * dt : 0));
        MouseButtonProcess(startTouchPos - dir * keyPull);
        if (in.controlLet(controls::Pull) || !pull) {
            MouseButtonUpProcess();
            keyPulling = false;
            keyPull = 0;
            if (!isStrikerSet) keyAim = 0;  // shot: the next turn starts straight again
        }
    } else if (turn != 0) {
        SetTrajectoryPoints(at, dir * kPreviewPull);
    }
}

}  // namespace irorov
