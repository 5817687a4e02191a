// SPDX-License-Identifier: MIT
// The score game's referee: every pocketed man goes to the shooter with its points, the queen's
// cover is worth 500, fouls give back the newest men, and the branch markers are logged.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/ui.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// The branch markers and turn line that the last resolution logged, in order.
std::vector<std::string> markers(Match& m) {
    std::vector<std::string> out;
    for (const std::string& l : m.headless().log()) {
        bool number = !l.empty() && l.size() <= 2 && std::all_of(l.begin(), l.end(), ::isdigit);
        if (number || l.rfind("ischangeDirection=", 0) == 0 || l.rfind("Queen player", 0) == 0)
            out.push_back(l);
    }
    return out;
}

TEST(ScoreGame, MenGoToTheShooterWithTheirPoints) {
    Match m("score");
    ASSERT_TRUE(m.turn({&m.onBoard("Black"), &m.onBoard("White")}));
    EXPECT_EQ(m.gm().Player1Carrommen.size(), 2u);
    EXPECT_EQ(m.gm().player1Score, 300);
    EXPECT_TRUE(m.headless().logged("ADD Player1Carromn = 1"));
    EXPECT_TRUE(m.headless().logged("end position is player1"));
    EXPECT_EQ(markers(m), (std::vector<std::string>{"3", "ischangeDirection=False"}));
    EXPECT_TRUE(m.player1Shoots());
    EXPECT_TRUE(m.gm().WhiteCarrommen.empty());
}

TEST(ScoreGame, QueenWithAnEmptyTrayGoesBackAndTheTurnPasses) {
    Match m("score");
    m.headless().clearLog();
    ASSERT_TRUE(m.turn({&m.onBoard("Queen"), &m.onBoard("Black")}));
    EXPECT_EQ(markers(m), (std::vector<std::string>{"3", "9", "11", "12", "ischangeDirection=True"}));
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_FALSE(m.gm().isQueennikli);
    EXPECT_TRUE(m.headless().logged("Queen fari thi mukva ni"));
}

TEST(ScoreGame, CoverByPlayerTwoIsWorthFiveHundred) {
    Match m("score", "tray Player1 White 1\ntray Player2 Black 1");
    ASSERT_TRUE(m.turn({}));  // player 1 misses
    m.headless().clearLog();
    ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));
    EXPECT_EQ(markers(m), (std::vector<std::string>{"6", "9", "10", "ischangeDirection=False"}));
    ASSERT_FALSE(m.player1Shoots());
    m.headless().clearLog();
    int before = m.gm().player2Score;
    ASSERT_TRUE(m.turn({&m.onBoard("White")}));
    EXPECT_EQ(markers(m), (std::vector<std::string>{"3", "4", "5", "Queen player2 ni thai gai",
                                                    "ischangeDirection=False"}));
    EXPECT_EQ(m.gm().player2Score, before + 200 + 500);
    EXPECT_TRUE(m.gm().isQueenCoved);
    EXPECT_TRUE(m.gm().QueenOfPlayerB->object().activeFlag());
}

TEST(ScoreGame, FoulReturnsTheShotsMenAndTheNewestBeforeIt) {
    Match m("score", "tray Player1 Black 1");
    ASSERT_EQ(m.gm().player1Score, 100);
    m.headless().clearLog();
    ASSERT_TRUE(m.turn({&m.onBoard("White"), &m.onBoard("Black")}, true));
    EXPECT_EQ(markers(m), (std::vector<std::string>{"3", "13", "15", "15", "ischangeDirection=True"}));
    EXPECT_TRUE(m.gm().Player1Carrommen.empty());
    EXPECT_EQ(m.gm().player1Score, 0);
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_EQ(m.gm().AllCarrommen.size(), 19u);
}

TEST(ScoreGame, NoClearanceWhileTheQueenIsOnTheBoard) {
    // Sixteen men in the trays, two and the queen left: pocketing one brings two of the
    // shooter's newest men back.
    Match m("score", "tray Player1 White 8\ntray Player2 Black 8");
    ASSERT_EQ(m.gm().AllCarrommen.size(), 3u);
    ASSERT_TRUE(m.turn({&m.onBoard("White")}));
    EXPECT_EQ(m.gm().Player1Carrommen.size(), 7u);
    EXPECT_EQ(m.gm().AllCarrommen.size(), 4u);
    EXPECT_TRUE(m.player1Shoots());
}

struct Finish {
    const char* name;
    const char* board;
    const char* winner;
    const char* reason;
    const char* men1;  // player 1's men as the HUD shows them at the end
};

// Rows print by their name.
void PrintTo(const Finish& row, std::ostream* os) {
    *os << row.name;
}

class ScoreGameEnd : public ::testing::TestWithParam<Finish> {};

// The queen is covered last by player 1 with the final man; the winner is the one with more men.
TEST_P(ScoreGameEnd, WinnerByCount) {
    const Finish& f = GetParam();
    Match m("score", f.board);
    ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));  // both trays hold men: the attempt opens
    ASSERT_TRUE(m.gm().isQueenCovChance);
    m.pocket(m.onBoard("White"));
    m.sc().timeplay = 0.0001f;
    for (int i = 0; i < 300 && !m.gm().winnerShown; ++i) m.headless().frames(1);
    ASSERT_TRUE(m.gm().winnerShown.has_value());
    EXPECT_EQ(*m.gm().winnerShown, f.winner);
    EXPECT_EQ(m.gm().WinnerReason->text, f.reason);
    // The registries are emptied at the win; the HUD keeps what the match ended with.
    m.headless().frames(2);
    EXPECT_EQ(m.gm().Player1MenText->text, f.men1);
}

const Finish kFinishes[] = {
    {"Tie", "tray Player1 White 8\ntray Player2 Black 9", "Both", "9 men each", "9 men"},
    {"MoreMenBeatMorePoints", "tray Player1 White 7\ntray Player2 White 1\ntray Player2 Black 9", "Player 2",
     "10 men to 8", "8 men"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ScoreGameEnd, ::testing::ValuesIn(kFinishes),
                         [](const ::testing::TestParamInfo<Finish>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace irorov
