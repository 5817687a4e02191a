// SPDX-License-Identifier: MIT
#pragma once
// One shot traced by geometry alone: the striker to the first piece it meets, each piece to the
// next along the line of centres, the last piece to a pocket or the rim. No physics is run.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace irorov {

class Object;

struct TraceSetup {
    float strikerRadius = 0;  // world units
    float pieceRadius = 0;
    uint32_t pieces = 0;  // layer masks
    uint32_t pockets = 0;
    uint32_t rim = 0;
};

struct ShotTrace {
    // Nothing: the striker meets no piece, or the last piece meets neither pocket nor rim.
    // Chain: the chain was still going at its last allowed cast.
    enum class End { Nothing, Pocket, Rim, Chain };
    enum class Leg { Striker, Piece, Pocket, Rim };
    struct Segment {
        Vec3 from, to;  // centres of the moving disc, at the start and at contact
        Leg leg;
    };
    End end = End::Nothing;
    std::string lastName;     // object name of the last piece of the chain
    Object* last = nullptr;   // the last piece of the chain
    std::vector<float> legs;  // distances in travel order, the last leg included
    float total = 0;          // sum of the legs before the last one
    std::vector<Segment> segments;
};

// Most piece-to-piece casts of one chain.
constexpr int kMaxChainCasts = 12;
// Reach of every cast, world units.
constexpr float kTraceReach = 1000;

// Traces a striker at `from` shot along `dir` (its y is ignored).
ShotTrace traceShot(Vec3 from, Vec3 dir, const TraceSetup& setup);
// The same into a trace that is reused: the search traces thousands of shots a turn.
void traceShot(Vec3 from, Vec3 dir, const TraceSetup& setup, ShotTrace& into);

}  // namespace irorov
