// SPDX-License-Identifier: MIT
// A standalone copy of a board world, for playing a shot ahead without touching the original.
#include <vector>

#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

std::unique_ptr<BoardWorld> BoardWorld::clone() const {
    const Impl& from = *impl_;
    auto out = std::make_unique<BoardWorld>(from.settings);
    Impl& to = *out->impl_;
    to.holes = from.holes;
    // The same slot tables, generations included, so that every id names the same thing in both.
    to.bodies.resize(from.bodies.size());
    for (std::size_t i = 0; i < from.bodies.size(); ++i) to.bodies[i].generation = from.bodies[i].generation;
    to.colliders.resize(from.colliders.size());
    for (std::size_t i = 0; i < from.colliders.size(); ++i)
        to.colliders[i].generation = from.colliders[i].generation;

    // Each collider made again in its own slot: the slot is handed out next.
    auto copyCollider = [&](BodyId host, b2Fixture* fx) {
        std::uint32_t ci = Impl::indexOf(fx);
        to.freeColliders.assign(1, ci);
        out->createCollider(host, from.colliders[ci].def);
    };
    auto copyFixtures = [&](BodyId host, b2Body* b) {
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* fx = b->GetFixtureList(); fx; fx = fx->GetNext()) fixtures.push_back(fx);
        // Box2D keeps the newest first: make them oldest first, as the original did.
        for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) copyCollider(host, *it);
    };

    std::vector<b2Body*> order;
    for (b2Body* b = from.world->GetBodyList(); b; b = b->GetNext())
        if (b != from.ground) order.push_back(b);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        b2Body* b = *it;
        auto index = static_cast<std::uint32_t>(b->GetUserData().pointer - 1);
        const BodySlot& s = from.bodies[index];
        BodyDef def;
        def.type = s.type;
        def.position = {b->GetPosition().x, s.y, b->GetPosition().y};
        def.angle = b->GetAngle();
        def.mass = s.mass;
        def.linearDrag = b->GetLinearDamping();
        def.angularDrag = b->GetAngularDamping();
        def.constraints = s.constraints;
        def.enabled = s.enabled;
        def.dropsAtBackWall = s.dropsAtBackWall;
        def.user = s.user;
        to.freeBodies.assign(1, index);
        BodyId id = out->createBody(def);
        BodySlot& d = to.bodies[index];
        // The vertical axis, held locks and a force not yet applied, before the colliders are
        // filtered against them.
        d.vy = s.vy;
        d.supportY = s.supportY;
        d.hole = s.hole;
        d.captured = s.captured;
        d.atBottom = s.atBottom;
        d.pendingForce = s.pendingForce;
        d.pendingForceY = s.pendingForceY;
        d.lockX = s.lockX;
        d.lockZ = s.lockZ;
        copyFixtures(id, b);
        d.b2->SetLinearVelocity(b->GetLinearVelocity());
        d.b2->SetAngularVelocity(b->GetAngularVelocity());
    }
    copyFixtures(BodyId{}, from.ground);

    to.freeBodies = from.freeBodies;
    to.freeColliders = from.freeColliders;
    to.overlaps = from.overlaps;
    for (std::size_t i = 0; i < from.colliders.size(); ++i) to.colliders[i].atStep = from.colliders[i].atStep;
    to.steps = from.steps;
    to.cacheDirty = true;
    return out;
}

}  // namespace irorov::physics
