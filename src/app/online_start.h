// SPDX-License-Identifier: MIT
#pragma once
// --online: the room is opened, or joined, before the match starts; both devices start their
// match clocks when both seats are taken.
#include <string>

#include "app/command_line.h"

namespace irorov {

// Opens the link and, when `wait`, waits (at most two minutes) until the other player is in the
// room. Returns 0 to play on, else the exit code, with `error` saying why.
int startOnline(const Options& o, bool wait, std::string& error);
// Keeps a headless run in a room at `speed` game seconds per wall second, from the first call on.
void paceOnline(double gameTime, double speed);

}  // namespace irorov
