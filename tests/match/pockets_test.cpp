// SPDX-License-Identifier: MIT
// The pockets of the real match scene: a man heading into a hole drops, however softly it comes;
// one that rolls past a pocket is not braked by the pocket's opening.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/board_feel.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;
namespace bf = board_feel;

// Counts the pocket openings its object enters.
struct BrakeSpy : Behaviour {
    int braked = 0;
    void onEnterTrigger(Collider& other) override { braked += other.object().tag == "Pocket"; }
};

struct Roll {
    const char* name;
    Vec3 from;      // start, on the board
    Vec3 heading;   // unit, in the plane
    float speedAt;  // the speed it has when it passes `at` units from the start
    float at;
    bool drops;
};

void PrintTo(const Roll& r, std::ostream* os) {
    *os << r.name;
}

class Pockets : public ::testing::TestWithParam<Roll> {};

TEST_P(Pockets, HeadingInDropsAndPassingByIsNotBraked) {
    const Roll& r = GetParam();
    Match m;
    m.sc().releaseAllKukri();  // as during a shot
    Object& man = m.onBoard("White");
    BrakeSpy& spy = man.add<BrakeSpy>();
    man.setPosition({r.from.x, bf::kPieceRestY, r.from.z});
    m.headless().frames(1);
    float decel = bf::kBoardFriction * bf::kGravity;
    man.get<RigidBody>()->setVelocity(r.heading * std::sqrt(r.speedAt * r.speedAt + 2 * decel * r.at));
    m.headless().seconds(2);
    auto& fell = Global::SameTimePocketedPicesList;
    bool dropped = std::find(fell.begin(), fell.end(), &man) != fell.end();
    EXPECT_EQ(dropped, r.drops);
    if (!r.drops) {
        EXPECT_EQ(spy.braked, 0) << "braked while passing by";
    }
}

const float kP = bf::kPocketCentre;
const float kD = std::sqrt(0.5f);
const Vec3 kIntoCorner{kD, 0, -kD};  // down the diagonal into the bottom-right pocket
const Vec3 kAtThirty{0.866f, 0, -0.5f};

// The mouth: 0.4 from the pocket's centre, where a man's edge already hangs over the hole.
Vec3 before(Vec3 heading, float distance) {
    return Vec3{kP, 0, -kP} - heading * distance;
}

const Roll kRolls[] = {
    {"SoftPotDownTheDiagonal", before(kIntoCorner, 1.2f), kIntoCorner, 2, 0.8f, true},
    {"ModeratePotDownTheDiagonal", before(kIntoCorner, 1.2f), kIntoCorner, 4, 0.8f, true},
    {"FirmPotDownTheDiagonal", before(kIntoCorner, 1.2f), kIntoCorner, 6, 0.8f, true},
    {"SoftPotAtThirtyDegrees", before(kAtThirty, 1.2f), kAtThirty, 3, 0.8f, true},
    {"FirmPotAtThirtyDegrees", before(kAtThirty, 1.2f), kAtThirty, 6, 0.8f, true},
    // Along the bottom cushion, a man's width off it, past the pocket into the side cushion.
    {"PastThePocketAlongTheBottomCushion", {3.0f, 0, -4.2f}, {1, 0, 0}, 3, 1.66f, false},
    {"FastPastThePocketAlongTheBottomCushion", {3.0f, 0, -4.2f}, {1, 0, 0}, 6, 1.66f, false},
    {"PastThePocketAlongTheSideCushion", {4.2f, 0, -3.0f}, {0, 0, -1}, 4, 1.66f, false},
};

INSTANTIATE_TEST_SUITE_P(Rolls, Pockets, ::testing::ValuesIn(kRolls),
                         [](const ::testing::TestParamInfo<Roll>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace irorov
