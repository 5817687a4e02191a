// SPDX-License-Identifier: MIT
#pragma once
// A headless match: the real "Play_screen" scene in a chosen mode, with helpers that pocket
// pieces directly, end a turn, and run until the next shooter is ready.
#include <memory>
#include <string>

#include "match/game_manager_3d.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"
#include "support/headless.h"

namespace irorov::testing {

class Match {
  public:
    // mode: "count" or "score"; board: --board file text (may be empty).
    // robotsBoth: the robot plays player 1 too (--robots both).
    explicit Match(const std::string& mode = "count", const std::string& board = "", bool robotsBoth = false);
    ~Match();
    Engine& engine() { return h_->engine(); }
    Headless& headless() { return *h_; }
    GameManager3D& gm() { return *GameManager3D::instance; }
    StikerControllerFor23D& sc() { return *StikerControllerFor23D::InstanceFor23D; }

    // Runs until the striker is prepared on a baseline (false after `limit` game seconds).
    bool untilPrepared(double limit = 10);
    // The n-th piece with this object name, in scene order (among all, wherever they are).
    Object& piece(const std::string& name, int n = 0);
    // A pocket hole reports `body` entering it.
    void pocket(Object& body, int hole = 0);
    void pocketStriker(int hole = 0) { pocket(sc().object(), hole); }
    // Lets the shot clock run out now and runs through the resolution to the next turn.
    bool endTurn();
    // Pockets the named pieces (and the striker when `foul`), then ends the turn.
    bool turn(const std::vector<Object*>& pocketed, bool foul = false);
    bool player1Shoots() { return sc().strikeDirection == Direction::Down; }
    // The first man of that name that is on the board.
    Object& onBoard(const std::string& name);

  private:
    std::unique_ptr<Headless> h_;
};

}  // namespace irorov::testing
