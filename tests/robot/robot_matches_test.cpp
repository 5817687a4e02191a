// SPDX-License-Identifier: MIT
// Robot against robot (--robots both): the summary line of each match and the next match.
#include <gtest/gtest.h>

#include <unistd.h>

#include "match/match_tally.h"
#include "robot/robot_manager.h"
#include "robot/robot_matches.h"
#include "scenes/shot_states.h"
#include "support/files.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

bool waitFor(Match& m, const std::function<bool()>& done, double limit = 10) {
    double end = m.engine().time().time + limit;
    while (!done() && m.engine().time().time < end) m.headless().frames(1);
    return done();
}

// Also: no robot turn starts after the winner line, and each match's shot states count its own
// resolutions from 1 (the next match's manager may well take the address of the last one). The
// score game, which has no robot in the menus, is played the same way by the robot on both sides;
// its first match opens the rules on the way, and the robot closes them.
TEST(RobotMatches, AWonMatchLogsItsSummaryAndTheNextOneStartsFromTheHomeScreen) {
    for (const char* mode : {"robot", "score"}) {
        SCOPED_TRACE(mode);
        const bool score = std::string(mode) == "score";
        Match m(mode, "", true);
        std::string states = ::testing::TempDir() + "irorov_" + std::to_string(::getpid()) + "_states.jsonl";
        std::string error;
        ASSERT_TRUE(openShotStates(m.engine(), states, error)) << error;
        ASSERT_NE(RobotMatches::instance, nullptr);
        EXPECT_EQ(RobotMatches::instance->matchNumber, 1);
        EXPECT_EQ(TemporaryGameVars::isPlayWithScore, score);
        ASSERT_TRUE(RobotManager::Instance->turnOfRobot);
        EXPECT_EQ(RobotManager::Instance->robotDirection, Direction::Down);
        ASSERT_TRUE(waitFor(m, [] { return !RobotManager::Instance->turnOfRobot; }));  // one shot played
        // The stream numbers the process's matches: this test's first is the process's `first`.
        const int first = MatchTally::match;
        auto written = [&](int match, const char* rest) {
            std::string line = "\"match\": " + std::to_string(first + match - 1) + rest;
            return testing::readFile(states).find(line) != std::string::npos;
        };
        ASSERT_TRUE(waitFor(m, [&] { return written(1, ", \"resolution\": 1,"); }))
            << testing::readFile(states);
        // Player 1 has his nine men and the cover; in the score game ten men to eight.
        m.gm().isQueenCoved = true;
        if (score) {
            m.gm().Player1Carrommen.clear();
            m.gm().Player2Carrommen.clear();
            for (int i = 0; i < 9; ++i) m.gm().Player1Carrommen.push_back(&m.piece("White", i));
            m.gm().Player1Carrommen.push_back(&m.piece("Black", 0));
            for (int i = 1; i < 9; ++i) m.gm().Player2Carrommen.push_back(&m.piece("Black", i));
        } else {
            m.gm().WhiteCarrommen.clear();
            for (int i = 0; i < 9; ++i) m.gm().WhiteCarrommen.push_back(&m.piece("White", i));
        }
        m.gm().WinnerDecisider();
        m.headless().frames(1);
        std::string summary;
        for (const std::string& l : m.headless().log())
            if (l.rfind("match 1 winner Player1 shots 1 fouls ", 0) == 0) summary = l;
        ASSERT_FALSE(summary.empty());
        EXPECT_NE(summary.find(" seconds "), std::string::npos);

        // Back on the home screen the next match starts by itself; the robot plays player 1 again.
        bool sawHome = false, sawRules = false, turnAfterTheWin = false;
        ASSERT_TRUE(waitFor(m, [&] {
            sawHome = sawHome || m.engine().activeScene() == "home_screen";
            sawRules = sawRules || m.engine().activeScene() == "info_screen";
            turnAfterTheWin =
                turnAfterTheWin || (RobotManager::Instance && RobotManager::Instance->turnOfRobot &&
                                    RobotMatches::instance->matchNumber == 1);
            return RobotMatches::instance->matchNumber == 2;
        }));
        EXPECT_TRUE(sawHome);
        EXPECT_EQ(sawRules, score);
        EXPECT_FALSE(turnAfterTheWin);
        EXPECT_EQ(m.engine().activeScene(), "Play_screen");
        EXPECT_EQ(TemporaryGameVars::isPlayWithRobot, !score);
        EXPECT_EQ(TemporaryGameVars::isPlayWithScore, score);
        ASSERT_TRUE(m.untilPrepared());
        EXPECT_TRUE(RobotManager::Instance->turnOfRobot);
        EXPECT_EQ(RobotManager::Instance->robotDirection, Direction::Down);
        ASSERT_TRUE(waitFor(m, [&] { return written(2, ","); }));
        EXPECT_TRUE(written(2, ", \"resolution\": 1,"));
        ASSERT_TRUE(closeShotStates(error)) << error;
    }
}

}  // namespace
}  // namespace irorov
