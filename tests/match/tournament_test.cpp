// SPDX-License-Identifier: MIT
// The tournament's referee, stroke by stroke, on the real match scene with direct pocket events;
// the board's end and its points; and the match of boards around it.
#include <gtest/gtest.h>

#include "match/match_tally.h"
#include "match/tournament.h"
#include "platform/ui/ui.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// The pieces of these names on the board, each a different one.
std::vector<Object*> onBoard(Match& m, const std::vector<std::string>& names) {
    std::vector<Object*> out;
    for (const std::string& n : names)
        for (Object* o : m.gm().AllCarrommen)
            if (o->name == n && std::find(out.begin(), out.end(), o) == out.end()) {
                out.push_back(o);
                break;
            }
    return out;
}

struct Stroke {
    const char* name;
    const char* board = "";           // trays before the board
    bool secondPlayerShoots = false;  // player 2 (black on board 1) plays the stroke under test
    bool openCover = false;           // the shooter pocketed the queen in his stroke before
    bool coverDone = false;           // the shooter covered the queen before
    bool dueBefore = false;           // the shooter owes a due (he pocketed the striker with none)
    std::vector<std::string> pocketed = {};
    bool foul = false;  // the striker too
    bool sameShooterNext = false;
    const char* queenAfter = "board";  // "board", "off" (pocketed, cover due), "covered"
    int whiteTray = 0, blackTray = 0;  // after the stroke
    int dues = 0;                      // the shooter's, after the stroke
};

void PrintTo(const Stroke& row, std::ostream* os) {
    *os << row.name;
}

class TournamentStroke : public ::testing::TestWithParam<Stroke> {};

TEST_P(TournamentStroke, ResolvesTheStroke) {
    const Stroke& o = GetParam();
    Match m("tournament", o.board);
    const std::string own = o.secondPlayerShoots ? "Black" : "White";
    if (o.dueBefore) {
        // A striker with nothing in the tray: the turn passes, a due is owed.
        if (o.secondPlayerShoots) {
            ASSERT_TRUE(m.turn({}));
        }
        ASSERT_TRUE(m.turn({}, true));
        ASSERT_EQ(Tournament::dues[o.secondPlayerShoots ? 1 : 0], 1);
        ASSERT_TRUE(m.turn({}));
    } else if (o.secondPlayerShoots) {
        ASSERT_TRUE(m.turn({}));  // player 1 misses the break
    }
    ASSERT_EQ(m.player1Shoots(), !o.secondPlayerShoots);
    if (o.openCover || o.coverDone) {
        ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));
        ASSERT_TRUE(m.gm().isQueenCovChance);
        if (o.coverDone) {
            ASSERT_TRUE(m.turn({&m.onBoard(own)}));
            ASSERT_TRUE(m.gm().isQueenCoved);
        }
    }
    const bool p1 = m.player1Shoots();
    ASSERT_TRUE(m.turn(onBoard(m, o.pocketed), o.foul));
    EXPECT_EQ(m.player1Shoots(), o.sameShooterNext ? p1 : !p1);
    std::string queen = m.gm().isQueenCoved ? "covered" : m.gm().isQueennikli ? "off" : "board";
    EXPECT_EQ(queen, o.queenAfter);
    EXPECT_EQ(int(m.gm().WhiteCarrommen.size()), o.whiteTray);
    EXPECT_EQ(int(m.gm().BlackCarrommen.size()), o.blackTray);
    EXPECT_EQ(Tournament::dues[p1 ? 0 : 1], o.dues);
    EXPECT_FALSE(Global::isFaul);
    EXPECT_TRUE(Tournament::results.empty());  // no row ends the board
    size_t onBoard = m.gm().AllCarrommen.size();
    EXPECT_EQ(
        onBoard + m.gm().WhiteCarrommen.size() + m.gm().BlackCarrommen.size() + (queen == "board" ? 0 : 1),
        19u);
}

const Stroke kStrokes[] = {
    {.name = "OwnManEarnsAnotherStroke", .pocketed = {"White"}, .sameShooterNext = true, .whiteTray = 1},
    {.name = "NothingPasses"},
    {.name = "OpponentsManCountsForHimAndEndsTheTurn", .pocketed = {"Black"}, .blackTray = 1},
    {.name = "OpponentsManEndsTheTurnBesideAnOwnMan",
     .pocketed = {"White", "Black"},
     .whiteTray = 1,
     .blackTray = 1},
    {.name = "BlackIsPlayerTwosOnTheFirstBoard",
     .secondPlayerShoots = true,
     .pocketed = {"Black"},
     .sameShooterNext = true,
     .blackTray = 1},
    {.name = "QueenBeforeAnOwnManGoesBack", .pocketed = {"Queen"}},
    {.name = "QueenAfterAnOwnManEarnsTheCoverStroke",
     .board = "tray White 1",
     .pocketed = {"Queen"},
     .sameShooterNext = true,
     .queenAfter = "off",
     .whiteTray = 1},
    {.name = "QueenWithAnOwnManInTheSameStrokeIsCovered",
     .pocketed = {"Queen", "White"},
     .sameShooterNext = true,
     .queenAfter = "covered",
     .whiteTray = 1},
    {.name = "CoverInTheNextStroke",
     .board = "tray White 1",
     .openCover = true,
     .pocketed = {"White"},
     .sameShooterNext = true,
     .queenAfter = "covered",
     .whiteTray = 2},
    {.name = "CoverMissedPutsTheQueenBack", .board = "tray White 1", .openCover = true, .whiteTray = 1},
    {.name = "CoverWithTheOpponentsManFails",
     .board = "tray White 1",
     .openCover = true,
     .pocketed = {"Black"},
     .whiteTray = 1,
     .blackTray = 1},
    {.name = "QueenAndTheOpponentsManGoBackAndPass",
     .board = "tray White 1",
     .pocketed = {"Queen", "Black"},
     .whiteTray = 1,
     .blackTray = 1},
    {.name = "StrikerCostsAManAndTheTurn", .board = "tray White 2", .foul = true, .whiteTray = 1},
    {.name = "StrikerBringsTheStrokesManBackToo",
     .board = "tray White 2",
     .pocketed = {"White"},
     .foul = true,
     .whiteTray = 1},
    {.name = "StrikerLeavesTheOpponentsManInHisTray",
     .board = "tray White 1",
     .pocketed = {"Black"},
     .foul = true,
     .blackTray = 1},
    {.name = "StrikerWithNoneInTheTrayOwesADue", .foul = true, .dues = 1},
    {.name = "StrikerWithTheStrokesOnlyManOwesADue", .pocketed = {"White"}, .foul = true, .dues = 1},
    {.name = "StrikerPutsAnUncoveredQueenBack",
     .board = "tray White 2",
     .openCover = true,
     .foul = true,
     .whiteTray = 1},
    {.name = "StrikerLeavesACoveredQueen",
     .board = "tray White 1",
     .coverDone = true,
     .foul = true,
     .queenAfter = "covered",
     .whiteTray = 1},
    {.name = "DueIsPaidWithTheNextOwnMan", .dueBefore = true, .pocketed = {"White"}, .sameShooterNext = true},
    {.name = "DueIsPaidWithOneOfTwoMen",
     .dueBefore = true,
     .pocketed = {"White", "White"},
     .sameShooterNext = true,
     .whiteTray = 1},
    {.name = "PlayerTwosDueIsHisOwn",
     .secondPlayerShoots = true,
     .dueBefore = true,
     .pocketed = {"Black"},
     .sameShooterNext = true},
    {.name = "LastManWhileTheQueenIsOnTheBoardComesBackWithAPenalty",
     .board = "tray White 8",
     .pocketed = {"White"},
     .whiteTray = 7},
    {.name = "EighthManStays",
     .board = "tray White 7",
     .pocketed = {"White"},
     .sameShooterNext = true,
     .whiteTray = 8},
};

INSTANTIATE_TEST_SUITE_P(Rows, TournamentStroke, ::testing::ValuesIn(kStrokes),
                         [](const ::testing::TestParamInfo<Stroke>& i) { return std::string(i.param.name); });

// The board's end: who wins it and what it is worth.
struct BoardEnd {
    const char* name;
    const char* board;
    std::vector<std::vector<std::string>> strokes;  // from the break, whoever shoots
    int winner;
    const char* summary;
    int points;
};

void PrintTo(const BoardEnd& row, std::ostream* os) {
    *os << row.name;
}

class TournamentBoardEnd : public ::testing::TestWithParam<BoardEnd> {};

TEST_P(TournamentBoardEnd, BooksTheBoard) {
    const BoardEnd& o = GetParam();
    Match m("tournament", o.board);
    for (size_t i = 0; i + 1 < o.strokes.size(); ++i) ASSERT_TRUE(m.turn(onBoard(m, o.strokes[i])));
    for (Object* p : onBoard(m, o.strokes.back())) m.pocket(*p);
    m.sc().timeplay = 0.0001f;
    m.headless().seconds(2.5);
    ASSERT_EQ(Tournament::results.size(), 1u);
    EXPECT_EQ(Tournament::results[0].winner, o.winner);
    EXPECT_EQ(Tournament::points[o.winner - 1], o.points);
    EXPECT_EQ(Tournament::points[2 - o.winner], 0);  // the loser scores nothing
    EXPECT_TRUE(m.gm().boardPanel->activeFlag());
    EXPECT_EQ(m.gm().BoardSummaryText->text, o.summary);
    EXPECT_FALSE(m.sc().object().activeFlag());  // no stroke follows
    EXPECT_FALSE(m.gm().winnerShown.has_value());
}

const BoardEnd kBoardEnds[] = {
    {"NinthManWithTheQueenCoveredWins",
     "tray White 7\ntray Black 2",
     {{"Queen"}, {"White"}, {"White"}},
     1,
     "Board 1 to Player 1: 7 men + queen = 10",
     10},
    {"OpponentsCoverEarnsTheWinnerNoPremium",
     "tray White 8\ntray Black 1",
     {{}, {"Queen"}, {"Black"}, {}, {"White"}},
     1,
     "Board 1 to Player 1: 7 men = 7",
     7},
    {"PocketingTheOpponentsLastManLosesTheBoard",
     "tray White 3\ntray Black 8",
     {{"Black"}},
     2,
     "Board 1 to Player 2: 6 men = 6",
     6},
};

INSTANTIATE_TEST_SUITE_P(Rows, TournamentBoardEnd, ::testing::ValuesIn(kBoardEnds),
                         [](const ::testing::TestParamInfo<BoardEnd>& i) {
                             return std::string(i.param.name);
                         });

// The queen's premium, the target and the boards' limit, on the match record alone.
TEST(TournamentPoints, PremiumTargetAndTheDecidingBoard) {
    Tournament::startMatch();
    Tournament::points[0] = 21;
    EXPECT_EQ(Tournament::award(1, 2, true).points, 5);  // 21 < 22: the queen counts
    EXPECT_EQ(Tournament::award(1, 2, true).points, 2);  // 26: no longer
    EXPECT_EQ(Tournament::points[0], 28);
    EXPECT_TRUE(Tournament::over());
    EXPECT_EQ(Tournament::leader(), 1);
    EXPECT_EQ(Tournament::summary({.board = 4, .winner = 2, .men = 1, .queen = false, .points = 1}),
              "Board 4 to Player 2: 1 man = 1");

    Tournament::startMatch();
    for (int b = 1; b <= Tournament::kBoards; ++b) {
        EXPECT_FALSE(Tournament::over());
        EXPECT_EQ(Tournament::breaker(), b % 2 ? Direction::Down : Direction::Up);
        Tournament::award(b % 2 ? 1 : 2, 1, false);
        ++Tournament::board;
    }
    EXPECT_FALSE(Tournament::over());  // level after eight boards: one more decides
    EXPECT_EQ(Tournament::breaker(), Direction::Down);
    Tournament::award(2, 3, false);
    EXPECT_TRUE(Tournament::over());
    EXPECT_EQ(Tournament::leader(), 2);
}

// The next board is a fresh board broken by the other player, who plays white; the points and
// the match's tally go on.
TEST(TournamentBoards, TheNextBoardAlternatesTheBreak) {
    Match m("tournament", "tray White 8\ntray Black 1");
    EXPECT_EQ(m.gm().Player1DuesText->text, "white");
    EXPECT_EQ(m.gm().BoardNumText->text, "Board 1");
    ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));
    ASSERT_TRUE(m.turn({&m.onBoard("Black")}));  // player 1 leaves the queen to player 2
    ASSERT_FALSE(m.player1Shoots());
    ASSERT_TRUE(m.turn({&m.onBoard("Black")}));  // player 2 pockets an own man, then fouls
    ASSERT_TRUE(m.turn({}, true));
    ASSERT_TRUE(m.player1Shoots());
    m.pocket(m.onBoard("White"));  // player 1's ninth, the queen still on the board: a foul
    m.sc().timeplay = 0.0001f;
    m.headless().seconds(2.5);
    EXPECT_TRUE(m.headless().logged("last man too early"));
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 7u);
    const int fouls = MatchTally::fouls;

    // Player 2 covers the queen and clears his black men; player 1 pockets the rest of his.
    ASSERT_TRUE(m.turn(onBoard(m, {"Queen", "Black"})));
    ASSERT_TRUE(m.gm().isQueenCoved);
    ASSERT_TRUE(m.turn({}));
    ASSERT_TRUE(m.turn({&m.onBoard("White")}));
    m.pocket(m.onBoard("White"));
    m.sc().timeplay = 0.0001f;
    m.headless().seconds(2.5);
    ASSERT_EQ(Tournament::results.size(), 1u);
    EXPECT_EQ(m.gm().BoardSummaryText->text, "Board 1 to Player 1: 6 men = 6");
    EXPECT_TRUE(m.headless().logged("board 1 winner Player1 men 6 queen 0 points 6 score 6 0"));

    // 3 s of summary, the fade, and board 2 from its opening, broken by player 2.
    m.headless().seconds(3.5);
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_EQ(Tournament::board, 2);
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_EQ(m.gm().AllCarrommen.size(), 19u);
    EXPECT_TRUE(m.gm().WhiteCarrommen.empty());
    EXPECT_EQ(m.gm().BoardNumText->text, "Board 2");
    EXPECT_EQ(m.gm().Player1PointsText->text, "6 points");
    EXPECT_EQ(m.gm().Player1DuesText->text, "black");
    EXPECT_EQ(m.gm().Player2DuesText->text, "white");
    EXPECT_EQ(MatchTally::fouls, fouls);
    // Player 2's white men go to his tray, on his side.
    ASSERT_TRUE(m.turn({&m.onBoard("White")}));
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 1u);
    Object* topTray = m.engine().find("BlackPlayer");
    EXPECT_EQ(m.gm().WhiteCarrommen[0]->position().x, topTray->position().x);
}

// The match's end names the winner and the score, then goes home.
TEST(TournamentBoards, TheLastBoardEndsTheMatch) {
    Match m("tournament", "tray White 7\ntray Black 2");
    Tournament::points[0] = 20;
    Tournament::points[1] = 12;
    ASSERT_TRUE(m.turn({&m.onBoard("Queen"), &m.onBoard("White")}));
    ASSERT_TRUE(m.gm().isQueenCoved);
    ASSERT_TRUE(m.turn({}));  // player 1 misses: the ninth man waits
    ASSERT_TRUE(m.turn({}));
    m.pocket(m.onBoard("White"));
    m.sc().timeplay = 0.0001f;
    m.headless().seconds(2.5);
    EXPECT_EQ(m.gm().BoardSummaryText->text, "Board 1 to Player 1: 7 men + queen = 10");
    m.headless().seconds(3.1);
    ASSERT_TRUE(m.gm().winnerShown.has_value());
    EXPECT_EQ(*m.gm().winnerShown, "Player 1");
    EXPECT_EQ(m.gm().WinnerReason->text, "30 points to 12");
    EXPECT_TRUE(m.headless().logged("tournament winner Player1 30 to 12 in 1 boards"));
    m.headless().seconds(2);
    EXPECT_EQ(m.engine().activeScene(), "home_screen");
}

}  // namespace
}  // namespace irorov
