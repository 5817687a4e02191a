#pragma once
// --shot-states FILE: after every shot's resolution, one line of JSON with the match state, so
// that a soak or monkey run can check the match's invariants shot by shot:
//   {"time": T, "match": N, "resolution": R, "turns": U, "shots": S, "fouls": F, "turnTime": C,
//    "holeRadius": H, "manRadius": M, "state": {... as --dump-state's match part ...}}
// R counts the match's resolutions, U its turns (shots plus turns whose clock ran out).
#include <string>

#include "platform/core/engine.h"

namespace irorov {

// Starts writing to `file`; false with "FILE: reason" when it cannot be written.
bool openShotStates(Engine& engine, const std::string& file, std::string& error);
// Ends the file; false with "FILE: reason" when any line did not reach it.
bool closeShotStates(std::string& error);

}  // namespace irorov
