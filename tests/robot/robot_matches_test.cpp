// Robot against robot (--robots both): the summary line of each match and the next match.
#include <gtest/gtest.h>

#include "robot/robot_manager.h"
#include "robot/robot_matches.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

bool waitFor(Match& m, const std::function<bool()>& done, double limit = 10) {
    double end = m.engine().time().time + limit;
    while (!done() && m.engine().time().time < end) m.headless().frames(1);
    return done();
}

TEST(RobotMatches, AWonMatchLogsItsSummaryAndTheNextOneStartsFromTheHomeScreen) {
    Match m("robot", "", true);
    ASSERT_NE(RobotMatches::instance, nullptr);
    EXPECT_EQ(RobotMatches::instance->matchNumber, 1);
    ASSERT_TRUE(waitFor(m, [] { return !RobotManager::Instance->turnOfRobot; }));  // one shot played
    // Player 1 has his nine men and the cover.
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
    bool sawHome = false;
    ASSERT_TRUE(waitFor(m, [&] {
        sawHome = sawHome || m.engine().activeScene() == "home_screen";
        return RobotMatches::instance->matchNumber == 2;
    }));
    EXPECT_TRUE(sawHome);
    EXPECT_EQ(m.engine().activeScene(), "Play_screen");
    EXPECT_TRUE(TemporaryGameVars::isPlayWithRobot);
    EXPECT_FALSE(TemporaryGameVars::isPlayWithScore);
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_TRUE(RobotManager::Instance->turnOfRobot);
    EXPECT_EQ(RobotManager::Instance->robotDirection, Direction::Down);
}

}  // namespace
}  // namespace irorov
