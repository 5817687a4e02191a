// SPDX-License-Identifier: MIT
#pragma once
// The resting board of an online match as one message: every piece's place (on the board at x z,
// or in a tray), the trays' counts and the queen's flags, the next shooter and whether the match
// is over, with a hash of it all. The host sends it when a shot has come to rest; the guest takes
// it when its own board differs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/msgpack.h"
#include "settings/game_settings.h"

namespace irorov {

struct RestingBoard {
    struct Piece {
        float x = 0, z = 0;
        bool inTray = false;
    };
    std::vector<Piece> pieces;  // in scene order
    int white = 0, black = 0;   // men in the trays
    bool queenPocketed = false, queenCoverChance = false, queenCovered = false;
    Direction next = Direction::Down;
    bool over = false;

    // Positions count to a tenth of a millimetre of the board's scale.
    uint32_t hash() const;
    NetValue toMessage(int turn) const;
    // From a received message, every field checked; false (with `error`) on anything off.
    bool fromMessage(const NetValue& m, std::string& error);
};

constexpr size_t kPieceCount = 19;
constexpr float kBoardReach = 7;  // world units from the centre: the board and its trays

// This device's board now.
RestingBoard readBoard(Engine& engine);
// Puts this device's pieces, trays and flags where `board` has them.
void applyBoard(Engine& engine, const RestingBoard& board);

}  // namespace irorov
