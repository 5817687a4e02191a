// SPDX-License-Identifier: MIT
#pragma once
// Shots played ahead and scored: the planner takes candidate shots (a striker spot, a direction
// and a power), plays each on its own copy of the board a slice at a time, and ranks them by what
// their outcome is worth to the shooter. The Hard robot and the coach both use it.
#include <memory>
#include <vector>

#include "robot/shot_simulation.h"
#include "settings/game_settings.h"

namespace irorov {

// What the shooter's turn stands on, for scoring.
struct TurnState {
    Direction side = Direction::Up;
    int ownInTray = 0;       // men of the shooter's colour already in the tray (score game: his tray)
    bool coverOpen = false;  // the shooter pocketed the queen and must cover it now
    bool queenOff = false;   // off the board, not yet put back
    bool queenCovered = false;
    bool scoreGame = false;  // every man scores for the shooter
    int otherInTray = 0;     // score game: the men in the other player's tray; tournament: his colour's
    // Tournament: the shooter's colour is the breaker's; men he owes the centre; whether the
    // queen's premium still counts for him.
    bool tournament = false;
    bool ownIsWhite = true;
    int dues = 0;
    bool premiumCounts = true;
    // The running match's; side from the shooter.
    static TurnState ofMatch(Direction side);
};

// The worth of one outcome to the shooter: own men in, the queen when it can be covered, a cover,
// no foul, no opponent's man, own men left near pockets for the next shot. In the score game any
// man is the shooter's, a white one worth a little more, and a man left near a pocket is worth it
// to whoever shoots next. The tournament scores by its own rules: dues, the cover in the same or
// the next stroke, the opponent's man ending the turn, the last man's foul and the board's end.
float scoreOutcome(const ShotOutcome& outcome, const TurnState& turn);

struct PlannedShot {
    ShotInput input;
    float sliderValue = 0;  // the placement that puts the striker at input.striker
    float power = 2;        // the pull's length
    float score = 0;
    ShotOutcome outcome;
};

class ShotPlanner {
  public:
    ShotPlanner(std::unique_ptr<BoardCopy> board, const TurnState& turn, bool paths = false);
    ~ShotPlanner();
    // A shot from `striker` along `direction` (its y ignored) with a pull of `power`; spots where
    // the striker would stand on a piece are left out.
    void add(Vec3 striker, Vec3 direction, float power, float sliderValue);
    size_t size() const { return shots_.size(); }
    // Plays at most `steps` physics steps of the shots not yet played; true once all are played.
    // It reads only the copy of the board, so it may run on a worker thread while the match goes on.
    bool work(int steps);
    bool done() const { return next_ >= shots_.size() && !running_; }
    // The best `n` shots played so far, best first (the earlier added first on equal scores).
    std::vector<PlannedShot> best(size_t n) const;
    const BoardCopy& board() const { return *board_; }

  private:
    std::unique_ptr<BoardCopy> board_;
    TurnState turn_;
    bool paths_;
    std::vector<PlannedShot> shots_;
    size_t next_ = 0;
    std::unique_ptr<ShotSimulation> running_;
    size_t runningIndex_ = 0;
};

// Solver runs a worker plays between two looks at whether it should stop: a millisecond or two.
// A slow physics step is one run, a fast one several.
constexpr int kPlannerSlice = 48;

}  // namespace irorov
