// SPDX-License-Identifier: MIT
#pragma once
// --shot-states FILE: after every shot's resolution, one line of JSON with the match state, so
// that a soak or monkey run can check the match's invariants shot by shot:
//   {"time": T, "match": N, "resolution": R, "turns": U, "shots": S, "fouls": F, "turnTime": C,
//    "holeRadius": H, "manRadius": M, "turnSeconds": A, "fallSeconds": G,
//    "state": {... as --dump-state's match part ...}}
// N counts the process's matches from 1 (a tournament's boards are one match), R the match's
// resolutions, U its turns (shots plus turns whose clock ran out). A is how long the turn ran,
// without the time its clock stood still; G the longest time a piece was falling or gliding
// without landing (the time behind the exit dialogue left out), since the line before. At the
// end of the run one last line says where the turn under way and the pieces on their way had got:
//   {"time": T, "match": N, "end": true, "matchOn": B, "turnTime": C, "turnSeconds": A, ...}
#include <string>

#include "platform/core/engine.h"

namespace irorov {

// Starts writing to `file`; false with "FILE: reason" when it cannot be written.
bool openShotStates(Engine& engine, const std::string& file, std::string& error);
// Ends the file; false with "FILE: reason" when any line did not reach it.
bool closeShotStates(std::string& error);

}  // namespace irorov
