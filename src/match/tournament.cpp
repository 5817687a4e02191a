// SPDX-License-Identifier: MIT
#include "match/tournament.h"

#include "match/match_rules.h"

namespace irorov {

// Keeps the points of a match played over several boards and settles which side owns which colour.
// award books a finished board, and over and leader then judge the match by the booked points. The
// state is static, so there is one match at a time, and it outlives the scene of each board. None
// of these methods advances the board number.
void Tournament::startMatch() {
    board = 1;
    points[0] = points[1] = 0;
    results.clear();
    startBoard();
}

void Tournament::startBoard() {
    dues[0] = dues[1] = 0;
    coveredBy = 0;
}

Direction Tournament::breaker() {
    return board % 2 == 1 ? Direction::Down : Direction::Up;
}

const char* Tournament::colourOf(Direction side) {
    return side == breaker() ? kWhiteName : kBlackName;
}

// winner must be 1 or 2, since it indexes points. The queen is judged by the score before this
// board: with 21 points, 4 men and a covered queen give 4 + 3 = 7 and a total of 28, but with 22
// points the same board gives just 4.
BoardResult Tournament::award(int winner, int loserMenOnBoard, bool winnerCovered) {
    BoardResult r;
    r.board = board;
    r.winner = winner;
    r.men = loserMenOnBoard;
    r.queen = winnerCovered && points[winner - 1] < kQueenCountsBelow;
    r.points = r.men + (r.queen ? kQueenPremium : 0);
    points[winner - 1] += r.points;
    results.push_back(r);
    return r;
}

bool Tournament::over() {
    if (points[0] >= kTarget || points[1] >= kTarget) return true;
    return !results.empty() && results.back().board >= kBoards && points[0] != points[1];
}

int Tournament::leader() {
    return points[0] > points[1] ? 1 : points[1] > points[0] ? 2 : 0;
}

std::string Tournament::summary(const BoardResult& r) {
    std::string s = "Board " + std::to_string(r.board) + " to Player " + std::to_string(r.winner) + ": " +
                    std::to_string(r.men) + (r.men == 1 ? " man" : " men");
    if (r.queen) s += " + queen";
    return s + " = " + std::to_string(r.points);
}

const char* ownColourName(Direction side) {
    if (TemporaryGameVars::isPlayTournament) return Tournament::colourOf(side);
    return side == Direction::Down ? kWhiteName : kBlackName;
}

// A name other than "White" is taken for black, so callers test isManName first.
Direction ownerOfColour(const std::string& colour) {
    if (TemporaryGameVars::isPlayTournament)
        return colour == kWhiteName
                   ? Tournament::breaker()
                   : (Tournament::breaker() == Direction::Down ? Direction::Up : Direction::Down);
    return colour == kWhiteName ? Direction::Down : Direction::Up;
}

}  // namespace irorov
