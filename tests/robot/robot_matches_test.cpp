// SPDX-License-Identifier: MIT
// Robot against robot (--robots both): the summary line of each match and the next match.
#include <gtest/gtest.h>

#include <unistd.h>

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
// resolutions from 1 (the next match's manager may well take the address of the last one).
TEST(RobotMatches, AWonMatchLogsItsSummaryAndTheNextOneStartsFromTheHomeScreen) {
    Match m("robot", "", true);
    std::string states = ::testing::TempDir() + "irorov_" + std::to_string(::getpid()) + "_states.jsonl";
    std::string error;
    ASSERT_TRUE(openShotStates(m.engine(), states, error)) << error;
    ASSERT_NE(RobotMatches::instance, nullptr);
    EXPECT_EQ(RobotMatches::instance->matchNumber, 1);
    ASSERT_TRUE(waitFor(m, [] { return !RobotManager::Instance->turnOfRobot; }));  // one shot played
    auto written = [&](const char* line) {
        return testing::readFile(states).find(line) != std::string::npos;
    };
    ASSERT_TRUE(waitFor(m, [&] { return written("\"match\": 1, \"resolution\": 1,"); }));
    // Player 1 has his nine men and the cover.
    m.gm().WhiteCarrommen.clear();
    for (int i = 0; i < 9; ++i) m.gm().WhiteCarrommen.push_back(&m.piece("White", i));
    m.gm().isQueenCoved = true;
    m.gm().WinnerDecisider();
    m.headless().frames(1);
    std::string summary;
    for (const std::string& l : m.headless().log())
        if (l.rfind("match 1 winner Player1 shots 1 fouls ", 0) == 0) summary = l;
    ASSERT_FALSE(summary.empty());
    EXPECT_NE(summary.find(" seconds "), std::string::npos);

    // Back on the home screen the next match starts by itself; the robot plays player 1 again.
    bool sawHome = false, turnAfterTheWin = false;
    ASSERT_TRUE(waitFor(m, [&] {
        sawHome = sawHome || m.engine().activeScene() == "home_screen";
        turnAfterTheWin = turnAfterTheWin || (RobotManager::Instance && RobotManager::Instance->turnOfRobot &&
                                              RobotMatches::instance->matchNumber == 1);
        return RobotMatches::instance->matchNumber == 2;
    }));
    EXPECT_TRUE(sawHome);
    EXPECT_FALSE(turnAfterTheWin);
    EXPECT_EQ(m.engine().activeScene(), "Play_screen");
    EXPECT_TRUE(TemporaryGameVars::isPlayWithRobot);
    EXPECT_FALSE(TemporaryGameVars::isPlayWithScore);
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_TRUE(RobotManager::Instance->turnOfRobot);
    EXPECT_EQ(RobotManager::Instance->robotDirection, Direction::Down);
    ASSERT_TRUE(waitFor(m, [&] { return written("\"match\": 2,"); }));
    EXPECT_TRUE(written("\"match\": 2, \"resolution\": 1,"));
    ASSERT_TRUE(closeShotStates(error)) << error;
}

}  // namespace
}  // namespace irorov
