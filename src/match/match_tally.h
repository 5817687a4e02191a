// SPDX-License-Identifier: MIT
#pragma once
// What a match has seen so far, for the summary line of simulated matches: shots released,
// fouls called and turns whose clock ran out. Begun anew when a match starts.
namespace irorov {

struct MatchTally {
    static inline int match = 0;  // matches begun in the process: which match the tally is of
    static inline int shots = 0;
    static inline int fouls = 0;
    static inline int timeouts = 0;
    static void reset() { shots = fouls = timeouts = 0; }
    static void begin() {
        ++match;
        reset();
    }
};

}  // namespace irorov
