// SPDX-License-Identifier: MIT
// The count game's referee, shot by shot, on small set-ups with direct pocket events.
#include <gtest/gtest.h>

#include "match/kukri_script_3d.h"
#include "platform/ui/ui.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

struct Outcome {
    const char* name;
    const char* board = "";           // trays before the match
    bool secondPlayerShoots = false;  // player 2 takes the shot under test
    bool openCover = false;           // a cover attempt of the shooter is open before the shot
    bool coverDone = false;           // the queen was covered before the shot
    std::vector<std::string> pocketed = {};
    bool foul = false;
    bool sameShooterNext = false;
    const char* queenAfter = "board";  // "board", "off" (pocketed, attempt open), "covered"
    int whiteTray = 0, blackTray = 0;  // tray counts after the resolution
};

// Rows print by their name.
void PrintTo(const Outcome& row, std::ostream* os) {
    *os << row.name;
}

class CountGame : public ::testing::TestWithParam<Outcome> {};

// Leads the match to the state the row needs, then plays the row's shot.
TEST_P(CountGame, ResolvesTheShot) {
    const Outcome& o = GetParam();
    Match m("count", o.board);
    auto own = [&] { return o.secondPlayerShoots ? std::string("Black") : std::string("White"); };
    if (o.secondPlayerShoots) {
        ASSERT_TRUE(m.turn({}));  // player 1 misses
    }
    ASSERT_EQ(m.player1Shoots(), !o.secondPlayerShoots);
    if (o.openCover || o.coverDone) {
        ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));  // the tray holds a man: the attempt opens
        ASSERT_TRUE(m.gm().isQueenCovChance);
        if (o.coverDone) {
            ASSERT_TRUE(m.turn({&m.onBoard(own())}));
            ASSERT_TRUE(m.gm().isQueenCoved);
        }
    }
    bool p1 = m.player1Shoots();
    std::vector<Object*> shot;
    for (const std::string& n : o.pocketed) shot.push_back(&m.onBoard(n));
    ASSERT_TRUE(m.turn(shot, o.foul));
    EXPECT_EQ(m.player1Shoots(), o.sameShooterNext ? p1 : !p1);
    std::string queen = m.gm().isQueenCoved ? "covered" : m.gm().isQueennikli ? "off" : "board";
    EXPECT_EQ(queen, o.queenAfter);
    EXPECT_EQ(int(m.gm().WhiteCarrommen.size()), o.whiteTray);
    EXPECT_EQ(int(m.gm().BlackCarrommen.size()), o.blackTray);
    EXPECT_FALSE(Global::isFaul);
    // Every piece not in a tray is on the board again, or on its way back.
    size_t onBoard = m.gm().AllCarrommen.size();
    EXPECT_EQ(
        onBoard + m.gm().WhiteCarrommen.size() + m.gm().BlackCarrommen.size() + (queen == "board" ? 0 : 1),
        19u);
}

// Each row names what differs from a plain first shot by player 1 that pockets nothing.
// clang-format off
const Outcome kOutcomes[] = {
    {.name = "OwnManKeepsTheTurn", .pocketed = {"White"}, .sameShooterNext = true, .whiteTray = 1},
    {.name = "OpponentsManPasses", .pocketed = {"Black"}, .blackTray = 1},
    {.name = "NothingPasses"},
    {.name = "QueenWithEmptyTrayGoesBack", .pocketed = {"Queen"}},
    {.name = "QueenWithAManInTrayOpensTheCover", .board = "tray White 1", .pocketed = {"Queen"}, .sameShooterNext = true, .queenAfter = "off", .whiteTray = 1},
    {.name = "QueenAndOwnManTogetherOpenTheCover", .pocketed = {"Queen", "White"}, .sameShooterNext = true, .queenAfter = "off", .whiteTray = 1},
    {.name = "CoverWithOwnMan", .board = "tray White 1", .openCover = true, .pocketed = {"White"}, .sameShooterNext = true, .queenAfter = "covered", .whiteTray = 2},
    {.name = "CoverMissedPutsTheQueenBack", .board = "tray White 1", .openCover = true, .whiteTray = 1},
    {.name = "CoverWithOpponentsManFails", .board = "tray White 1", .openCover = true, .pocketed = {"Black"}, .whiteTray = 1, .blackTray = 1},
    {.name = "AfterTheCoverOwnManKeeps", .board = "tray White 1", .coverDone = true, .pocketed = {"White"}, .sameShooterNext = true, .queenAfter = "covered", .whiteTray = 3},
    {.name = "AfterTheCoverNothingPasses", .board = "tray White 1", .coverDone = true, .queenAfter = "covered", .whiteTray = 2},
    {.name = "FoulCostsPenaltyAndOnePerMan", .board = "tray White 2", .pocketed = {"Black"}, .foul = true, .blackTray = 1},
    {.name = "FoulWithEmptyTrayCostsNothing", .foul = true},
    {.name = "FoulKeepsAnOpenCover", .board = "tray White 2", .openCover = true, .foul = true, .sameShooterNext = true, .queenAfter = "off", .whiteTray = 1},
    {.name = "PlayerTwoFoulsWithQueenAndWhite", .board = "tray Black 3", .secondPlayerShoots = true, .pocketed = {"White", "Queen"}, .foul = true, .whiteTray = 1, .blackTray = 1},
    {.name = "NinthManWhileQueenOnBoardBringsTwoBack", .board = "tray White 8", .pocketed = {"White"}, .sameShooterNext = true, .whiteTray = 7},
    // The early clearance starts at the ninth man, not before.
    {.name = "EighthManWhileQueenOnBoardStays", .board = "tray White 7", .pocketed = {"White"}, .sameShooterNext = true, .whiteTray = 8},
    {.name = "NinthBlackWhileQueenOnBoardBringsTwoBack", .board = "tray Black 8", .secondPlayerShoots = true, .pocketed = {"Black"}, .sameShooterNext = true, .blackTray = 7},
    {.name = "EighthBlackWhileQueenOnBoardStays", .board = "tray Black 7", .secondPlayerShoots = true, .pocketed = {"Black"}, .sameShooterNext = true, .blackTray = 8},
    // A foul spoils the cover: the man and the penalty go back, the attempt stays open.
    {.name = "CoverWithOwnManAndAFoulKeepsTheAttemptOpen", .board = "tray White 2", .openCover = true, .pocketed = {"White"}, .foul = true, .sameShooterNext = true, .queenAfter = "off", .whiteTray = 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, CountGame, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<Outcome>& i) {
                             return std::string(i.param.name);
                         });

TEST(CountGameEnd, CoveredQueenAndNinthBlackWinsForPlayerTwo) {
    Match m("count", "tray White 1\ntray Black 7");
    ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));  // player 1 opens the cover
    ASSERT_TRUE(m.turn({&m.onBoard("White")}));  // and covers it
    ASSERT_TRUE(m.turn({}));                     // player 1 misses
    ASSERT_FALSE(m.player1Shoots());
    ASSERT_TRUE(m.turn({&m.onBoard("Black")}));  // eighth black
    m.pocket(m.onBoard("Black"));                // ninth black
    m.sc().timeplay = 0.0001f;
    m.headless().seconds(2.5);
    EXPECT_TRUE(m.headless().logged("check Winner"));
    ASSERT_TRUE(m.gm().winnerShown.has_value());
    EXPECT_EQ(*m.gm().winnerShown, "Player 2");
    EXPECT_TRUE(m.gm().BlackCarrommen.empty());
    EXPECT_TRUE(m.gm().winnerPanel->activeFlag());
    EXPECT_EQ(m.gm().WinnerReason->text, "9 men to 2");
    // No turn follows the win, and the counts stay as the match ended.
    EXPECT_FALSE(m.sc().TurnOfPlayer->activeFlag());
    EXPECT_EQ(m.gm().BlackNumtxt->text, "9");
    // The notice shows for 1 s, then the match goes back to the home screen.
    m.headless().seconds(0.7);
    EXPECT_FALSE(m.gm().winnerPanel->activeFlag());
    EXPECT_TRUE(m.headless().logged("priority = Google"));
    m.headless().seconds(1);
    EXPECT_EQ(m.engine().activeScene(), "home_screen");
    EXPECT_EQ(GameManager3D::instance, nullptr);
}

}  // namespace
}  // namespace irorov
