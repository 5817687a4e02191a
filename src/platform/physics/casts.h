// SPDX-License-Identifier: MIT
#pragma once
// The geometry of ray and circle casts against colliders in world space: no world, no Box2D,
// so that it can be checked on its own. Points in the plane are (x, z) as Vec2 (x, y).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/vec.h"
#include "platform/physics/board_world.h"

namespace irorov::physics {

// One collider's outline in world space with its vertical extent.
struct CastShape {
    std::uint32_t collider = 0;  // slot indices, turned into ids by the world
    std::uint32_t body = 0;
    std::uint32_t layerBit = 1;
    ShapeKind kind = ShapeKind::Cylinder;
    bool trigger = false;
    Vec2 c;                // centre (cylinder, box)
    float r = 0;           // cylinder radius
    float cs = 1, sn = 0;  // box axes: x axis (cs, sn), z axis (-sn, cs)
    float hx = 0, hz = 0;  // box half extents along its axes
    Vec2 p1, p2;           // segment end points
    float ymin = 0, ymax = 0;
};

// Entry of the ray o + t d (t >= 0) into a circle: the smallest t, or a negative value for a miss
// (also when the ray starts inside or moves away).
float rayCircle(Vec2 o, Vec2 d, Vec2 c, float r);

// The interval of t in which the ray o + t d lies inside the shape's plane outline, with the
// outward normal at entry. False when the ray misses it.
bool planeInterval(const CastShape& q, Vec2 o, Vec2 d, float& tIn, float& tOut, Vec2& nIn);

// First contact of a circle of radius r moving from o along the unit direction d: the distance,
// the touching point on the shape and the shape's normal there; negative for none, with `overlap`
// set when the circle already touches the shape at o.
float sweepCircle(const CastShape& q, Vec2 o, Vec2 d, float r, Vec2& point, Vec2& normal, bool& overlap);

struct CastHit {
    std::size_t shape = 0;  // index into the shapes given
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

// The first shape a 3D ray meets within maxDistance; shapes containing the origin are skipped.
// On a tie the earlier shape wins.
std::optional<CastHit> castRay(const std::vector<CastShape>& shapes, Vec3 origin, Vec3 direction,
                               float maxDistance, std::uint32_t layerMask, bool includeTriggers);

// The shapes that one layer mask (and triggers or not) lets through, in ascending order, with the
// cylinders' centres and radii side by side: a search casts at the same few masks thousands of
// times, mostly at the men.
constexpr std::size_t kCastLanes = 4;
struct CastSelection {
    std::vector<std::uint32_t> cylinders;
    std::vector<float> cx, cz, r;  // padded to whole kCastLanes
    std::vector<std::uint32_t> others;
    void build(const std::vector<CastShape>& shapes, std::uint32_t layerMask, bool includeTriggers);
};

// The first shape a circle swept in the plane meets within maxDistance (the direction's y is
// ignored, and so are vertical extents); shapes overlapping the circle at the origin are skipped.
// On a tie the earlier shape wins. `among`, when given, was built from these shapes with this
// mask and includeTriggers.
std::optional<CastHit> castCircle(const std::vector<CastShape>& shapes, Vec3 origin, float radius,
                                  Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                  bool includeTriggers, const CastSelection* among = nullptr);

}  // namespace irorov::physics
