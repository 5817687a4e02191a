// SPDX-License-Identifier: MIT
#include "robot/shot_trace.h"

#include "platform/core/object.h"
#include "platform/physics/physics_system.h"

namespace irorov {

// Follows a shot across the board with sphere casts, level at the height it starts from. One form
// hands back a fresh trace, filled by the other, which refills the caller's. The striker is cast
// first; each piece hit then becomes the start of the next cast, pushed along the line from the
// contact point to its own centre. When no further piece is found, a pocket is tried and then the
// rim, and that closes the chain.
ShotTrace traceShot(Vec3 from, Vec3 dir, const TraceSetup& s) {
    ShotTrace t;
    traceShot(from, dir, s, t);
    return t;
}

void traceShot(Vec3 from, Vec3 dir, const TraceSetup& s, ShotTrace& t) {
    t.end = ShotTrace::End::Nothing;
    t.lastName.clear();
    t.last = nullptr;
    t.legs.clear();
    t.total = 0;
    t.segments.clear();
    RaycastHit hit;
    Vec3 along{dir.x, 0, dir.z};
    // A striker that meets no piece leaves the trace as just reset: End::Nothing, no legs, no
    // segments.
    if (!Physics::sphereCast(from, s.strikerRadius, along, kTraceReach, s.pieces, false, hit) || !hit.object)
        return;
    auto centreOf = [](const RaycastHit& h) { return h.object->position(); };
    auto lineOfCentres = [](Vec3 centre, Vec3 contact) {
        // Contact (1, 0, 0) and centre (1.2, 0, 0.1) give the push (0.2, 0, 0.1). It is not of
        // unit length, so reached() normalises it before applying a distance.
        return Vec3{centre.x - contact.x, 0, centre.z - contact.z};
    };
    auto reached = [](Vec3 start, Vec3 d, float dist) {
        Vec3 u = d.normalized();
        return Vec3{start.x + u.x * dist, start.y, start.z + u.z * dist};
    };
    // Most chains are short: a fresh trace allocates once for each.
    t.segments.reserve(4);
    t.legs.reserve(4);
    t.segments.push_back({from, reached(from, along, hit.distance), ShotTrace::Leg::Striker});
    t.lastName = hit.object->name;
    t.last = hit.object;
    t.total = hit.distance;
    t.legs.push_back(hit.distance);
    Vec3 push = lineOfCentres(centreOf(hit), hit.point);
    Vec3 origin = centreOf(hit);

    for (int cast = 1; cast <= kMaxChainCasts; ++cast) {
        if (Physics::sphereCast(origin, s.pieceRadius, push, kTraceReach, s.pieces, false, hit) &&
            hit.object) {
            // The segment needs the old origin and push, so it is stored before both are replaced
            // from the new hit.
            t.segments.push_back({origin, reached(origin, push, hit.distance), ShotTrace::Leg::Piece});
            push = lineOfCentres(centreOf(hit), hit.point);
            origin = centreOf(hit);
            t.legs.push_back(hit.distance);
            t.total += hit.distance;
            t.lastName = hit.object->name;
            t.last = hit.object;
            // A hit on the last allowed cast ends the loop here, with no pocket or rim cast after
            // it.
            if (cast == kMaxChainCasts) t.end = ShotTrace::End::Chain;
            continue;
        }
        // A pocket wins even if the rim is nearer. The closing leg goes into legs but not into
        // total: legs 3, 2 and then 4 into a pocket give a total of 5.
        if (Physics::sphereCast(origin, s.pieceRadius, push, kTraceReach, s.pockets, true, hit)) {
            t.end = ShotTrace::End::Pocket;
            t.segments.push_back({origin, reached(origin, push, hit.distance), ShotTrace::Leg::Pocket});
            t.legs.push_back(hit.distance);
        } else if (Physics::sphereCast(origin, s.pieceRadius, push, kTraceReach, s.rim, false, hit)) {
            t.end = ShotTrace::End::Rim;
            t.segments.push_back({origin, reached(origin, push, hit.distance), ShotTrace::Leg::Rim});
            t.legs.push_back(hit.distance);
        }
        break;
    }
}

}  // namespace irorov
