// SPDX-License-Identifier: MIT
#pragma once
// The tournament form: a match of boards and points. Each board is a fresh match scene; this
// record carries the match across them (the board being played, the points, the results) and
// the board's own dues and cover. It is never written to disk.
#include <string>
#include <vector>

#include "settings/game_settings.h"

namespace irorov {

struct BoardResult {
    int board = 0;
    int winner = 0;      // 1 or 2
    int men = 0;         // the loser's men left on the board
    bool queen = false;  // the queen's premium counted
    int points = 0;
};

class Tournament {
  public:
    static constexpr int kBoards = 8;             // at most, unless the scores are level then
    static constexpr int kTarget = 25;            // a player with this many points has won
    static constexpr int kQueenPremium = 3;       // for the winner who covered the queen...
    static constexpr int kQueenCountsBelow = 22;  // ...while he has fewer points than this

    static inline int board = 1;           // the board being played, from 1
    static inline int points[2] = {0, 0};  // player 1's and player 2's match points
    static inline int dues[2] = {0, 0};    // this board: men each player owes the centre
    static inline int coveredBy = 0;       // this board: who covered the queen (0: nobody)
    static inline std::vector<BoardResult> results;

    // A new match: board 1, no points. Also where a board starts afresh.
    static void startMatch();
    static void startBoard();
    // Player 1 breaks the odd boards, player 2 the even ones; the breaker plays white.
    static Direction breaker();
    static int playerOf(Direction side) { return side == Direction::Down ? 1 : 2; }
    static Direction sideOf(int player) { return player == 1 ? Direction::Down : Direction::Up; }
    // The colour a side plays on this board: "White" or "Black".
    static const char* colourOf(Direction side);
    // Books the board for `winner`: one point per man of the loser left on the board, and the
    // queen's premium when the winner covered it and has fewer than 22 points.
    static BoardResult award(int winner, int loserMenOnBoard, bool winnerCovered);
    // A player has reached 25, or the eighth board (or a later one) is booked and the scores differ.
    static bool over();
    // The player with more points; 0 when level.
    static int leader();
    // "Board 3 to Player 1: 6 men + queen = 9".
    static std::string summary(const BoardResult& r);
};

// The colour a side owns in the match being played: the breaker's white in the tournament,
// player 1's white otherwise.
const char* ownColourName(Direction side);
// The side whose tray receives men of this colour: its owner's.
Direction ownerOfColour(const std::string& colour);

}  // namespace irorov
