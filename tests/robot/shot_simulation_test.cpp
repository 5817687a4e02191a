// SPDX-License-Identifier: MIT
// The shot simulation against the real match: the same shot, played ahead on a copy of the board
// and then in the shipped scene, ends the same way.
#include "robot/shot_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// Men spread over the board as in the middle of a match, some near pockets.
const char* kMidGame =
    "White -3.9 -3.6\nWhite 1.2 0.4\nWhite -0.6 2.1\nWhite 3.1 -1.7\nWhite 4.1 4.0\ntray White 4\n"
    "Black 3.8 3.2\nBlack -1.4 -0.9\nBlack 0.5 -2.2\nBlack -3.5 3.9\nBlack 2.4 1.9\nBlack -2.6 0.8\n"
    "tray Black 3\nQueen 0.3 0.9\n";

// Places player 1's striker with the slider, then plays `pull` through the controls as the robot
// does: press on the striker, drag to the release point, let go.
void shoot(Match& m, const ShotInput& in) {
    StikerControllerFor23D& sc = m.sc();
    sc.MouseButtonDownProcess(in.striker);
    if (sc.Circle) sc.Circle->setPosition(in.striker);
    sc.isTouched = true;
    sc.MouseButtonProcess(in.striker - in.pull);
    sc.MouseButtonUpProcess();
}

// A pull of `power` from `from` towards `to`.
Vec3 towards(Vec3 from, Vec3 to, float power) {
    Vec3 d{to.x - from.x, 0, to.z - from.z};
    return d.normalized() * power;
}

// Where the striker's centre must be to send the piece at `piece` straight to `pocket`.
Vec3 ghost(Vec3 piece, Vec3 pocket) {
    Vec3 d = towards(pocket, piece, 1);
    return piece + d * (0.28f + 0.21f);
}

constexpr Vec3 kTopLeft{-4.66f, 0, 4.66f}, kBottomLeft{-4.66f, 0, -4.66f};

struct Shot {
    const char* name;
    std::string board;
    float slider;                // player 1's placement
    Vec3 (*pull)(Vec3 striker);  // the shot from where the striker stands
    int pocketed;
    bool foul;
};

TEST(ShotSimulation, EndsWhereTheSameShotEndsInTheMatch) {
    const Shot shots[] = {
        {"the break at full power", "", 0.5f,
         [](Vec3) {
             return Vec3{0, 0, 2};
         },
         -1, false},
        {"the break, soft and to one side", "", 0.3f,
         [](Vec3) {
             return Vec3{0.25f, 0, 0.9f};
         },
         -1, false},
        {"a white man cut into the top-left pocket", "White -3.2 2.6\n", 0.35f,
         [](Vec3 at) {
             return towards(at, ghost({-3.2f, 0, 2.6f}, kTopLeft), 1.2f);
         },
         1, false},
        {"mid-game, hard along the board", kMidGame, 0.6f,
         [](Vec3) {
             return Vec3{-0.3f, 0, 2};
         },
         -1, false},
        {"mid-game, across to the rim", kMidGame, 0.1f,
         [](Vec3) {
             return Vec3{1.6f, 0, 0.5f};
         },
         -1, false},
        {"mid-game, gently", kMidGame, 0.8f,
         [](Vec3) {
             return Vec3{-0.2f, 0, 0.7f};
         },
         -1, false},
        {"the striker straight into the bottom-left pocket", "", 0.0f,
         [](Vec3 at) { return towards(at, kBottomLeft, 1.0f); }, 0, true},
        {"too short a pull shoots nothing", "", 0.5f,
         [](Vec3) {
             return Vec3{0, 0, 0.3f};
         },
         0, false},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        Match m("count", s.board);
        ASSERT_TRUE(m.player1Shoots());
        m.sc().DownS->setValue(s.slider);
        m.headless().frames(2);
        Vec3 at = m.sc().object().position();
        ShotInput in{at, s.pull(at)};
        auto board = BoardCopy::ofMatch();
        ASSERT_TRUE(board);
        ShotOutcome ahead = ShotSimulation::play(*board, in);
        ShotOutcome again = ShotSimulation::play(*board, in);
        EXPECT_TRUE(ahead.settled);

        // Deterministic: the same shot on the same copy ends to the bit the same.
        ASSERT_EQ(ahead.pieces.size(), again.pieces.size());
        for (size_t i = 0; i < ahead.pieces.size(); ++i) {
            EXPECT_EQ(ahead.pieces[i].rest.x, again.pieces[i].rest.x);
            EXPECT_EQ(ahead.pieces[i].rest.z, again.pieces[i].rest.z);
        }
        EXPECT_EQ(ahead.pocketed, again.pocketed);

        std::vector<Object*> fell;
        bool foul = false;
        shoot(m, in);
        // To the frame in which the turn loop finds the board at rest and holds it.
        for (int f = 0; f < 60 * 25 && !m.sc().issetDir; ++f) {
            m.headless().frames(1);
            for (Object* o : Global::SameTimePocketedPicesList)
                if (std::find(fell.begin(), fell.end(), o) == fell.end()) fell.push_back(o);
            foul = foul || Global::isFaul;
        }
        ASSERT_TRUE(m.sc().issetDir);
        EXPECT_EQ(ahead.shot, s.pull(at).sqrMagnitude() > 0.15f);
        if (s.pocketed >= 0) {
            EXPECT_EQ(int(fell.size()), s.pocketed);
        }
        EXPECT_EQ(foul, s.foul);
        EXPECT_EQ(ahead.pocketed, fell);
        EXPECT_EQ(ahead.strikerFell, foul);
        float worst = 0;
        for (const ShotOutcome::Piece& p : ahead.pieces) {
            if (p.pocketed) continue;
            Vec3 there = p.object->position();
            worst = std::max(worst, std::hypot(there.x - p.rest.x, there.z - p.rest.z));
        }
        EXPECT_LT(worst, 0.01f);
        if (!foul) {
            Vec3 st = m.sc().object().position();
            EXPECT_LT(std::hypot(st.x - ahead.strikerRest.x, st.z - ahead.strikerRest.z), 0.01f);
        }
        std::printf("  %-45s pocketed %zu, worst gap %.6f\n", s.name, fell.size(), double(worst));
    }
}

}  // namespace
}  // namespace irorov
