// SPDX-License-Identifier: MIT
#pragma once
// What the command line adds to a match: the --board set-up and the --dump-state report.
#include <string>

#include "platform/core/behaviour.h"
#include "scenes/board_file.h"

namespace irorov {

// Applies a board file when the match starts, after the match manager has registered the pieces.
class BoardSetup : public Behaviour {
  public:
    BoardFile board;
    void start() override;
};

// Where a piece is: "board", "falling", "gliding" (to its tray), "returning" or "tray".
std::string pieceState(Object& piece);
// The match state as JSON (see --dump-state).
std::string matchStateJson(Engine& engine);

}  // namespace irorov
