// SPDX-License-Identifier: MIT
#pragma once
// How well the robot plays, per side. Classic is the robot as it always was: the shortest
// geometric shot at full power. Easy plays Classic's choice with aim noise and a softer, random
// power. Hard plays Classic's best candidates ahead on a copy of the board, at several powers,
// and takes the shot whose outcome scores best, with a small aim noise (robot_levels.cpp).
#include <string>

#include "settings/game_settings.h"

namespace irorov {

enum class RobotLevel { Easy, Classic, Hard };

struct RobotLevels {
    // Player 1's (bottom, only with --robots both) and player 2's.
    static inline RobotLevel player1 = RobotLevel::Classic;
    static inline RobotLevel player2 = RobotLevel::Classic;

    static RobotLevel of(Direction side) { return side == Direction::Down ? player1 : player2; }
    static const char* name(RobotLevel level);  // "Easy", "Classic", "Hard"
    // "easy", "classic" or "hard" for both sides, or "P1,P2". False with a message otherwise.
    static bool parse(const std::string& text, RobotLevel& p1, RobotLevel& p2, std::string& error);
    static void reset() { player1 = player2 = RobotLevel::Classic; }
};

}  // namespace irorov
