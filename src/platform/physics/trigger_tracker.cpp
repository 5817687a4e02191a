// SPDX-License-Identifier: MIT
#include <algorithm>

#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

namespace {

struct Finder : public b2QueryCallback {
    std::vector<std::uint32_t>* out = nullptr;
    bool ReportFixture(b2Fixture* fx) override {
        out->push_back(static_cast<std::uint32_t>(fx->GetUserData().pointer - 1));
        return true;
    }
};

std::uint64_t pairKey(std::uint32_t i, std::uint32_t j) {
    std::uint32_t lo = std::min(i, j), hi = std::max(i, j);
    return (std::uint64_t(lo) << 32) | hi;
}

}  // namespace

// Overlap in three dimensions: the vertical extents and the plane shapes.
bool BoardWorld::Impl::overlap3d(const ColliderSlot& a, const ColliderSlot& b) const {
    float ya = baseY(a) + a.def.center.y, yb = baseY(b) + b.def.center.y;
    float ha = a.def.height * 0.5f, hb = b.def.height * 0.5f;
    if (!(ya - ha < yb + hb && yb - hb < ya + ha)) return false;
    const b2Transform& xa = host(a)->GetTransform();
    const b2Transform& xb = host(b)->GetTransform();
    const b2Shape* sa = a.fx->GetShape();
    const b2Shape* sb = b.fx->GetShape();
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        b2Vec2 ca = b2Mul(xa, static_cast<const b2CircleShape*>(sa)->m_p);
        b2Vec2 cb = b2Mul(xb, static_cast<const b2CircleShape*>(sb)->m_p);
        float r = sa->m_radius + sb->m_radius;
        return b2DistanceSquared(ca, cb) < r * r;
    }
    return b2TestOverlap(sa, 0, sb, 0, xa, xb);
}

// The pairs overlapping now against those of the last step: a leave for each pair gone, an enter
// for each new one.
void BoardWorld::Impl::updateTriggers() {
    scratchPairs.clear();
    Finder finder;
    finder.out = &scratchFound;
    for (std::uint32_t i = 0; i < colliders.size(); ++i) {
        const ColliderSlot& t = colliders[i];
        if (!t.def.trigger || !active(t)) continue;
        scratchFound.clear();
        world->QueryAABB(&finder, t.fx->GetAABB(0));
        for (std::uint32_t j : scratchFound) {
            if (j == i) continue;
            const ColliderSlot& o = colliders[j];
            if (!active(o)) continue;
            if (!onRigidBody(t) && !onRigidBody(o)) continue;
            if (t.body == o.body) continue;
            if (!layersMeet(t.def, o.def)) continue;
            if (!overlap3d(t, o)) continue;
            scratchPairs.push_back(pairKey(i, j));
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

// Forgets the collider's overlaps without leave events (it was disabled or destroyed).
void BoardWorld::Impl::forgetPairs(std::uint32_t collider) {
    std::erase_if(overlaps, [collider](std::uint64_t k) {
        return std::uint32_t(k >> 32) == collider || std::uint32_t(k & 0xffffffffu) == collider;
    });
}

}  // namespace irorov::physics
