// SPDX-License-Identifier: MIT
#include <algorithm>

#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

namespace {

// Box2D counts shapes up to ten epsilons apart as overlapping: the bounds are widened by more.
constexpr float kBoundsMargin = 1e-3f;

std::uint64_t pairKey(std::uint32_t i, std::uint32_t j) {
    std::uint32_t lo = std::min(i, j), hi = std::max(i, j);
    return (std::uint64_t(lo) << 32) | hi;
}

// Overlap in three dimensions, the vertical extents and the plane shapes, of two colliders as
// the views give them.
bool overlapOf(const ColliderSlot& a, const StepView& va, const ColliderSlot& b, const StepView& vb) {
    float ya = va.y, yb = vb.y;
    float ha = va.halfHeight, hb = vb.halfHeight;
    if (!(ya - ha < yb + hb && yb - hb < ya + ha)) return false;
    const b2Shape* sa = a.fx->GetShape();
    const b2Shape* sb = b.fx->GetShape();
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        b2Vec2 ca = b2Mul(va.xf, static_cast<const b2CircleShape*>(sa)->m_p);
        b2Vec2 cb = b2Mul(vb.xf, static_cast<const b2CircleShape*>(sb)->m_p);
        float r = sa->m_radius + sb->m_radius;
        return b2DistanceSquared(ca, cb) < r * r;
    }
    return b2TestOverlap(sa, 0, sb, 0, va.xf, vb.xf);
}

}  // namespace

StepView BoardWorld::Impl::viewOf(const ColliderSlot& c) const {
    StepView v;
    v.active = active(c);
    v.xf = host(c)->GetTransform();
    v.y = baseY(c) + c.def.center.y;
    v.halfHeight = c.def.height * 0.5f;
    v.layer = c.def.layer;
    v.collideMask = c.def.collideMask;
    return v;
}

bool BoardWorld::Impl::overlap3d(const ColliderSlot& a, const ColliderSlot& b) const {
    return overlapOf(a, viewOf(a), b, viewOf(b));
}

// Whether trigger tracking looks at the pair of a trigger and another collider at all.
bool BoardWorld::Impl::pairTracked(std::uint32_t trigger, std::uint32_t other) const {
    const ColliderSlot& t = colliders[trigger];
    const ColliderSlot& o = colliders[other];
    if (other == trigger || !o.def.watched) return false;
    if (!onRigidBody(t) && !onRigidBody(o)) return false;
    return t.body != o.body;
}

// The pairs overlapping now against those of the last step: a leave for each pair gone, an enter
// for each new one.
void BoardWorld::Impl::updateTriggers() {
    scratchPairs.clear();
    // The few watched colliders are looked at directly rather than through Box2D's tree: a pair
    // that overlaps has overlapping bounds (each fixture's bounds hold it where it stands now).
    // A trigger on the board itself can only meet what rides on a body that moves.
    scratchWatched.clear();
    scratchMoving.clear();
    for (std::uint32_t j = 0; j < colliders.size(); ++j) {
        const ColliderSlot& c = colliders[j];
        if (!c.def.watched || !active(c)) continue;
        Watched w{j, c.body, 1u << c.def.layer, c.def.collideMask, c.fx->GetAABB(0)};
        scratchWatched.push_back(w);
        if (onRigidBody(c)) scratchMoving.push_back(w);
    }
    for (const Watched& t : scratchWatched) {
        const ColliderSlot& ts = colliders[t.index];
        if (!ts.def.trigger) continue;
        b2AABB bounds = t.bounds;
        bounds.lowerBound -= b2Vec2(kBoundsMargin, kBoundsMargin);
        bounds.upperBound += b2Vec2(kBoundsMargin, kBoundsMargin);
        for (const Watched& o : onRigidBody(ts) ? scratchWatched : scratchMoving) {
            if (!b2TestOverlap(bounds, o.bounds)) continue;
            // As pairTracked() and layersMeet() have it.
            if (o.index == t.index || o.body == t.body) continue;
            if (!(t.collideMask & o.layerBit) || !(o.collideMask & t.layerBit)) continue;
            if (!overlap3d(ts, colliders[o.index])) continue;
            scratchPairs.push_back(pairKey(t.index, o.index));
        }
    }
    std::sort(scratchPairs.begin(), scratchPairs.end());
    scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end()), scratchPairs.end());
    auto emit = [this](EventType type, std::uint64_t key) {
        Event e;
        e.type = type;
        auto ia = std::uint32_t(key >> 32), ib = std::uint32_t(key & 0xffffffffu);
        e.a = colliderId(ia);
        e.b = colliderId(ib);
        std::uint32_t ba = colliders[ia].body, bb = colliders[ib].body;
        e.bodyA = ba == kNoSlot ? BodyId{} : bodyId(ba);
        e.bodyB = bb == kNoSlot ? BodyId{} : bodyId(bb);
        events.push_back(e);
    };
    // Leaves first, so that a body moving from one volume to the next leaves before it enters.
    {
        std::size_t i = 0, j = 0;
        while (i < overlaps.size()) {
            if (j < scratchPairs.size() && scratchPairs[j] < overlaps[i]) {
                ++j;
            } else if (j < scratchPairs.size() && scratchPairs[j] == overlaps[i]) {
                ++i, ++j;
            } else {
                emit(EventType::TriggerLeave, overlaps[i++]);
            }
        }
    }
    {
        std::size_t i = 0, j = 0;
        while (j < scratchPairs.size()) {
            if (i < overlaps.size() && overlaps[i] < scratchPairs[j]) {
                ++i;
            } else if (i < overlaps.size() && overlaps[i] == scratchPairs[j]) {
                ++i, ++j;
            } else {
                emit(EventType::TriggerEnter, scratchPairs[j++]);
            }
        }
    }
    overlaps.swap(scratchPairs);
}

// What tracking read of every collider at the end of this step.
void BoardWorld::Impl::recordStepView() {
    for (ColliderSlot& c : colliders)
        if (c.alive) c.atStep = viewOf(c);
}

// The overlaps of a trigger watched again, from the colliders as the last step left them.
void BoardWorld::Impl::watchAgain(std::uint32_t trigger) {
    const ColliderSlot& t = colliders[trigger];
    const StepView& vt = t.atStep;
    if (!t.def.trigger || !vt.active) return;
    std::size_t before = overlaps.size();
    for (std::uint32_t j = 0; j < colliders.size(); ++j) {
        const ColliderSlot& o = colliders[j];
        const StepView& vo = o.atStep;
        if (!o.alive || !vo.active || !pairTracked(trigger, j)) continue;
        bool meet = (vt.collideMask & (1u << vo.layer)) && (vo.collideMask & (1u << vt.layer));
        if (meet && overlapOf(t, vt, o, vo)) overlaps.push_back(pairKey(trigger, j));
    }
    if (overlaps.size() == before) return;
    std::sort(overlaps.begin(), overlaps.end());
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());
}

// Forgets the collider's overlaps without leave events (it was disabled or destroyed).
void BoardWorld::Impl::forgetPairs(std::uint32_t collider) {
    std::erase_if(overlaps, [collider](std::uint64_t k) {
        return std::uint32_t(k >> 32) == collider || std::uint32_t(k & 0xffffffffu) == collider;
    });
}

}  // namespace irorov::physics
