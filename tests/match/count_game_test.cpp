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
    const char* board;        // trays before the match
    bool secondPlayerShoots;  // player 2 takes the shot under test
    bool openCover;           // a cover attempt of the shooter is open before the shot
    bool coverDone;           // the queen was covered before the shot
    std::vector<std::string> pocketed;
    bool foul;
    bool sameShooterNext;
    const char* queenAfter;    // "board", "off" (pocketed, attempt open), "covered"
    int whiteTray, blackTray;  // tray counts after the resolution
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

const Outcome kOutcomes[] = {
    {"OwnManKeepsTheTurn", "", false, false, false, {"White"}, false, true, "board", 1, 0},
    {"OpponentsManPasses", "", false, false, false, {"Black"}, false, false, "board", 0, 1},
    {"NothingPasses", "", false, false, false, {}, false, false, "board", 0, 0},
    {"QueenWithEmptyTrayGoesBack", "", false, false, false, {"Queen"}, false, false, "board", 0, 0},
    {"QueenWithAManInTrayOpensTheCover",
     "tray White 1",
     false,
     false,
     false,
     {"Queen"},
     false,
     true,
     "off",
     1,
     0},
    {"QueenAndOwnManTogetherOpenTheCover",
     "",
     false,
     false,
     false,
     {"Queen", "White"},
     false,
     true,
     "off",
     1,
     0},
    {"CoverWithOwnMan", "tray White 1", false, true, false, {"White"}, false, true, "covered", 2, 0},
    {"CoverMissedPutsTheQueenBack", "tray White 1", false, true, false, {}, false, false, "board", 1, 0},
    {"CoverWithOpponentsManFails",
     "tray White 1",
     false,
     true,
     false,
     {"Black"},
     false,
     false,
     "board",
     1,
     1},
    {"AfterTheCoverOwnManKeeps", "tray White 1", false, false, true, {"White"}, false, true, "covered", 3, 0},
    {"AfterTheCoverNothingPasses", "tray White 1", false, false, true, {}, false, false, "covered", 2, 0},
    {"FoulCostsPenaltyAndOnePerMan",
     "tray White 2",
     false,
     false,
     false,
     {"Black"},
     true,
     false,
     "board",
     0,
     1},
    {"FoulWithEmptyTrayCostsNothing", "", false, false, false, {}, true, false, "board", 0, 0},
    {"FoulKeepsAnOpenCover", "tray White 2", false, true, false, {}, true, true, "off", 1, 0},
    {"PlayerTwoFoulsWithQueenAndWhite",
     "tray Black 3",
     true,
     false,
     false,
     {"White", "Queen"},
     true,
     false,
     "board",
     1,
     1},
    {"NinthManWhileQueenOnBoardBringsTwoBack",
     "tray White 8",
     false,
     false,
     false,
     {"White"},
     false,
     true,
     "board",
     7,
     0},
    // The early clearance starts at the ninth man, not before.
    {"EighthManWhileQueenOnBoardStays",
     "tray White 7",
     false,
     false,
     false,
     {"White"},
     false,
     true,
     "board",
     8,
     0},
    {"NinthBlackWhileQueenOnBoardBringsTwoBack",
     "tray Black 8",
     true,
     false,
     false,
     {"Black"},
     false,
     true,
     "board",
     0,
     7},
    {"EighthBlackWhileQueenOnBoardStays",
     "tray Black 7",
     true,
     false,
     false,
     {"Black"},
     false,
     true,
     "board",
     0,
     8},
};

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
