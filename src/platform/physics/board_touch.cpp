// SPDX-License-Identifier: MIT
// First touches between discs within a step. Box2D meets two discs only where they already overlap
// at the start of a solver run, so a fast disc passes through the thin edge of another between
// two runs (and its own continuous collision stops 3 x linearSlop short of a graze). Instead the
// step is cut: from the velocities each disc moves at over a run, the earliest first touch of two
// discs is found, the run ends just past it, and the solver resolves the impact in the next run,
// short enough that the discs it sets moving meet nothing before the run after it sees them.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

namespace {

// How deep two discs overlap at the end of the run that meets them: a hair, so that the contact's
// normal is the one of their first touch.
constexpr double kTouchDepth = 2e-4;  // world units
// The shortest run that resolves an impact, seconds: in a crowd of men a hair apart (the break)
// the impacts of the next 0.3 ms are then resolved together, as the solver meets them.
constexpr double kShortestResolve = 3e-4;
// Sweeps are widened by this much, far more than the rounding of the sums that test a pair.
constexpr float kSweepMargin = 1e-3f;  // world units

}  // namespace

// What a body moves at over a solver run of h seconds: the first half of its board friction and
// Box2D's drag, as the run applies them before it moves the body.
b2Vec2 BoardWorld::Impl::runVelocity(const BodySlot& s, float h) const {
    b2Vec2 v = s.b2->GetLinearVelocity();
    if (!dynamic(s)) return v;
    bool fx = (s.constraints & freeze::kPosX) != 0, fz = (s.constraints & freeze::kPosZ) != 0;
    if (fx != fz) {
        if (fx) v.x = 0;
        if (fz) v.y = 0;
    }
    if (supported(s)) {
        float speed = v.Length(), dv = settings.boardFriction * settings.gravity * h * 0.5f;
        v = speed <= dv ? b2Vec2(0, 0) : ((speed - dv) / speed) * v;
    }
    return (1.0f / (1.0f + h * s.b2->GetLinearDamping())) * v;
}

// The solid discs on moving bodies, as a run of h seconds would move them.
void BoardWorld::Impl::gatherDiscs(float h) {
    discs.clear();
    for (std::uint32_t i = 0; i < bodies.size(); ++i) {
        const BodySlot& s = bodies[i];
        if (!s.alive || !s.enabled || s.captured || s.b2->GetType() == b2_staticBody) continue;
        for (std::uint32_t ci : s.colliders) {
            const ColliderSlot& c = colliders[ci];
            if (c.def.kind != ShapeKind::Cylinder || c.def.trigger || !active(c)) continue;
            const b2CircleShape* circle = static_cast<const b2CircleShape*>(c.fx->GetShape());
            discs.push_back({i, ci, b2Mul(s.b2->GetTransform(), circle->m_p), runVelocity(s, h),
                             circle->m_radius, dynamic(s), 0});
        }
    }
}

// The end of a run of at most `within` seconds: just past the first touch of two discs that are
// apart, if one comes sooner. Two discs that overlap and close are the solver's, which changes
// their velocities in the run; until they are seen at their new speed the run stays short enough
// that neither can reach a third disc at any speed the impulse may give it.
float BoardWorld::Impl::runEnd(float within) {
    double best = within;
    for (Disc& d : discs) d.kick = 0;
    bool kicked = false;
    const float w = within;
    const std::size_t n = discs.size();
    // Only pairs whose sweeps over the run overlap along x can touch or overlap in it: they are
    // found by sorting the sweeps, and visited in the order of the loop over all pairs (the
    // impulses add up in that order).
    const bool pruned = n <= kMostSweptDiscs;
    if (pruned) {
        for (std::size_t i = 0; i < n; ++i) {
            const Disc& d = discs[i];
            float x0 = d.p.x, x1 = d.p.x + d.v.x * w;
            sweeps[i] = {std::min(x0, x1) - d.r - kSweepMargin, std::max(x0, x1) + d.r + kSweepMargin};
            meets[i] = 0;
        }
        // From the last run's order, nearly sorted already: the discs move little in a run. Any
        // order sorted by lo finds the same pairs.
        if (orderSize != n) {
            for (std::size_t i = 0; i < n; ++i) order[i] = std::uint8_t(i);
            orderSize = n;
        }
        for (std::size_t k = 1; k < n; ++k)
            for (std::size_t m = k; m > 0 && sweeps[order[m - 1]].lo > sweeps[order[m]].lo; --m)
                std::swap(order[m - 1], order[m]);
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t a = order[k];
            for (std::size_t m = k + 1; m < n && sweeps[order[m]].lo <= sweeps[a].hi; ++m) {
                const std::uint8_t b = order[m];
                if (a < b)
                    meets[a] |= std::uint64_t(1) << b;
                else
                    meets[b] |= std::uint64_t(1) << a;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        Disc& a = discs[i];
        std::uint64_t rest = pruned ? meets[i] : 0;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (pruned) {
                if (rest == 0) break;
                j = std::size_t(std::countr_zero(rest));
                rest &= rest - 1;
            }
            Disc& b = discs[j];
            // Cheap rejections first, in single precision: apart or not closing within the run.
            float fx = b.p.x - a.p.x, fz = b.p.y - a.p.y, gx = b.v.x - a.v.x, gz = b.v.y - a.v.y;
            float fb = fx * gx + fz * gz;
            if (fb >= 0 || !(a.moves || b.moves)) continue;
            float fr = a.r + b.r, fc = fx * fx + fz * fz - fr * fr;
            if (fc > 0 && fc + w * (2 * fb + w * (gx * gx + gz * gz)) > 1e-4f &&
                -fb > w * (gx * gx + gz * gz))
                continue;  // still apart at the run's end, and closest only after it
            if (a.body == b.body || !layersMeet(colliders[a.collider].def, colliders[b.collider].def))
                continue;
            double dx = fx, dz = fz, wx = gx, wz = gz;
            double r = fr;
            double c = dx * dx + dz * dz - r * r;
            double bb = dx * wx + dz * wz;  // half the linear coefficient
            if (c <= 0) {
                // Closing on contact: an impulse of up to twice the closing speed for each.
                double closing = -bb / std::max(std::sqrt(dx * dx + dz * dz), 1e-9);
                a.kick += float(2 * closing);
                b.kick += float(2 * closing);
                kicked = true;
                continue;
            }
            double aa = wx * wx + wz * wz;
            double disc = bb * bb - aa * c;
            if (disc <= 0) continue;
            double touch = (-bb - std::sqrt(disc)) / aa;
            if (touch >= best) continue;
            // Past the touch by kTouchDepth along the normal, but no later than the discs' closest
            // approach: a graze overlaps less than that, and only for a moment.
            double nx = dx + touch * wx, nz = dz + touch * wz;
            double closing = -(nx * wx + nz * wz) / r;
            best = std::min(best, std::min(touch + kTouchDepth / closing, -bb / aa));
        }
    }
    if (!kicked) return float(best);
    speeds.resize(n);
    for (std::size_t i = 0; i < n; ++i) speeds[i] = discs[i].v.Length();
    for (std::size_t i = 0; i < n; ++i) {
        const Disc& a = discs[i];
        if (a.kick == 0) continue;
        for (std::size_t j = 0; j < n; ++j) {
            const Disc& b = discs[j];
            if (i == j || a.body == b.body || (b.kick != 0 && j < i)) continue;
            if (!layersMeet(colliders[a.collider].def, colliders[b.collider].def)) continue;
            double d2 = double(b.p.x - a.p.x) * (b.p.x - a.p.x) + double(b.p.y - a.p.y) * (b.p.y - a.p.y);
            double r = double(a.r) + b.r;
            double reach = double(speeds[i]) + a.kick + speeds[j] + b.kick;
            // Farther than the run lets them come: gap / reach could not lower best (the square
            // is compared with room to spare for its rounding).
            double within = r + best * reach;
            if (d2 > within * within * (1 + 1e-9)) continue;
            double gap = std::sqrt(d2) - r;
            if (gap <= 0) continue;
            best = std::min(best, gap / reach);
        }
    }
    return float(std::max(best, double(kShortestResolve)));
}

}  // namespace irorov::physics
