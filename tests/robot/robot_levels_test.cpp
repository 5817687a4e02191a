// SPDX-License-Identifier: MIT
// The robot's levels in the shipped match: each plays through the slider and the drag, Hard plays
// the shot it played ahead, the outcomes are scored in the order a player would rank them, and
// the command line takes one level or two.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "app/command_line.h"
#include "match/match_tally.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "robot/robot_level.h"
#include "robot/robot_manager.h"
#include "robot/shot_planner.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "support/files.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

RobotManager& robot() {
    return *RobotManager::Instance;
}

using testing::dataFile;

// The levels stay as a test leaves them otherwise.
struct Levels {
    Levels(RobotLevel p1, RobotLevel p2) {
        RobotLevels::player1 = p1;
        RobotLevels::player2 = p2;
    }
    ~Levels() { RobotLevels::reset(); }
};

TEST(RobotLevels, OneLevelForBothSidesOrPlayerOnesAndPlayerTwos) {
    struct Case {
        const char* text;
        bool ok;
        RobotLevel p1, p2;
    } cases[] = {
        {"hard", true, RobotLevel::Hard, RobotLevel::Hard},
        {"easy", true, RobotLevel::Easy, RobotLevel::Easy},
        {"hard,classic", true, RobotLevel::Hard, RobotLevel::Classic},
        {"classic,easy", true, RobotLevel::Classic, RobotLevel::Easy},
        {"expert", false, {}, {}},
        {"Hard", false, {}, {}},
        {"hard,", false, {}, {}},
        {",hard", false, {}, {}},
        {"hard,classic,easy", false, {}, {}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string err;
        auto o = parseCommandLine({"--robot-level", c.text}, err);
        ASSERT_EQ(bool(o), c.ok) << err;
        if (c.ok) {
            ASSERT_TRUE(o->robotLevels);
            EXPECT_EQ(o->robotLevels->first, c.p1);
            EXPECT_EQ(o->robotLevels->second, c.p2);
        } else {
            EXPECT_EQ(err, std::string("--robot-level: expected easy, classic or hard, or player 1's and "
                                       "player 2's as hard,classic; got ") +
                               c.text);
        }
    }
    std::string err;
    EXPECT_FALSE(parseCommandLine({"--robot-level"}, err));
    EXPECT_FALSE(parseCommandLine({}, err)->robotLevels);  // Classic unless asked

    // The program says so and exits with 2.
    std::string errFile = ::testing::TempDir() + "irorov_levels_" + std::to_string(::getpid()) + ".txt";
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + IROROV_BINARY +
                      " --headless --robot-level expert --seconds 1 >/dev/null 2>" + errFile;
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    std::string said = testing::readFile(errFile);
    EXPECT_NE(said.find("--robot-level: expected easy, classic or hard"), std::string::npos) << said;
}

// The settings screen's row: a click picks the robot's level and lights its button alone.
TEST(RobotLevels, TheSettingsRowPicksTheRobotsLevel) {
    Levels levels(RobotLevel::Classic, RobotLevel::Classic);
    testing::Headless h;
    TemporaryGameVars::resetForTests();
    ScreenFaderSingleton::resetForTests();
    std::string err;
    ASSERT_TRUE(setupGame(h.engine(), GameSetup{"", "", "", true}, err)) << err;
    h.engine().loadSceneNow("setting_screen");
    h.frames(2);
    auto click = [&](const std::string& name) {
        Object* o = h.engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec2 w = Screen::referenceToWindow(uiRect(*o).referencePosition());
        h.engine().system<Input>()->push({InputKind::Press, w});
        h.engine().system<Input>()->push({InputKind::Release, w});
        h.frames(2);
    };
    auto lit = [&](const char* name) { return h.engine().find(name)->get<Image>()->color.r == 1; };
    EXPECT_TRUE(lit("RobotClassic"));
    EXPECT_FALSE(lit("RobotHard"));
    click("RobotHard");
    EXPECT_EQ(RobotLevels::player2, RobotLevel::Hard);
    EXPECT_EQ(RobotLevels::player1, RobotLevel::Classic);
    EXPECT_TRUE(lit("RobotHard"));
    EXPECT_FALSE(lit("RobotClassic"));
    click("RobotEasy");
    EXPECT_EQ(RobotLevels::player2, RobotLevel::Easy);
    // Reopened, the screen shows the level chosen.
    h.engine().loadSceneNow("setting_screen");
    h.frames(2);
    EXPECT_TRUE(lit("RobotEasy"));
    EXPECT_FALSE(lit("RobotClassic"));
}

// Every level glides the visible slider, presses on the striker, drags and lets go; the shot it
// lets go is the one its candidate names, and it ends as that shot played ahead said.
TEST(RobotLevels, EachPlaysThroughTheSliderAndTheDragAndEndsAsPlayedAhead) {
    struct Case {
        RobotLevel level;
        float leastPull, mostPull;
    } cases[] = {
        {RobotLevel::Classic, 2, 2},
        {RobotLevel::Easy, 0.8f, 1.6f},
        {RobotLevel::Hard, 1.3f, 2},
    };
    int classicFrames = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(RobotLevels::name(c.level));
        Levels levels(RobotLevel::Classic, c.level);
        Match m("robot", dataFile("robot_easy_black.txt"));
        MatchTally::reset();
        ASSERT_TRUE(m.endTurn());
        ASSERT_TRUE(robot().turnOfRobot);
        m.headless().clearLog();
        float wandered = m.sc().UpS->value();
        // From the turn's start to the placing glide: the search, and Hard's shots played ahead.
        int frames = 0;
        while (!(robot().isSliderChange && !robot().isTestSlider) && frames < 600) {
            m.headless().frames(1);
            ++frames;
            wandered = m.sc().UpS->value() != wandered ? -1 : wandered;
        }
        ASSERT_LT(frames, 600);
        if (c.level == RobotLevel::Classic) classicFrames = frames;
        if (c.level == RobotLevel::Hard) {
            EXPECT_GT(frames, classicFrames);
            // Within about 1.5 s, the search included, however long its shots take to play ahead.
            EXPECT_LE(frames, 90);
            EXPECT_EQ(wandered, -1);  // the slider wandered meanwhile
        }
        const RobotManager::SelectedStrikerPosition* chosen = robot().currentCandidate();
        ASSERT_TRUE(chosen);
        RobotManager::SelectedStrikerPosition shot = *chosen;
        for (int f = 0; f < 600 && !robot().isStrikerStrech; ++f) m.headless().frames(1);
        ASSERT_TRUE(robot().isStrikerStrech);
        EXPECT_TRUE(m.headless().logged("drag start"));
        EXPECT_EQ(m.sc().UpS->value(), shot.sliderValue);
        Vec3 at = m.sc().object().position();
        EXPECT_NEAR(at.x, shot.strikerPos.x, 1e-5);
        Vec3 pull{at.x - shot.forcePos.x, 0, at.z - shot.forcePos.z};
        EXPECT_GE(pull.magnitude(), c.leastPull - 1e-4f);
        EXPECT_LE(pull.magnitude(), c.mostPull + 1e-4f);

        auto board = BoardCopy::ofMatch();
        ASSERT_TRUE(board);
        ShotOutcome ahead = ShotSimulation::play(*board, {at, pull});
        std::vector<Object*> fell;
        for (int f = 0; f < 60 * 30 && !(MatchTally::shots == 1 && m.sc().issetDir); ++f) {
            m.headless().frames(1);
            for (Object* o : Global::SameTimePocketedPicesList)
                if (std::find(fell.begin(), fell.end(), o) == fell.end()) fell.push_back(o);
        }
        EXPECT_EQ(MatchTally::shots, 1);
        EXPECT_FALSE(robot().turnOfRobot);
        EXPECT_EQ(fell, ahead.pocketed);
        // The easy black man: Hard takes it as Classic does.
        if (c.level == RobotLevel::Hard) {
            ASSERT_EQ(fell.size(), 1u);
            EXPECT_EQ(fell[0]->name, "Black");
        }
    }
}

// Leaving the match while Hard's shots play ahead on their worker stops the worker before the
// board they play on goes: the home screen comes up, at every point of the thinking.
TEST(RobotLevels, LeavingWhileHardThinksStopsItsWorker) {
    Levels levels(RobotLevel::Classic, RobotLevel::Hard);
    for (int frames : {31, 33, 45, 70, 84}) {
        SCOPED_TRACE(frames);
        Match m("robot", dataFile("robot_easy_black.txt"));
        ASSERT_TRUE(m.endTurn());
        ASSERT_TRUE(robot().turnOfRobot);
        m.headless().frames(frames);
        ASSERT_TRUE(m.engine().loadScene("home_screen"));
        m.headless().frames(2);
        EXPECT_EQ(m.engine().activeScene(), "home_screen");
        EXPECT_EQ(RobotManager::Instance, nullptr);
    }
}

// Outcomes in the order a player ranks them, from the top baseline (Black).
TEST(ShotScore, RanksOwnMenCoversAndFoulsAsAPlayerWould) {
    Match m("robot");
    Object& black = m.piece("Black");
    Object& black2 = m.piece("Black", 1);
    Object& white = m.piece("White");
    Object& queen = m.piece("Queen");
    auto outcome = [&](std::vector<Object*> in, bool foul) {
        ShotOutcome o;
        o.shot = true;
        o.pocketed = in;
        o.strikerFell = foul;
        return o;
    };
    TurnState open;
    open.side = Direction::Up;
    struct Row {
        const char* better;
        ShotOutcome a;
        TurnState ta;
        const char* worse;
        ShotOutcome b;
        TurnState tb;
    };
    TurnState trayed = open;
    trayed.ownInTray = 2;
    TurnState cover = trayed;
    cover.coverOpen = cover.queenOff = true;
    TurnState covered = trayed;
    covered.queenCovered = covered.queenOff = true;
    TurnState last = covered;
    last.ownInTray = 8;
    const Row rows[] = {
        {"two own men", outcome({&black, &black2}, false), open, "one", outcome({&black}, false), open},
        {"an own man", outcome({&black}, false), open, "nothing", outcome({}, false), open},
        {"nothing", outcome({}, false), open, "an opponent's man", outcome({&white}, false), open},
        {"an opponent's man", outcome({&white}, false), open, "a foul", outcome({}, true), open},
        {"a foul alone", outcome({}, true), open, "a foul with an own man", outcome({&black}, true), open},
        {"the queen with a man in the tray", outcome({&queen}, false), trayed, "the queen with none",
         outcome({&queen}, false), open},
        {"the cover", outcome({&black}, false), cover, "an own man without a cover due",
         outcome({&black}, false), trayed},
        {"nothing", outcome({}, false), trayed, "a missed cover", outcome({}, false), cover},
        {"the last man after the cover", outcome({&black}, false), last, "an own man",
         outcome({&black}, false), covered},
        {"the winning last man", outcome({&black}, false), last, "a cover with two men",
         outcome({&black, &black2}, false), cover},
        {"any shot", outcome({}, false), open, "no shot at all", ShotOutcome{}, open},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.better) + " over " + r.worse);
        EXPECT_GT(scoreOutcome(r.a, r.ta), scoreOutcome(r.b, r.tb));
    }
    // A man left on a pocket's lip is worth more than the same man in the middle.
    ShotOutcome lip = outcome({}, false), middle = outcome({}, false);
    lip.pieces.push_back({&black, {}, {4.3f, 0.05f, 4.3f}, false});
    middle.pieces.push_back({&black, {}, {0, 0.05f, 0}, false});
    EXPECT_GT(scoreOutcome(lip, open), scoreOutcome(middle, open));
}

// The tournament's rules in Hard's ranking, for the second player of an even board (white).
TEST(ShotScore, RanksTournamentStrokesByItsRules) {
    Match m("tournament");
    Object& white = m.piece("White");
    Object& white2 = m.piece("White", 1);
    Object& black = m.piece("Black");
    Object& queen = m.piece("Queen");
    auto outcome = [&](std::vector<Object*> in, bool foul) {
        ShotOutcome o;
        o.shot = true;
        o.pocketed = in;
        o.strikerFell = foul;
        return o;
    };
    TurnState open;
    open.side = Direction::Up;
    open.tournament = true;
    open.ownIsWhite = true;
    TurnState trayed = open;
    trayed.ownInTray = 2;
    TurnState owing = open;
    owing.dues = 1;
    TurnState cover = trayed;
    cover.coverOpen = cover.queenOff = true;
    TurnState eight = trayed;
    eight.ownInTray = 8;
    TurnState eightCovered = eight;
    eightCovered.queenCovered = eightCovered.queenOff = true;
    TurnState theirEight = trayed;
    theirEight.otherInTray = 8;
    TurnState late = cover;
    late.premiumCounts = false;
    struct Row {
        const char* better;
        ShotOutcome a;
        TurnState ta;
        const char* worse;
        ShotOutcome b;
        TurnState tb;
    } rows[] = {
        {"an own man", outcome({&white}, false), open, "an own man paying a due", outcome({&white}, false),
         owing},
        {"an own man paying a due", outcome({&white}, false), owing, "nothing", outcome({}, false), owing},
        {"an own man alone", outcome({&white}, false), trayed, "an own man and the opponent's",
         outcome({&white, &black}, false), trayed},
        {"the queen with an own man", outcome({&queen, &white}, false), trayed, "the queen alone",
         outcome({&queen}, false), trayed},
        {"the queen after an own man", outcome({&queen}, false), trayed, "the queen before one",
         outcome({&queen}, false), open},
        {"the cover with the premium", outcome({&white}, false), cover, "the cover without it",
         outcome({&white}, false), late},
        {"the eighth man waiting", outcome({}, false), eight, "the last man before the cover",
         outcome({&white}, false), eight},
        {"the last man after the cover", outcome({&white}, false), eightCovered, "two men",
         outcome({&white, &white2}, false), trayed},
        {"a foul", outcome({}, true), theirEight, "the opponent's last man", outcome({&black}, false),
         theirEight},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.better) + " over " + r.worse);
        EXPECT_GT(scoreOutcome(r.a, r.ta), scoreOutcome(r.b, r.tb));
    }
    // The match's own state: on board 1 player 1 breaks and plays white.
    TurnState t = TurnState::ofMatch(Direction::Down);
    EXPECT_TRUE(t.tournament);
    EXPECT_TRUE(t.ownIsWhite);
    EXPECT_FALSE(TurnState::ofMatch(Direction::Up).ownIsWhite);
}

// Easy turns each found shot by up to 10 degrees and pulls it at 0.8 to 1.6 of the 2 units: over
// many draws its widest turns come near the bound and never pass it.
TEST(RobotLevels, EasysAimSpreadReachesItsBoundAndStaysWithinIt) {
    Match m("robot");
    RobotManager& r = *RobotManager::Instance;
    RobotManager::SelectedStrikerPosition found;
    found.strikerPos = {0, 0, 3.4f};
    found.forcePos = {0, 1, 5.4f};  // a full pull straight down the board
    r.selectedStrikerPositionList.assign(2000, found);
    r.selectedStrikerPositionListExtra.clear();
    r.easyChoice();
    float widest = 0, least = 9, most = 0;
    for (const auto& s : r.selectedStrikerPositionList) {
        float x = s.strikerPos.x - s.forcePos.x, z = s.strikerPos.z - s.forcePos.z;
        widest = std::max(widest, std::abs(std::atan2(x, -z)) * kRad2Deg);
        least = std::min(least, std::hypot(x, z));
        most = std::max(most, std::hypot(x, z));
    }
    EXPECT_GT(widest, 9.5f);
    EXPECT_LE(widest, 10.001f);
    EXPECT_NEAR(least, 0.8f, 0.01f);
    EXPECT_NEAR(most, 1.6f, 0.01f);
}

// In the score game every man is the shooter's: the coach ranks as its rules do, from the bottom.
TEST(ShotScore, InTheScoreGameEveryManScoresForTheShooter) {
    Match m("score");
    Object& black = m.piece("Black");
    Object& white = m.piece("White");
    Object& white2 = m.piece("White", 1);
    Object& queen = m.piece("Queen");
    const std::vector<Object*> men{&m.piece("White", 2), &m.piece("Black", 1), &m.piece("Black", 2)};
    // `left` stay on the board after the shot.
    auto outcome = [&](std::vector<Object*> in, std::optional<std::vector<Object*>> left = {}) {
        ShotOutcome o;
        o.shot = true;
        o.pocketed = in;
        for (Object* p : in) o.pieces.push_back({p, {}, {}, true});
        for (Object* p : left.value_or(men)) o.pieces.push_back({p, {}, {}, false});
        return o;
    };
    TurnState score;
    score.side = Direction::Down;
    score.scoreGame = true;
    TurnState count = score;
    count.scoreGame = false;
    TurnState bothTrays = score;
    bothTrays.ownInTray = bothTrays.otherInTray = 1;
    TurnState ofMatch = TurnState::ofMatch(Direction::Down);
    EXPECT_TRUE(ofMatch.scoreGame);
    // The count game's opponent's man is the score game's gain.
    EXPECT_LT(scoreOutcome(outcome({&black}), count), scoreOutcome(outcome({}), count));
    EXPECT_GT(scoreOutcome(outcome({&black}), score), scoreOutcome(outcome({}), score));
    EXPECT_GT(scoreOutcome(outcome({&white}), score), scoreOutcome(outcome({&black}), score));
    // The queen is kept only when both trays hold a man.
    EXPECT_GT(scoreOutcome(outcome({&queen}), bothTrays), scoreOutcome(outcome({&queen}), score));
    // Leaving the queen with one man beside it brings two men back.
    EXPECT_GT(scoreOutcome(outcome({&white}, {{&queen, &white2, &black}}), score),
              scoreOutcome(outcome({&white}, {{&queen, &white2}}), score));
}

}  // namespace
}  // namespace irorov
