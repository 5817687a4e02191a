// SPDX-License-Identifier: MIT
#include <algorithm>

#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

// Solid contacts only; triggers are tracked by updateTriggers. A body captured by a hole meets
// nothing on the board.
bool BoardWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const ColliderSlot& a = colliders[indexOf(fa)];
    const ColliderSlot& b = colliders[indexOf(fb)];
    if (!a.def.enabled || !b.def.enabled || a.def.trigger || b.def.trigger) return false;
    if (!layersMeet(a.def, b.def)) return false;
    if (a.body != kNoSlot && bodies[a.body].captured) return false;
    if (b.body != kNoSlot && bodies[b.body].captured) return false;
    return true;
}

// Recorded here, delivered after the step. Box2D calls this before it solves the impact, so the
// relative velocity is the one before it.
void BoardWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const ColliderSlot& a = colliders[indexOf(fa)];
    const ColliderSlot& b = colliders[indexOf(fb)];
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 p = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
    b2Vec2 rel =
        fb->GetBody()->GetLinearVelocityFromWorldPoint(p) - fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    float vya = a.body == kNoSlot ? 0.0f : bodies[a.body].vy,
          vyb = b.body == kNoSlot ? 0.0f : bodies[b.body].vy;
    Event e;
    e.type = EventType::ContactBegin;
    e.a = colliderId(indexOf(fa));
    e.b = colliderId(indexOf(fb));
    e.bodyA = a.body == kNoSlot ? BodyId{} : bodyId(a.body);
    e.bodyB = b.body == kNoSlot ? BodyId{} : bodyId(b.body);
    e.point = Vec3(p.x, baseY(a) + a.def.center.y, p.y);
    e.normal = Vec3(wm.normal.x, 0, wm.normal.y);
    e.relativeSpeed = std::max(0.0f, -(rel.x * wm.normal.x + rel.y * wm.normal.y));
    e.relativeVelocity = Vec3(rel.x, vyb - vya, rel.y);
    events.push_back(e);
}

void BoardWorld::Impl::PreSolve(b2Contact* contact, const b2Manifold*) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    contact->SetRestitution(std::min(fa->GetRestitution(), fb->GetRestitution()));
    contact->SetRestitutionThreshold(settings.restitutionThreshold);
    // The frame behind a hole is the pocket's back wall: it takes the speed of a body whose centre
    // is over the hole, which then drops there (dropAtBackWalls) instead of bouncing out.
    if (metBackWall(fa, fb) || metBackWall(fb, fa)) contact->SetRestitution(0);
}

}  // namespace irorov::physics
