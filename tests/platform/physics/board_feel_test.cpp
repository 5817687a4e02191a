// SPDX-License-Identifier: MIT
// The match's physical values, played on the board world.
#include "scenes/board_feel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/test_board.h"

namespace irorov::physics {
namespace {

using testing::TestBoard;
namespace feel = irorov::board_feel;

constexpr float kFullPowerForce = 30.0f * 2.0f / 0.017f;

TEST(BoardFeel, AFullPowerStraightShotRunsThreeAndAHalfLengthsAndSettles) {
    TestBoard b;
    BodyId s = b.piece(0.3f, -3.45f, true);
    b.world.addForce(s, Vec3(0, 0, kFullPowerForce));
    b.world.stepOnce();
    float speed = b.world.velocity(s).magnitude();
    EXPECT_GE(speed, 35);
    EXPECT_LE(speed, 60);
    EXPECT_GT(speed, 20);  // reaches a pocket fast enough to need the brake
    float travelled = 0, t = 0;
    Vec3 last = b.world.position(s);
    while (t < 10 && b.world.velocity(s).sqrMagnitude() > 0) {
        b.world.stepOnce();
        t += feel::kPhysicsStep;
        Vec3 p = b.world.position(s);
        travelled += (p - last).magnitude();
        last = p;
    }
    EXPECT_GE(travelled, 3.5f * 2 * feel::kBoardHalf);
    EXPECT_LE(t, 4.0f);
}

// A man sent at the top-right corner pocket, its speed halved at the opening as the game does.
bool dropsIn(Vec3 start, Vec3 velocity, bool atBackWall = true) {
    TestBoard b;
    BodyId m = b.piece(start.x, start.z);
    b.world.setDropsAtBackWall(m, atBackWall);
    b.world.setVelocity(m, velocity);
    bool braked = false;
    for (int i = 0; i < 600; ++i) {
        b.world.stepOnce();
        for (const Event& e : b.world.takeEvents())
            if (!braked && e.type == EventType::TriggerEnter &&
                (e.a == b.openings[3] || e.b == b.openings[3])) {
                b.world.setVelocity(m, b.world.velocity(m) * 0.5f);
                braked = true;
            }
    }
    return b.world.inHole(m);
}

TEST(BoardFeel, APieceWhoseCentreCrossesTheHoleDropsAtEverySpeedAShotGivesIt) {
    // Along the diagonal, the path up to 0.28 to the side of the hole's centre: the frame behind
    // the hole is its back wall.
    const float d = 0.70710678f;
    for (float offset : {0.0f, 0.1f, 0.2f})
        for (float speed : {10.0f, 20.0f, 30.0f, 50.0f, 65.0f, 80.0f})
            EXPECT_TRUE(dropsIn(Vec3(3.0f + offset, 0, 3.0f - offset), Vec3(speed * d, 0, speed * d)))
                << speed << " " << offset;
    // Without the back wall (the striker's case) the frame throws fast ones back out: at 30
    // degrees to the cushion the bounce leads away from the hole.
    const float c30 = 0.8660254f, s30 = 0.5f;
    int rattled = 0;
    for (float offset : {-0.1f, 0.0f, 0.1f}) {
        Vec3 start(feel::kPocketCentre - 2 * c30 + offset * s30, 0,
                   feel::kPocketCentre - 2 * s30 - offset * c30);
        rattled += dropsIn(start, Vec3(65 * c30, 0, 65 * s30), false) ? 0 : 1;
        EXPECT_TRUE(dropsIn(start, Vec3(65 * c30, 0, 65 * s30))) << offset;
    }
    EXPECT_GE(rattled, 1);
}

TEST(BoardFeel, AFastPieceThatOnlyClipsTheHoleStaysOut) {
    // Along the cushion's end, across the pocket's mouth: the centre runs over the hole's inner
    // edge (0.28 from its centre) and meets the frame only well past the hole. Too fast to drop.
    const float d = 0.70710678f, inner = feel::kPocketCentre - 0.28f * d;
    Vec3 start(inner - 0.4f * d, 0, inner + 0.4f * d);
    EXPECT_FALSE(dropsIn(start, Vec3(40 * d, 0, -40 * d)));
    EXPECT_TRUE(dropsIn(start, Vec3(8 * d, 0, -8 * d)));  // slow enough to tip in
}

TEST(BoardFeel, MaterialsGiveTheRestitutionOfEachPair) {
    // Smaller of the two values: man-man 0.9, striker-man 0.85, rim 0.8.
    EXPECT_EQ(std::min(feel::kManRestitution, feel::kManRestitution), 0.9f);
    EXPECT_EQ(std::min(feel::kStrikerRestitution, feel::kManRestitution), 0.85f);
    EXPECT_EQ(std::min(feel::kRimRestitution, feel::kStrikerRestitution), 0.8f);
    EXPECT_NEAR(feel::kStrikerMass / feel::kManMass, 15.0f / 5.3f, 1e-4f);
}

}  // namespace
}  // namespace irorov::physics
