// SPDX-License-Identifier: MIT
#include "platform/physics/casts.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace irorov::physics {

namespace {

// Finds the nearest of a list of shapes (cylinders, turned boxes and thin segments) along a ray in
// space or along a circle swept in the plane. castRay meets each shape's outline, through
// planeInterval, with its vertical extent; castCircle tests cylinders in batches and sends the
// rest through sweepCircle. Both first scale their direction to unit length, so hit parameters are
// distances, and a negative one is no hit. CastSelection::build filters the shapes and lays out
// the cylinders beforehand, so it must have run on the same list the cast gets. In the plane, a
// Vec2's y holds world z.
constexpr float kInf = std::numeric_limits<float>::infinity();

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float distanceSquared(Vec2 a, Vec2 b) {
    Vec2 c = a - b;
    return c.x * c.x + c.y * c.y;
}
Vec2 negated(Vec2 v) {
    return {-v.x, -v.y};
}
// Unit length, or left as it is when too short to tell a direction.
Vec2 normalized(Vec2 v) {
    float len = v.length();
    if (len < FLT_EPSILON) return v;
    float inv = 1.0f / len;
    return {v.x * inv, v.y * inv};
}

}  // namespace

// Solves |f + d*t| = r for the smaller root, in units of d's length. From (-5, 0) along (1, 0) at
// a unit circle round the origin: a = 1, b = -5, cc = 24, disc = 1, so t = 4. An origin inside the
// circle gives a negative root, not always -1, so callers must test the sign.
float rayCircle(Vec2 o, Vec2 d, Vec2 c, float r) {
    Vec2 f = o - c;
    float a = dot(d, d);
    float b = dot(f, d);
    float cc = dot(f, f) - r * r;
    // b >= 0 means the path leads away from the centre or is square to it, so nothing lies ahead;
    // a <= 0 would divide by zero below.
    if (b >= 0 || a <= 0) return -1;
    float disc = b * b - a * cc;
    if (disc < 0) return -1;
    return (-b - std::sqrt(disc)) / a;
}

// Gives the stretch of the whole line that lies within the shape's outline, so tIn may be
// negative. d need not be unit length: castRay passes the plane part of a 3D unit vector, which
// keeps t a distance along the 3D ray.
bool planeInterval(const CastShape& q, Vec2 o, Vec2 d, float& tIn, float& tOut, Vec2& nIn) {
    switch (q.kind) {
        case ShapeKind::Cylinder: {
            Vec2 f = o - q.c;
            float a = dot(d, d);
            float cc = dot(f, f) - q.r * q.r;
            // A ray that is all but vertical stays over one point of the plane: it is within the
            // outline for its whole length or not at all. No side is entered, so the normal stays
            // zero.
            if (a < 1e-12f) {
                if (cc > 0) return false;
                tIn = -kInf;
                tOut = kInf;
                nIn = {};
                return true;
            }
            float b = dot(f, d);
            float disc = b * b - a * cc;
            if (disc < 0) return false;
            float sq = std::sqrt(disc);
            tIn = (-b - sq) / a;
            tOut = (-b + sq) / a;
            nIn = normalized(f + d * tIn);
            return true;
        }
        case ShapeKind::Box: {
            Vec2 ex(q.cs, q.sn), ez(-q.sn, q.cs);
            Vec2 f = o - q.c;
            // Origin and direction in the box's own axes, where the turned box becomes two pairs
            // of parallel faces, one per axis.
            float lo[2] = {dot(f, ex), dot(f, ez)};
            float ld[2] = {dot(d, ex), dot(d, ez)};
            float he[2] = {q.hx, q.hz};
            tIn = -kInf;
            tOut = kInf;
            nIn = {};
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(ld[k]) < 1e-12f) {
                    if (lo[k] < -he[k] || lo[k] > he[k]) return false;
                    continue;
                }
                // Where the line crosses the two faces of this axis. With half extent 2, start -5
                // and direction 1, t1 = 3 and t2 = 7. A line running the other way meets the far
                // face first, hence the swap and the positive normal.
                float t1 = (-he[k] - lo[k]) / ld[k], t2 = (he[k] - lo[k]) / ld[k];
                float sign = -1;
                if (t1 > t2) std::swap(t1, t2), sign = 1;
                // The line is inside once it has entered both pairs of faces, so the latest entry
                // counts and its face gives the normal; the earliest exit ends the stretch.
                if (t1 > tIn) {
                    tIn = t1;
                    nIn = (k == 0 ? ex : ez) * sign;
                }
                tOut = std::min(tOut, t2);
                if (tIn > tOut) return false;
            }
            return true;
        }
        case ShapeKind::Segment: {
            Vec2 e = q.p2 - q.p1;
            float den = cross(d, e);
            // A line parallel to the segment misses it, even when it runs along it, and so does a
            // vertical ray, as the segment has no thickness.
            if (std::fabs(den) < 1e-12f) return false;
            Vec2 f = q.p1 - o;
            // Solves o + d*t = p1 + e*u. From (0, 0) along (1, 0) at the segment (2, -1) to (2,
            // 3): den = 4, t = 8/4 = 2 and u = 1/4, which is the point (2, 0).
            float t = cross(f, e) / den;
            float u = cross(f, d) / den;
            if (u < 0 || u > 1) return false;
            tIn = tOut = t;
            nIn = normalized(Vec2(-e.y, e.x));
            // Either side can be hit, so the normal is turned to face the ray.
            if (dot(nIn, d) > 0) nIn = negated(nIn);
            return true;
        }
    }
    return false;
}

// Needs d of unit length, as the cylinder case leaves out the division by |d|². Returns the
// distance the centre travels until first touch, or -1. Point and normal are set only for a hit,
// and a circle touching the shape at the start counts as overlapping.
float sweepCircle(const CastShape& q, Vec2 o, Vec2 d, float r, Vec2& point, Vec2& normal, bool& overlap) {
    overlap = false;
    switch (q.kind) {
        case ShapeKind::Cylinder: {
            Vec2 f = o - q.c;
            // Sweeping a circle at a disc is the same as casting a ray at a disc of both radii
            // together. With radii 1 and 0.5 and a start 5 away, head on, t = 5 - 1.5 = 3.5.
            float R = q.r + r;
            float cc = dot(f, f) - R * R;
            if (cc <= 0) {
                overlap = true;
                return -1;
            }
            float b = dot(f, d);
            if (b >= 0) return -1;
            float disc = b * b - cc;
            if (disc < 0) return -1;
            float t = -b - std::sqrt(disc);
            normal = (f + d * t) * (1.0f / R);
            point = q.c + normal * q.r;
            return t;
        }
        case ShapeKind::Box: {
            Vec2 ex(q.cs, q.sn), ez(-q.sn, q.cs);
            Vec2 f = o - q.c;
            Vec2 lo(dot(f, ex), dot(f, ez));
            Vec2 ld(dot(d, ex), dot(d, ez));
            // The point of the box nearest to the circle's centre; clamping finds it because the
            // axes are the box's own.
            Vec2 cl(std::clamp(lo.x, -q.hx, q.hx), std::clamp(lo.y, -q.hz, q.hz));
            if (distanceSquared(lo, cl) <= r * r) {
                overlap = true;
                return -1;
            }
            // The box grown by r on every side, with square corners. Its flat sides are exact for
            // the circle's centre; the corner squares reach too far and are sorted out below.
            float he[2] = {q.hx + r, q.hz + r};
            float lov[2] = {lo.x, lo.y}, ldv[2] = {ld.x, ld.y};
            float tIn = -kInf, tOut = kInf;
            int axis = -1;
            float sign = 0;
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(ldv[k]) < 1e-12f) {
                    if (lov[k] < -he[k] || lov[k] > he[k]) return -1;
                    continue;
                }
                float t1 = (-he[k] - lov[k]) / ldv[k], t2 = (he[k] - lov[k]) / ldv[k];
                float s = -1;
                if (t1 > t2) std::swap(t1, t2), s = 1;
                if (t1 > tIn) tIn = t1, axis = k, sign = s;
                tOut = std::min(tOut, t2);
            }
            if (tIn > tOut || tOut < 0) return -1;
            // Where the centre enters the grown box. If it starts inside without overlapping, it
            // must already be in a corner square, so the start itself picks the corner.
            Vec2 p = tIn > 0 ? lo + ld * tIn : lo;
            Vec2 ln, lp;
            float t;
            if (tIn <= 0 || (std::fabs(p.x) > q.hx && std::fabs(p.y) > q.hz)) {
                // Entering through a corner square: only the rounded corner can be met.
                Vec2 corner(p.x > 0 ? q.hx : -q.hx, p.y > 0 ? q.hz : -q.hz);
                // A path leaving the corner square towards a flat side crosses a point within r of
                // the corner, so one that misses this circle misses the box too.
                t = rayCircle(lo, ld, corner, r);
                if (t < 0) return -1;
                ln = (lo + ld * t - corner) * (1.0f / r);
                lp = corner;
            } else {
                t = tIn;
                ln = axis == 0 ? Vec2(sign, 0) : Vec2(0, sign);
                // From the centre at first touch back by r to the face itself.
                lp = p - ln * r;
            }
            normal = ex * ln.x + ez * ln.y;
            point = q.c + ex * lp.x + ez * lp.y;
            return t;
        }
        case ShapeKind::Segment: {
            Vec2 e = q.p2 - q.p1;
            float len = e.length();
            // Already touching?
            float u0 = len > 0 ? std::clamp(dot(o - q.p1, e) / (len * len), 0.0f, 1.0f) : 0.0f;
            if (distanceSquared(o, q.p1 + e * u0) <= r * r) {
                overlap = true;
                return -1;
            }
            float best = -1;
            // Keeps the earliest touch ahead of the start among the flat side and the two ends.
            auto consider = [&](float t, Vec2 n, Vec2 p) {
                if (t >= 0 && (best < 0 || t < best)) best = t, normal = n, point = p;
            };
            // A segment of no length has no direction or flat side; it is met as a single point by
            // the end circles below.
            if (len > 0) {
                Vec2 ue = e * (1.0f / len);
                Vec2 n(-ue.y, ue.x);
                float den = dot(d, n);
                if (std::fabs(den) > 1e-12f) {
                    float s = den < 0 ? 1.0f : -1.0f;  // the side the circle comes from
                    // The segment's line moved out by r towards the circle: the centre is on it
                    // when the flat side is touched. The touch counts only if it falls between the
                    // two ends.
                    Vec2 base = q.p1 + n * (s * r);
                    float t = dot(base - o, n) / den;
                    float proj = dot(o + d * t - q.p1, ue);
                    if (proj >= 0 && proj <= len) consider(t, n * s, q.p1 + ue * proj);
                }
            }
            for (Vec2 end : {q.p1, q.p2}) {
                float t = rayCircle(o, d, end, r);
                if (t >= 0) consider(t, (o + d * t - end) * (1.0f / r), end);
            }
            return best;
        }
    }
    return -1;
}

std::optional<CastHit> castRay(const std::vector<CastShape>& shapes, Vec3 origin, Vec3 direction,
                               float maxDistance, std::uint32_t layerMask, bool includeTriggers) {
    float len = direction.magnitude();
    // Written this way round so that a NaN length is turned away along with zero.
    if (!(len > 0)) return std::nullopt;
    Vec3 d = direction / len;
    Vec2 o2(origin.x, origin.z), d2(d.x, d.z);
    std::optional<CastHit> best;
    float bestT = maxDistance;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const CastShape& q = shapes[i];
        if (!(q.layerBit & layerMask) || (q.trigger && !includeTriggers)) continue;
        float yIn = -kInf, yOut = kInf;
        if (std::fabs(d.y) < 1e-12f) {
            if (origin.y < q.ymin || origin.y > q.ymax) continue;
        } else {
            // The stretch of the ray between the shape's bottom and top. From y = 5 straight down
            // at an extent of 0 to 1, the crossings are 5 and 4, swapped to 4 and 5.
            yIn = (q.ymin - origin.y) / d.y;
            yOut = (q.ymax - origin.y) / d.y;
            if (yIn > yOut) std::swap(yIn, yOut);
        }
        float pIn, pOut;
        Vec2 pn;
        if (!planeInterval(q, o2, d2, pIn, pOut, pn)) continue;
        // The ray is in the volume only while it is within both the outline and the height, hence
        // the later entry and the earlier exit.
        float tIn = std::max(yIn, pIn), tOut = std::min(yOut, pOut);
        if (tIn > tOut || tIn < 0 || tIn > bestT) continue;  // a miss, or the origin is inside
        // On a tie the shape earlier in the list stays.
        if (best && tIn == bestT) continue;
        // Whichever stretch is entered last decides the face: the bottom for a rising ray, the top
        // for a falling one, otherwise the side.
        Vec3 n = yIn >= pIn ? Vec3(0, d.y > 0 ? -1.0f : 1.0f, 0) : Vec3(pn.x, 0, pn.y);
        bestT = tIn;
        best = CastHit{i, origin + d * tIn, n, tIn};
    }
    return best;
}

void CastSelection::build(const std::vector<CastShape>& shapes, std::uint32_t layerMask,
                          bool includeTriggers) {
    cylinders.clear();
    cx.clear();
    cz.clear();
    r.clear();
    others.clear();
    // Stored indices refer to the full list, so a hit can be reported by its place there.
    for (std::uint32_t i = 0; i < shapes.size(); ++i) {
        const CastShape& q = shapes[i];
        if (!(q.layerBit & layerMask) || (q.trigger && !includeTriggers)) continue;
        if (q.kind != ShapeKind::Cylinder) {
            others.push_back(i);
            continue;
        }
        cylinders.push_back(i);
        cx.push_back(q.c.x);
        cz.push_back(q.c.y);
        r.push_back(q.r);
    }
    // Whole groups of lanes: a cylinder of radius minus infinity is never met.
    while (cx.size() % kCastLanes != 0) {
        cx.push_back(0);
        cz.push_back(0);
        // Squared, the radius turns into plus infinity, so cc is minus infinity and fails the cc >
        // 0 test. Padding therefore never sets a bit, and the shorter `cylinders` is not read past
        // its end.
        r.push_back(-std::numeric_limits<float>::infinity());
    }
}

namespace {

// The nearest hit so far: the smallest distance within reach, and on a tie the earlier shape,
// whatever order the shapes are looked at in.
struct Nearest {
    // Starts as the cast's reach, so a hit at exactly that distance still counts.
    float t;
    std::size_t shape = SIZE_MAX;
    bool takes(float d, std::size_t i) const {
        if (d < 0 || d > t) return false;
        // The index has to decide ties, as the cylinders are all looked at before the others: a
        // box at index 3 replaces a cylinder at index 5 at the same distance.
        return shape == SIZE_MAX || d < t || i < shape;
    }
};

// A batch must fit the 32 bits of `met`, and the lanes must come in fours for the SSE2 loop.
constexpr std::size_t kCylinderBatch = 4 * kCastLanes;

}  // namespace

// With a selection given, layerMask and includeTriggers are not looked at again: the selection
// must have been built with them. Without one, a temporary selection is built and the cast runs
// once more on it.
std::optional<CastHit> castCircle(const std::vector<CastShape>& shapes, Vec3 origin, float radius,
                                  Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                  bool includeTriggers, const CastSelection* among) {
    Vec2 d(direction.x, direction.z);
    float len = d.length();
    if (!(len > 0)) return std::nullopt;
    d = d * (1.0f / len);
    Vec2 o(origin.x, origin.z);
    if (!among) {
        CastSelection all;
        all.build(shapes, layerMask, includeTriggers);
        return castCircle(shapes, origin, radius, direction, maxDistance, layerMask, includeTriggers, &all);
    }
    Nearest best{maxDistance};
    Vec2 bestPoint, bestNormal;
    bool bestIsCylinder = false;

    // The cylinders a batch at a time, without branches, four at once where the processor has
    // the instructions: the sums of sweepCircle's cylinder, in the same order, so the same
    // results. A bit a cylinder met, so that only those are looked at for the nearest: most of a
    // search's casts meet no man at all.
    const std::size_t lanes = among->cx.size();
    for (std::size_t start = 0; start < lanes; start += kCylinderBatch) {
        const std::size_t n = std::min(kCylinderBatch, lanes - start);
        const float* cx = among->cx.data() + start;
        const float* cz = among->cz.data() + start;
        const float* cr = among->r.data() + start;
        float hit[kCylinderBatch];
        std::uint32_t met = 0;
#if defined(__SSE2__)
        const __m128 ox = _mm_set1_ps(o.x), oz = _mm_set1_ps(o.y), dx = _mm_set1_ps(d.x),
                     dz = _mm_set1_ps(d.y);
        const __m128 rad = _mm_set1_ps(radius), zero = _mm_setzero_ps(), sign = _mm_set1_ps(-0.0f);
        for (std::size_t k = 0; k < n; k += 4) {
            __m128 fx = _mm_sub_ps(ox, _mm_loadu_ps(cx + k)), fz = _mm_sub_ps(oz, _mm_loadu_ps(cz + k));
            __m128 b = _mm_add_ps(_mm_mul_ps(fx, dx), _mm_mul_ps(fz, dz));
            __m128 R = _mm_add_ps(_mm_loadu_ps(cr + k), rad);
            __m128 cc = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fz, fz)), _mm_mul_ps(R, R));
            __m128 disc = _mm_sub_ps(_mm_mul_ps(b, b), cc);
            // Flipping the sign bit gives -b. A negative disc is raised to zero to keep NaN out of
            // the root; the disc >= 0 test below still rejects that lane.
            __m128 t = _mm_sub_ps(_mm_xor_ps(b, sign), _mm_sqrt_ps(_mm_max_ps(disc, zero)));
            __m128 meets = _mm_and_ps(_mm_and_ps(_mm_cmplt_ps(b, zero), _mm_cmpgt_ps(cc, zero)),
                                      _mm_and_ps(_mm_cmpge_ps(disc, zero), _mm_cmpge_ps(t, zero)));
            _mm_storeu_ps(hit + k, t);
            met |= std::uint32_t(_mm_movemask_ps(meets)) << k;
        }
#else
        for (std::size_t k = 0; k < n; ++k) {
            float fx = o.x - cx[k], fz = o.y - cz[k];
            float b = fx * d.x + fz * d.y;
            float R = cr[k] + radius;
            float cc = (fx * fx + fz * fz) - R * R;
            float disc = b * b - cc;
            float t = -b - std::sqrt(disc > 0 ? disc : 0.0f);
            hit[k] = t;
            // Single & evaluates all four tests without branching: approaching, not overlapping at
            // the start, on a path that meets the disc, and with the touch ahead.
            bool meets = (b < 0) & (cc > 0) & (disc >= 0) & (t >= 0);
            met |= std::uint32_t(meets) << k;
        }
#endif
        // Each round clears the lowest set bit: 10100 in binary visits k = 2, then k = 4.
        for (; met != 0; met &= met - 1) {
            const std::size_t k = std::size_t(std::countr_zero(met));
            const std::size_t i = among->cylinders[start + k];
            if (!best.takes(hit[k], i)) continue;
            best = Nearest{hit[k], i};
            bestIsCylinder = true;
        }
    }
    for (std::uint32_t i : among->others) {
        Vec2 p, n;
        bool overlap;
        float t = sweepCircle(shapes[i], o, d, radius, p, n, overlap);
        // The -1 that sweepCircle returns for a miss or an overlap is refused here, so `overlap`
        // needs no look of its own.
        if (!best.takes(t, i)) continue;
        best = Nearest{t, i};
        bestPoint = p;
        bestNormal = n;
        bestIsCylinder = false;
    }
    if (best.shape == SIZE_MAX) return std::nullopt;
    // Cylinder batches keep only distances; point and normal are worked out once, for the winner.
    if (bestIsCylinder) {
        const CastShape& q = shapes[best.shape];
        Vec2 f = o - q.c;
        float R = q.r + radius;
        bestNormal = (f + d * best.t) * (1.0f / R);
        bestPoint = q.c + bestNormal * q.r;
    }
    // The sweep is flat, so the hit is given at the origin's height, whatever the shape's own
    // extent.
    return CastHit{best.shape, Vec3(bestPoint.x, origin.y, bestPoint.y), Vec3(bestNormal.x, 0, bestNormal.y),
                   best.t};
}

}  // namespace irorov::physics
