// SPDX-License-Identifier: MIT
// When a shot is over: the turn waits until the striker and every man on the board have slowed
// below the rest speed (a squared speed of 0.015 units^2/s^2), and no longer.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

constexpr double kRestSquaredSpeed = 0.015;

// The fastest squared speed among the striker and the men on the board.
double fastest(Match& m) {
    double top = m.sc().object().get<RigidBody>()->velocity().sqrMagnitude();
    for (Object* o : m.gm().AllCarrommen)
        if (RigidBody* b = o->get<RigidBody>()) top = std::max(top, double(b->velocity().sqrMagnitude()));
    return top;
}

struct Shot {
    const char* name;
    float pullX, pullZ;  // from the striker, world units
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << s.name;
}

class Rest : public ::testing::TestWithParam<Shot> {};

// Shots along the baseline that meet nothing (the striker stops last) and into the men (a man
// stops last), each settling at its own moment between two physics steps.
TEST_P(Rest, TheShotIsOverTheFrameEverythingSlowsBelowTheRestSpeed) {
    const Shot& shot = GetParam();
    Match m;
    Input& in = *m.engine().system<Input>();
    Camera& cam = *Camera::main();
    Vec3 s = m.sc().object().position();
    Vec3 to{s.x + shot.pullX, 20, s.z + shot.pullZ};
    in.push({InputKind::Press, cam.worldToWindow({s.x, 20, s.z})});
    m.headless().frames(1);
    in.push({InputKind::Move, cam.worldToWindow(to)});
    m.headless().frames(1);
    in.push({InputKind::Release, cam.worldToWindow(to)});
    m.headless().frames(1);
    ASSERT_FALSE(m.sc().isStrikerSet) << "no shot";
    ASSERT_FALSE(m.sc().isAllKukriStop);
    double before = fastest(m);
    for (int frame = 0; frame < 60 * 20 && !m.sc().isAllKukriStop; ++frame) {
        before = fastest(m);
        m.headless().frames(1);
    }
    ASSERT_TRUE(m.sc().isAllKukriStop) << "the shot never settled";
    EXPECT_LT(fastest(m), kRestSquaredSpeed);  // everything has slowed below it...
    EXPECT_GE(before, kRestSquaredSpeed);      // ...and a frame earlier something had not
}

const Shot kShots[] = {
    {"AlongTheBaseline", -0.4f, 0},   {"FurtherAlongTheBaseline", -0.8f, 0}, {"AcrossTheBaseline", -1.05f, 0},
    {"SoftIntoTheMen", 0, -0.85f},    {"BreakRight", 0.1f, -2.2f},           {"BreakLeft", -0.1f, -2.2f},
    {"BreakWideRight", 0.25f, -2.2f}, {"BreakWideLeft", -0.2f, -2.1f},
};

INSTANTIATE_TEST_SUITE_P(Shots, Rest, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace irorov
