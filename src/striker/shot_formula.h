// SPDX-License-Identifier: MIT
#pragma once
// The pull-to-force rule of a shot, written once: the striker controller, the robot and the shot
// played ahead all call it, so that a shot played ahead gets the very force of the shot played.
#include "match/match_rules.h"
#include "platform/math/vec.h"

namespace irorov::shot {

constexpr float kFullPull = 2;           // world units: a longer pull shoots no harder
constexpr float kForceDivisor = 0.017f;  // the released pull is scaled by 1 / kForceDivisor ...
constexpr float kForceFactor = 30;       // ... and the force is that times the striker's factor

// The pull as it counts, in the board plane: its length clamped to kFullPull, its direction kept.
// The angle goes to degrees and back, in these float steps, so that every caller gets the same bits.
inline Vec3 clampedPull(Vec3 pull) {
    float m = std::sqrt(pull.x * pull.x + pull.z * pull.z);
    float theta = std::atan2(pull.z, pull.x);
    m = clampf(m, 0, kFullPull);
    float t = theta * kRad2Deg * kDeg2Rad;
    return {m * std::cos(t), 0, m * std::sin(t)};
}

// A clamped pull long enough to shoot; a shorter one leaves the striker where it is.
inline bool shoots(Vec3 clamped) {
    return clamped.sqrMagnitude() > rules::kShotPullSquared;
}

// What the striker keeps of a released pull (its force before the factor).
inline Vec3 scaledPull(Vec3 clamped) {
    return clamped / kForceDivisor;
}

// The force given to the striker in continuous-force mode, from the scaled pull.
inline Vec3 force(Vec3 scaled, float factor) {
    return scaled * factor;
}

}  // namespace irorov::shot
