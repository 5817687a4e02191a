// SPDX-License-Identifier: MIT
// The coach in the shipped match: off at launch, the H key and its button turn it on, it shows
// three shots played ahead from where the striker stands, follows the striker, and changes
// nothing on the board.
#include "robot/coach.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "scenes/game.h"
#include "support/files.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

std::string midGame() {
    return testing::dataFile("mid_game_board.txt");
}

struct CoachOff {
    ~CoachOff() { Coach::shown = false; }
};

// Everything a player could see moved: every piece and the striker, to the bit.
std::string boardState(Match& m) {
    std::ostringstream out;
    out.precision(9);
    for (Object* o : m.engine().sceneOrder())
        if (o->tag == "Carrommen" || o->tag == "Queen" || o->tag == "Player")
            out << o->name << ' ' << o->position().x << ' ' << o->position().z << ' ' << o->activeFlag()
                << '\n';
    return out.str() + gameStateJson(m.engine());
}

bool untilReady(Match& m, int frames = 600) {
    for (int f = 0; f < frames && !Coach::instance->ready(); ++f) m.headless().frames(1);
    return Coach::instance->ready();
}

TEST(Coach, TheHKeyAndTheButtonShowThreeShotsPlayedAheadFromTheStrikersSpot) {
    CoachOff off;
    Match m("robot", midGame());
    ASSERT_TRUE(Coach::instance);
    EXPECT_FALSE(Coach::shown);  // off at launch
    m.headless().frames(30);
    EXPECT_TRUE(Coach::instance->shots().empty());

    m.engine().system<Input>()->push({InputKind::Key, {}, 'h'});
    m.headless().frames(1);
    EXPECT_TRUE(Coach::shown);
    EXPECT_TRUE(m.headless().logged("coach on"));
    // Shown within half a second: the sweep, then the shots played ahead on a worker.
    ASSERT_TRUE(untilReady(m, 30));
    const auto& shots = Coach::instance->shots();
    ASSERT_EQ(shots.size(), 3u);
    Vec3 at = m.sc().object().position();
    for (size_t k = 0; k < shots.size(); ++k) {
        EXPECT_EQ(shots[k].input.striker.x, at.x);
        if (k > 0) {
            EXPECT_GE(shots[k - 1].score, shots[k].score);
        }
        EXPECT_FALSE(shots[k].outcome.strikerPath.empty());
        // Each shot is what a shot played ahead from here says.
        auto board = BoardCopy::ofMatch();
        ShotOutcome again = ShotSimulation::play(*board, shots[k].input);
        EXPECT_EQ(again.pocketed, shots[k].outcome.pocketed);
    }
    EXPECT_FALSE(shots[0].outcome.pocketed.empty());  // this board has men to take

    // The striker moved: the coach starts again from the new spot, also while it plays shots
    // ahead from the one before.
    m.sc().DownS->setValue(0.3f);
    m.headless().frames(6);
    EXPECT_FALSE(Coach::instance->ready());
    m.sc().DownS->setValue(0.2f);
    m.headless().frames(1);
    EXPECT_TRUE(Coach::instance->shots().empty());
    ASSERT_TRUE(untilReady(m, 30));
    EXPECT_EQ(Coach::instance->shots()[0].input.striker.x, m.sc().object().position().x);

    // The button beside the slider turns it off again.
    Object* button = m.engine().find("CoachButton");
    ASSERT_TRUE(button);
    Vec2 w = Screen::referenceToWindow(uiRect(*button).referencePosition());
    m.engine().system<Input>()->push({InputKind::Press, w});
    m.engine().system<Input>()->push({InputKind::Release, w});
    m.headless().frames(2);
    EXPECT_FALSE(Coach::shown);
    EXPECT_TRUE(Coach::instance->shots().empty());
    // It sits beside the slider, above the banner's strip.
    EXPECT_LT(uiRect(*button).referencePosition().y + 28, 1170);
}

TEST(Coach, ChangesNothingOnTheBoard) {
    CoachOff off;
    std::string without, with;
    for (bool on : {false, true}) {
        Coach::shown = on;
        Match m("count", midGame());
        m.sc().DownS->setValue(0.7f);
        m.headless().frames(240);
        if (on) {
            ASSERT_TRUE(Coach::instance->ready());
            ASSERT_FALSE(Coach::instance->shots().empty());
        }
        std::string before = boardState(m);
        // And the same shot afterwards ends the same way.
        StikerControllerFor23D& sc = m.sc();
        Vec3 from = sc.object().position();
        sc.MouseButtonDownProcess(from);
        if (sc.Circle) sc.Circle->setPosition(from);
        sc.isTouched = true;
        sc.MouseButtonProcess(from - Vec3{0.4f, 0, 1.9f});
        sc.MouseButtonUpProcess();
        for (int f = 0; f < 60 * 20 && !sc.issetDir; ++f) m.headless().frames(1);
        (on ? with : without) = before + "after the shot\n" + boardState(m);
    }
    EXPECT_EQ(with, without);
}

}  // namespace
}  // namespace irorov
