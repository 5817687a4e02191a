// SPDX-License-Identifier: MIT
// Board files: impossible boards are refused with the file, the line and why.
#include "scenes/board_file.h"

#include <gtest/gtest.h>

namespace irorov {
namespace {

// One row of the table. The text is handed whole to `parse`, and a refusal is matched only by how
// its message begins, so a row may stop early, as `b.txt:2: more than 9 Black men` does.
struct Case {
    const char* name;
    const char* text;
    const char* error;  // the start of the message; empty: the board is accepted
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Case`. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class BoardFiles : public ::testing::TestWithParam<Case> {};

TEST_P(BoardFiles, RefuseImpossibleBoards) {
    const Case& c = GetParam();
    // A new board for each case, so the check for no items further down speaks of this parse
    // alone.
    BoardFile b;
    std::string error;
    bool ok = b.parse(c.text, "b.txt", error);
    // An accepted board is checked no further than that; the parser's message is streamed so a
    // failure says why it was refused.
    if (*c.error == '\0') {
        EXPECT_TRUE(ok) << error;
        return;
    }
    EXPECT_FALSE(ok);
    // `rfind` from position 0 can match only at the very start, so it gives 0 for a message that
    // begins with the expected text and `npos` for any other.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_TRUE(b.items.empty());
}

const Case kCases[] = {
    {"ThePiecesOfATestBoard",
     "Queen 3.735 3.05\nWhite -3.735 3.05\nBlack -4 -1\ntray White 8\ntray Black 8\n", ""},
    {"TouchingMenAreFine", "tray White 8\ntray Black 8\nWhite 1 1\nBlack 1.43 1\n", ""},
    {"TwoPlacedMenOverlap", "# two men\nWhite 1 1\nBlack 1.3 1.1\n",
     "b.txt:3: Black at 1.3 1.1 overlaps White at 1 1 (line 2)"},
    {"AManOnTheQueenLeftInTheCentre", "tray White 8\ntray Black 9\nWhite 0.1 0\n",
     "b.txt:3: White at 0.1 0 overlaps Queen at 0 0 left in its place of the opening"},
    {"AManOnAManLeftInTheRosette", "Queen 3 3\nBlack 0 0.5\n", "b.txt:2: Black at 0 0.5 overlaps White at"},
    {"MovingTheRosetteAwayMakesRoom", "tray White 8\ntray Black 9\nQueen 3 3\nWhite 0 0.5\n", ""},
    {"AManOverAHole", "White 4.6 -4.6\n", "b.txt:1: White at 4.6 -4.6 is over a pocket's hole"},
    {"TheQueenOverAHole", "\nQueen -4.5 4.5\n", "b.txt:2: Queen at -4.5 4.5 is over a pocket's hole"},
    {"OutsideThePlayingSurface", "White 0 4.9\n",
     "b.txt:1: position outside the board's playing surface (|x| and |z| at most 4.79)"},
    // The limit the message states is the one enforced, in the file's own decimals.
    {"AtTheStatedLimit", "tray White 9\ntray Black 9\nQueen -4.79 0\n", ""},
    {"JustPastTheStatedLimit", "Queen 0 -4.7900001\n", "b.txt:1: position outside the board's"},
    {"HexPosition", "White 0x1 0\n", "b.txt:1: bad position '0x1 0'"},
    {"PlusSignedPosition", "White +1 0\n", "b.txt:1: bad position '+1 0'"},
    {"TrailingGarbagePosition", "White 1 0,5\n", "b.txt:1: bad position '1 0,5'"},
    {"NanPosition", "White nan 0\n", "b.txt:1: bad position 'nan 0'"},
    {"SignedCount", "tray White +3\n", "b.txt:1: bad count '+3'"},
    {"FractionalCount", "tray White 2.0\n", "b.txt:1: bad count '2.0'"},
    {"TenWhiteMen", "tray White 5\nWhite -4 -3\nWhite -4 -2\nWhite -4 -1\nWhite -4 0\nWhite -4 1\n",
     "b.txt:6: more than 9 White men placed and in trays"},
    {"TenWhiteMenPlaced",
     "White -4 -4\nWhite -4 -3\nWhite -4 -2\nWhite -4 -1\nWhite -4 0\nWhite -4 1\nWhite -4 2\nWhite -4 "
     "3\nWhite -3 -4\nWhite -3 -3\n",
     "b.txt:10: there are only 9 White pieces"},
    {"TenBlackMenInTheTrays", "tray Black 6\ntray Player2 Black 4\n", "b.txt:2: more than 9 Black men"},
    {"TwoQueens", "Queen 1 1\nQueen 2 2\n", "b.txt:2: there are only 1 Queen pieces"},
    {"ATournamentGoesOnAtABoardWithItsPoints", "board 7\npoints 21 14\n", ""},
    {"TheTournamentsBoardsStartAtOne", "board 0\n", "b.txt:1: bad board '0' (1 to 99)"},
    {"PointsStopShortOfTheTarget", "points 25 3\n", "b.txt:1: bad points '25' (0 to 24)"},
    {"PointsNeedBothPlayers", "points 3\n", "b.txt:1: points takes P1 and P2"},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BoardFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace irorov
