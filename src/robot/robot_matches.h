// SPDX-License-Identifier: MIT
#pragma once
// Robot against robot, for simulation (--robots both): the robot plays player 1 too, and match
// follows match. Each match ends with one summary line in the log:
//   match N winner W shots S fouls F seconds T
// The next match is started from the home screen by the game set-up (see setupGame).
#include "platform/core/behaviour.h"

namespace irorov {

class RobotMatches : public Behaviour {
  public:
    // The robot also plays player 1 from the bottom baseline.
    static inline bool bothSides = false;
    static inline RobotMatches* instance = nullptr;
    int matchNumber = 0;  // matches begun so far

    ~RobotMatches() override;
    void onCreate() override;
    void update() override;

    // Creates the surviving object that runs the matches.
    static RobotMatches& create(Engine& e);

  private:
    int seenMatches_ = 0;
    double matchStart_ = 0;
    bool reported_ = false;
};

}  // namespace irorov
