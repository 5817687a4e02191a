// SPDX-License-Identifier: MIT
#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/core/behaviour.h"

namespace irorov {

namespace {
// The most recently constructed system, used by the static queries and by pocket holes; null once
// that system is destroyed.
PhysicsSystem* gCurrent = nullptr;

// Heading in the world's plane: radians, running opposite to the Euler y in degrees. A yaw of 90
// gives about -1.571, and physicsStep turns that back into 90.
float headingOf(const Object& o) {
    return -o.eulerDegrees().y * kDeg2Rad;
}
}  // namespace

// ---- pocket holes ----------------------------------------------------------------------------

PocketHole::~PocketHole() {
    onRemoved();
}

void PocketHole::onLiveChanged(bool live) {
    // hole_ below zero means no hole exists, so a repeated live call adds no second one. Without a
    // system it stays negative and the next live call tries again.
    if (live && hole_ < 0) {
        system_ = engine().system<PhysicsSystem>();
        if (!system_) return;
        // The position is read at this moment; switching the object off and on again reads it
        // anew.
        Vec3 p = object().position();
        hole_ = system_->world().addHole(p.x, p.z, radius_, depth_);
    } else if (!live) {
        onRemoved();
    }
}

void PocketHole::onRemoved() {
    // The system keeps no list of holes and so cannot clear their pointers when it goes. Comparing
    // with current() keeps a hole that outlives its system from calling into it. Clearing hole_
    // below makes a second call, such as the one from the destructor, do nothing.
    if (system_ && hole_ >= 0 && PhysicsSystem::current() == system_) system_->world().removeHole(hole_);
    hole_ = -1;
    system_ = nullptr;
}

// ---- the system ------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() {
    gCurrent = this;
}

// Components may outlive the system, so their back pointers and ids are cleared. A collider
// destroyed later then finds system_ null and leaves the world alone.
PhysicsSystem::~PhysicsSystem() {
    for (RigidBody* rb : bodies_) {
        rb->system_ = nullptr;
        rb->id_ = {};
    }
    for (Collider* c : colliders_) {
        c->system_ = nullptr;
        c->id_ = {};
        c->ownBody_ = {};
        c->attached_ = nullptr;
    }
    // A system constructed later may have taken over as current; it is left in place.
    if (gCurrent == this) gCurrent = nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
    return gCurrent;
}

void PhysicsSystem::setBoard(float mu, float gravity, float restitutionThreshold, float captureDepth) {
    world_.setBoardFriction(mu);
    world_.setGravity(gravity);
    world_.setRestitutionThreshold(restitutionThreshold);
    world_.setCaptureDepth(captureDepth);
}

void PhysicsSystem::registerBody(RigidBody& rb) {
    Object& o = rb.object();
    physics::BodyDef bd;
    bd.type = rb.kinematic_ ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    bd.position = o.position();
    bd.angle = headingOf(o);
    bd.mass = rb.mass_;
    bd.linearDrag = rb.drag_;
    bd.angularDrag = rb.angularDrag_;
    bd.dropsAtBackWall = rb.dropsAtBackWall_;
    bd.constraints = RigidBody::freezeBits(rb.constraints_);
    bd.user = &rb;
    // system_ and id_ must both be set before the loop over colliders below, because
    // registerCollider attaches only to a body that has them.
    rb.system_ = this;
    rb.id_ = world_.createBody(bd);
    rb.lastPosition_ = bd.position;
    rb.lastRotation_ = o.rotation();
    rb.lastAngle_ = bd.angle;
    rb.lastStamp_ = RigidBody::kUnread;
    world_.setVelocity(rb.id_, rb.velocity_);
    // Degrees per second become radians with the sign turned, as in headingOf: 180 becomes about
    // -3.142.
    world_.setAngularVelocity(rb.id_, -rb.angularVelocity_ * kDeg2Rad);
    bodies_.push_back(&rb);
    // Colliders that went live before the body move onto it.
    for (Collider* c : o.getAll<Collider>()) {
        // Colliders not yet registered are passed over; they find this body themselves when they
        // register.
        if (c->system_ == this && !c->attached_) {
            unregisterCollider(*c);
            registerCollider(*c);
        }
    }
}

void PhysicsSystem::unregisterBody(RigidBody& rb) {
    if (rb.system_ != this) return;
    // Collected first, because unregisterCollider erases from colliders_ and would upset a loop
    // over it.
    std::vector<Collider*> orphans;
    for (Collider* c : colliders_) {
        if (c->attached_ == &rb) orphans.push_back(c);
    }
    for (Collider* c : orphans) {
        // Its world collider goes with the body.
        c->id_ = {};
        unregisterCollider(*c);
    }
    if (rb.id_.valid() && world_.alive(rb.id_)) world_.destroyBody(rb.id_);
    rb.id_ = {};
    rb.system_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
    // Comes after the body's id_ and system_ are cleared; otherwise registerCollider would attach
    // to the same body again. Live colliders carry on as static ones.
    for (Collider* c : orphans)
        if (!c->object().destroyed() && c->isLive()) registerCollider(*c);
}

physics::ColliderDef PhysicsSystem::defFor(const Collider& c) const {
    physics::ColliderDef d = c.def_;
    d.material = {c.material.friction, c.material.restitution};
    // Kept to the 32 bits of a layer mask: -1 becomes 0 and 40 becomes 31.
    d.layer = std::clamp(c.object().layer, 0, 31);
    d.collideMask = physics::kAllLayers;
    // Events and queries cast this untyped pointer straight back to Collider*, so it must be
    // stored as exactly that type.
    d.user = const_cast<Collider*>(&c);
    d.enabled = true;
    return d;
}

void PhysicsSystem::registerCollider(Collider& c) {
    Object& o = c.object();
    c.system_ = this;
    c.layer_ = std::clamp(o.layer, 0, 31);
    c.applied_ = c.material;
    physics::ColliderDef d = defFor(c);
    RigidBody* rb = o.get<RigidBody>();
    // A rigid body that has not registered yet does not count: the collider gets a static body of
    // its own for now, and registerBody moves it over later.
    if (rb && rb->system_ == this && rb->id_.valid()) {
        c.attached_ = rb;
        c.id_ = world_.createCollider(rb->id_, d);
    } else {
        physics::BodyDef bd;
        bd.type = physics::BodyType::Static;
        bd.position = o.position();
        bd.angle = headingOf(o);
        c.ownBody_ = world_.createBody(bd);
        c.lastPosition_ = bd.position;
        c.lastRotation_ = o.rotation();
        c.id_ = world_.createCollider(c.ownBody_, d);
    }
    // defFor always asks for an enabled collider, so one that is not live is switched off after
    // creation, along with its hidden body.
    if (!c.isLive()) {
        world_.setEnabled(c.id_, false);
        if (c.ownBody_.valid()) world_.setEnabled(c.ownBody_, false);
    }
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void PhysicsSystem::unregisterCollider(Collider& c) {
    // Makes repeated calls harmless: onRemoved and the destructor may both arrive here.
    if (c.system_ != this) return;
    if (c.id_.valid() && world_.alive(c.id_)) world_.destroyCollider(c.id_);
    if (c.ownBody_.valid() && world_.alive(c.ownBody_)) world_.destroyBody(c.ownBody_);
    c.id_ = {};
    c.ownBody_ = {};
    c.attached_ = nullptr;
    c.system_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsSystem::syncTransforms() {
    for (RigidBody* rb : bodies_) {
        Object& o = rb->object();
        // Unmoved since it was last read or written (a man at rest): nothing to do.
        std::uint64_t stamp = o.transformStamp();
        // A disabled body is skipped before its stamp is stored, so a move made meanwhile is still
        // noticed at the first sync after it is enabled.
        if (stamp == rb->lastStamp_ || !world_.enabled(rb->id_)) continue;
        rb->lastStamp_ = stamp;
        Vec3 p = o.position();
        // Compared with the last pose exchanged, so what physicsStep wrote to the object is not
        // sent back as a move.
        if (!(p == rb->lastPosition_)) {
            world_.setPosition(rb->id_, p);
            rb->lastPosition_ = p;
        }
        Quat q = o.rotation();
        if (!(q == rb->lastRotation_)) {
            // physicsStep compares the world's angle with lastAngle_ to tell whether the body has
            // turned, so a turn made from outside must be recorded here too.
            rb->lastAngle_ = headingOf(o);
            world_.setAngle(rb->id_, rb->lastAngle_);
            rb->lastRotation_ = q;
        }
    }
    for (Collider* c : colliders_) {
        Object& o = c->object();
        if (o.layer != c->layer_ && c->id_.valid()) {
            c->layer_ = std::clamp(o.layer, 0, 31);
            world_.setLayer(c->id_, c->layer_, physics::kAllLayers);
        }
        if ((c->material.friction != c->applied_.friction ||
             c->material.restitution != c->applied_.restitution) &&
            c->id_.valid())
            c->setMaterial(c->material);
        // A collider attached to a rigid body has no hidden body and moves with the rigid one;
        // only static ones follow their object here.
        if (!c->ownBody_.valid()) continue;
        // Unmoved since it was last read (most static colliders at most steps): nothing to do.
        std::uint64_t stamp = o.transformStamp();
        if (stamp == c->lastStamp_ || !world_.enabled(c->ownBody_)) continue;
        c->lastStamp_ = stamp;
        Vec3 p = o.position();
        if (!(p == c->lastPosition_)) {
            world_.setPosition(c->ownBody_, p);
            c->lastPosition_ = p;
        }
        Quat q = o.rotation();
        if (!(q == c->lastRotation_)) {
            world_.setAngle(c->ownBody_, headingOf(o));
            c->lastRotation_ = q;
        }
    }
}

void PhysicsSystem::syncForQueries() {
    // Transforms are read at most once a frame for queries, unless a step intervenes. Without an
    // engine the frame is -2, which differs from the -1 set after a step, so the first query after
    // each step still syncs.
    long frame = Engine::hasCurrent() ? Engine::current().time().frameCount : -2;
    if (frame == querySyncFrame_) return;
    querySyncFrame_ = frame;
    syncTransforms();
}

void PhysicsSystem::physicsStep(Engine& engine, double dt) {
    world_.setStep(static_cast<float>(dt));
    // Before the step, so that objects moved since the last one take part from their new places.
    syncTransforms();
    world_.stepOnce();
    // Bodies drive their objects: position, and the heading as the Euler y (x and z kept).
    for (RigidBody* rb : bodies_) {
        Vec3 p;
        float a;
        // Kinematic bodies are driven by their objects, so their pose is not written back.
        if (rb->kinematic_ || !world_.pose(rb->id_, p, a)) continue;
        Object& o = rb->object();
        if (!(p == rb->lastPosition_)) {
            o.setPosition(p);
            // Read back instead of copying p, so that the next sync compares with exactly what the
            // object reports, even if storing the position rounded it.
            rb->lastPosition_ = o.position();
        }
        if (a != rb->lastAngle_) {
            Vec3 e = o.eulerDegrees();
            o.setEulerDegrees(Vec3(e.x, -a * kRad2Deg, e.z));
            rb->lastAngle_ = a;
            rb->lastRotation_ = o.rotation();
        }
    }
    // Forces the next query to sync again, including one made by a handler called below.
    querySyncFrame_ = -1;
    // Delivered after the poses are written, so handlers see objects where the step left them.
    for (const physics::Event& e : world_.takeEvents()) deliver(engine, e);
}

void PhysicsSystem::deliver(Engine& engine, const physics::Event& e) {
    // A handler of an earlier event may have destroyed a collider or, through setCenter, given it
    // a new id; events naming the old id are dropped.
    if (!world_.alive(e.a) || !world_.alive(e.b)) return;
    auto* ca = static_cast<Collider*>(world_.user(e.a));
    auto* cb = static_cast<Collider*>(world_.user(e.b));
    if (!ca || !cb) return;
    // Only to live behaviours of active objects, and only while both colliders still take part.
    auto send = [&](Collider& self, Collider& other, const Vec3& normal, const Vec3& relative) {
        // Checked for each side in turn, since the first side's handlers may have switched a
        // collider off.
        if (!self.isLive() || !other.isLive()) return;
        Object& o = self.object();
        if (o.destroyed()) return;
        // Goes by index and reads the size anew each time, because a handler may add or remove
        // components.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
            if (!b || !b->isLive()) continue;
            switch (e.type) {
                case physics::EventType::TriggerEnter:
                    engine.guard("trigger enter", [&] { b->onEnterTrigger(other); });
                    break;
                case physics::EventType::TriggerLeave:
                    engine.guard("trigger exit", [&] { b->onLeaveTrigger(other); });
                    break;
                case physics::EventType::ContactBegin: {
                    Collision c;
                    c.collider = &other;
                    c.other = &other.object();
                    c.body = other.attachedBody();
                    c.point = e.point;
                    c.normal = normal;
                    c.relativeVelocity = relative;
                    engine.guard("collision", [&] { b->onContactBegin(c); });
                    break;
                }
            }
        }
    };
    // Each side sees the normal pointing away from the other and its own velocity minus the other's.
    send(*ca, *cb, -e.normal, -e.relativeVelocity);
    // If A moves at 3 along x into B at rest, the event holds normal (1, 0, 0) and relative
    // velocity (-3, 0, 0). B gets these as they are; A gets (-1, 0, 0) and (3, 0, 0).
    send(*cb, *ca, e.normal, e.relativeVelocity);
}

// ---- queries ---------------------------------------------------------------------------------

namespace {
bool fill(const physics::BoardWorld& w, const std::optional<physics::Hit>& h, RaycastHit& out) {
    // A miss leaves the caller's hit as it was.
    if (!h) return false;
    out.point = h->point;
    out.normal = h->normal;
    out.distance = h->distance;
    out.collider = static_cast<Collider*>(w.user(h->collider));
    out.object = out.collider ? &out.collider->object() : nullptr;
    out.body = out.collider ? out.collider->attachedBody() : nullptr;
    // A world collider without a Collider behind it counts as no hit, although point, normal and
    // distance are filled in by then.
    return out.collider != nullptr;
}
}  // namespace

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers, RaycastHit& hit) {
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s) return false;
    // Brings in objects moved since the last sync, so the ray does not meet them at their old
    // places.
    s->syncForQueries();
    return fill(s->world(), s->world().rayCast(origin, direction, maxDistance, layerMask, hitTriggers), hit);
}

bool Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                         std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    // As with raycast, no current system means false, with the hit untouched.
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s) return false;
    s->syncForQueries();
    return fill(s->world(),
                s->world().sphereCast(origin, radius, direction, maxDistance, layerMask, hitTriggers), hit);
}

}  // namespace irorov
