// SPDX-License-Identifier: MIT
#include "platform/physics/board_world.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/log.h"
#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

// Fields that are not set here keep ColliderDef's defaults, so the disc sits at the default centre
// and on the default layer until the caller changes them.
ColliderDef ColliderDef::cylinder(float radius, float height) {
    ColliderDef d;
    d.kind = ShapeKind::Cylinder;
    d.radius = radius;
    d.height = height;
    return d;
}

ColliderDef ColliderDef::box(Vec3 halfExtents, float angle) {
    ColliderDef d;
    d.kind = ShapeKind::Box;
    d.halfExtents = halfExtents;
    d.angle = angle;
    // The collider's height is the full one, so half extents of 0.25 up give 0.5. createCollider
    // derives it again for a box, which keeps the two in agreement in a definition filled in by
    // hand.
    d.height = 2 * halfExtents.y;
    return d;
}

// Both ends are relative to the definition's centre, which createCollider adds to them.
ColliderDef ColliderDef::segment(Vec2 a, Vec2 b, float height) {
    ColliderDef d;
    d.kind = ShapeKind::Segment;
    d.a = a;
    d.b = b;
    d.height = height;
    return d;
}

BoardWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
    // No gravity in the solver's plane, which is the board seen from above: its y is the world's
    // z. settings.gravity acts through board friction and the fall into holes instead.
    world = std::make_unique<b2World>(b2Vec2(0, 0));
    // Resting bodies sleep, so that the solver skips them. Board friction stops a body dead well
    // within the half second Box2D waits, so only bodies already at rest fall asleep, and a touch,
    // a velocity or a change of type wakes them.
    world->SetAllowSleeping(true);
    // Against the frame only: discs meet discs through board_touch.cpp.
    world->SetContinuousPhysics(true);
    // A step's solver runs differ in length: impulses carried from one into the next would be
    // scaled by their ratio. No piece here rests on another, so nothing needs them.
    world->SetWarmStarting(false);
    // The world keeps plain pointers to this object as listener and filter, so an Impl must stay
    // at its address for as long as the world lives.
    world->SetContactListener(this);
    world->SetContactFilter(this);
    // The host of colliders that belong to no body. It stays at the origin, so their centres are
    // world coordinates.
    b2BodyDef gd;
    gd.type = b2_staticBody;
    ground = world->CreateBody(&gd);
}

// ---------------------------------------------------------------------------------------------
// Id tables

// A programmer error that stays caught in release: the assert hook reports it (and aborts unless
// a handler is set), and the call never goes on to touch a dead slot.
[[noreturn]] void BoardWorld::Impl::badId(const char* what) {
    // A handler that returns brings control to the throw, which keeps the promise of noreturn.
    IROROV_ASSERT(false, what);
    throw std::logic_error(what);
}

// A collider on the ground has no body slot, and bodyOf answers for it with a default id.
BodyId BoardWorld::Impl::bodyId(std::uint32_t index) const {
    if (index == kNoSlot) return BodyId{};
    return BodyId{index, bodies[index].generation};
}
ColliderId BoardWorld::Impl::colliderId(std::uint32_t index) const {
    return ColliderId{index, colliders[index].generation};
}

// A destroyed slot is taken again by the next body or collider under a new generation, so that
// its old ids stay dead.
std::uint32_t BoardWorld::Impl::takeBodySlot() {
    if (freeBodies.empty()) {
        bodies.emplace_back();
        return static_cast<std::uint32_t>(bodies.size() - 1);
    }
    std::uint32_t i = freeBodies.back();
    freeBodies.pop_back();
    return i;
}
std::uint32_t BoardWorld::Impl::takeColliderSlot() {
    if (freeColliders.empty()) {
        colliders.emplace_back();
        return static_cast<std::uint32_t>(colliders.size() - 1);
    }
    std::uint32_t i = freeColliders.back();
    freeColliders.pop_back();
    return i;
}
// The fixture itself is the caller's to destroy. Raising the generation is what kills the old ids:
// an id of slot 3, generation 7, no longer matches once the slot is at 8.
void BoardWorld::Impl::releaseCollider(std::uint32_t index) {
    ColliderSlot& c = colliders[index];
    forgetPairs(index);
    c.fx = nullptr;
    c.alive = false;
    c.body = kNoSlot;
    ++c.generation;
    freeColliders.push_back(index);
}

// ---------------------------------------------------------------------------------------------
// Public surface

BoardWorld::BoardWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
// Defined here, where Impl is a complete type, as the deletion by unique_ptr requires.
BoardWorld::~BoardWorld() = default;

const WorldSettings& BoardWorld::settings() const {
    return impl_->settings;
}
// What only the settings, the user data or a material change is not in the resting board's
// snapshot (see step()); every other change marks the world changed.
void BoardWorld::setBoardFriction(float mu) {
    impl_->settings.boardFriction = mu;
}
// A positive value pulls down, since verticalStep subtracts it: with 10 and a run of 0.02 s, a
// fall from rest reaches a speed of -0.2. It scales board friction as well.
void BoardWorld::setGravity(float g) {
    impl_->settings.gravity = g;
}

void BoardWorld::setStep(float seconds) {
    // Zero and negative lengths are ignored and the former step stays.
    if (seconds > 0) impl_->settings.step = seconds;
}
void BoardWorld::setRestitutionThreshold(float speed) {
    // Kept in the settings for fixtures made later; the loop below brings the existing ones into
    // line.
    impl_->settings.restitutionThreshold = speed;
    for (auto& c : impl_->colliders)
        if (c.alive) c.fx->SetRestitutionThreshold(speed);
}
// The fall below the board at which verticalStep captures a body. A hole shallower than this still
// captures, at its bottom.
void BoardWorld::setCaptureDepth(float depth) {
    impl_->settings.captureDepth = depth;
}

// The returned index stays good until clearHoles, because removeHole marks a hole dead without
// moving the others. Where holes overlap, holeAt picks the one added first.
int BoardWorld::addHole(float x, float z, float radius, float depth) {
    impl_->changed = true;
    impl_->holes.push_back(Hole{x, z, radius, depth});
    return static_cast<int>(impl_->holes.size() - 1);
}
void BoardWorld::removeHole(int hole) {
    impl_->changed = true;
    auto& w = *impl_;
    if (hole < 0 || std::size_t(hole) >= w.holes.size()) return;
    // Marked and not erased: bodies and callers refer to holes by position in this list.
    w.holes[std::size_t(hole)].alive = false;
    for (auto& s : w.bodies) {
        if (s.alive && s.hole == hole) {
            // Back to the height it had on entering the hole. leaveHole resets the fall and the
            // capture but does not touch the height.
            s.y = s.supportY;
            w.leaveHole(s);
        }
    }
}
void BoardWorld::clearHoles() {
    impl_->changed = true;
    impl_->holes.clear();
    // A hole index left in a body would point past the emptied list when verticalStep next reads
    // it. The height is left as it is here, unlike in removeHole.
    for (auto& s : impl_->bodies) {
        if (s.alive && s.hole >= 0) impl_->leaveHole(s);
    }
}

BodyId BoardWorld::createBody(const BodyDef& def) {
    impl_->changed = true;
    auto& w = *impl_;
    std::uint32_t index = w.takeBodySlot();
    BodySlot& s = w.bodies[index];
    // The generation has to outlive the reset of the slot. Starting again from the default would
    // let ids of an earlier body match the new one.
    std::uint32_t generation = s.generation;
    s = BodySlot{};
    s.generation = generation;
    s.alive = true;
    s.type = def.type;
    s.constraints = def.constraints;
    // The mass divides forces and impulses, so a definition without a positive one gets 1.
    s.mass = def.mass > 0 ? def.mass : 1.0f;
    s.enabled = def.enabled;
    s.dropsAtBackWall = def.dropsAtBackWall;
    s.user = def.user;
    s.y = def.position.y;
    // An axis frozen from the start is put back to these coordinates after each solver run.
    s.lockX = def.position.x;
    s.lockZ = def.position.z;
    b2BodyDef bd;
    // Reads the slot's type and constraints, which must be set by now. A dynamic body frozen along
    // both x and z starts out kinematic.
    bd.type = w.effectiveType(s);
    bd.position.Set(def.position.x, def.position.z);
    bd.angle = def.angle;
    bd.linearDamping = def.linearDrag;
    bd.angularDamping = def.angularDrag;
    bd.fixedRotation = (def.constraints & freeze::kRotY) != 0;
    bd.enabled = def.enabled;
    bd.allowSleep = true;
    // Shifted by one so that zero, Box2D's default, names no slot: slot 0 is stored as 1.
    bd.userData.pointer = index + 1;
    s.b2 = w.world->CreateBody(&bd);
    // There are no colliders yet, so the inertia comes from the fallback: a mass of 2 gives 0.5 *
    // 2 * 0.0625 = 0.0625. createCollider works it out again with the shapes.
    w.applyMass(s);
    w.cacheDirty = true;
    return w.bodyId(index);
}

void BoardWorld::destroyBody(BodyId id) {
    impl_->changed = true;
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    // The slots are released before Box2D destroys the fixtures along with the body, so contacts
    // that end inside DestroyBody belong to colliders already marked dead.
    for (auto ci : s.colliders) w.releaseCollider(ci);
    s.colliders.clear();
    w.world->DestroyBody(s.b2);
    s.b2 = nullptr;
    s.alive = false;
    ++s.generation;
    w.freeBodies.push_back(id.index);
    w.cacheDirty = true;
}

// Takes stale ids without complaint: the range is tested first, then the slot, then the
// generation, which tells a reused slot from the body the id was made for.
bool BoardWorld::alive(BodyId id) const {
    const auto& b = impl_->bodies;
    return id.index < b.size() && b[id.index].alive && b[id.index].generation == id.generation;
}
void* BoardWorld::user(BodyId id) const {
    return impl_->body(id).user;
}
void BoardWorld::setUser(BodyId id, void* user) {
    impl_->body(id).user = user;
}
BodyType BoardWorld::type(BodyId id) const {
    return impl_->body(id).type;
}

void BoardWorld::setType(BodyId id, BodyType type) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    // Set before applyType, which derives Box2D's type from it. A dynamic body with both plane
    // axes frozen stays kinematic there, and one that stops being dynamic loses its speed.
    s.type = type;
    impl_->applyType(s);
    impl_->cacheDirty = true;
}

float BoardWorld::mass(BodyId id) const {
    return impl_->body(id).mass;
}
void BoardWorld::setMass(BodyId id, float mass) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    // A mass that is not positive is ignored. On a body that is not dynamic, applyMass does
    // nothing, but the value is kept and takes effect when applyType makes the body dynamic.
    s.mass = mass > 0 ? mass : s.mass;
    impl_->applyMass(s);
}

void BoardWorld::setDrag(BodyId id, float linear, float angular) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    s.b2->SetLinearDamping(linear);
    s.b2->SetAngularDamping(angular);
}
float BoardWorld::linearDrag(BodyId id) const {
    return impl_->body(id).b2->GetLinearDamping();
}
float BoardWorld::angularDrag(BodyId id) const {
    return impl_->body(id).b2->GetAngularDamping();
}
bool BoardWorld::dropsAtBackWall(BodyId id) const {
    return impl_->body(id).dropsAtBackWall;
}
void BoardWorld::setDropsAtBackWall(BodyId id, bool drops) {
    impl_->changed = true;
    impl_->body(id).dropsAtBackWall = drops;
}
std::uint8_t BoardWorld::constraints(BodyId id) const {
    return impl_->body(id).constraints;
}

void BoardWorld::setConstraints(BodyId id, std::uint8_t flags) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    // The same flags again leave the lock coordinates alone, so a held axis is not moved to a new
    // place.
    if (s.constraints == flags) return;
    s.constraints = flags;
    // A newly frozen axis is held where the body is now, not where it was created.
    b2Vec2 p = s.b2->GetPosition();
    s.lockX = p.x;
    s.lockZ = p.y;
    if (flags & freeze::kPosY) s.vy = 0;
    // Freezing or freeing both plane axes changes Box2D's type, and kRotY its fixed rotation. Both
    // make Box2D compute the mass from the fixtures again, which is why applyType ends by setting
    // ours.
    impl_->applyType(s);
    s.b2->SetAwake(true);
}

bool BoardWorld::enabled(BodyId id) const {
    return impl_->body(id).enabled;
}
void BoardWorld::setEnabled(BodyId id, bool enabled) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    s.b2->SetEnabled(enabled);
    if (!enabled)
        for (auto ci : s.colliders) impl_->forgetPairs(ci);
    impl_->cacheDirty = true;
}

Vec3 BoardWorld::position(BodyId id) const {
    const BodySlot& s = impl_->body(id);
    b2Vec2 p = s.b2->GetPosition();
    // The plane's y is the world's z; the height is the slot's own, since Box2D knows nothing of
    // it.
    return {p.x, s.y, p.y};
}

// Moves the body without touching its speed in the plane. A hole at the new place is not entered
// here: the next verticalStep does that and takes the height given here as the board's level.
void BoardWorld::setPosition(BodyId id, Vec3 position) {
    impl_->changed = true;
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    b2Vec2 p(position.x, position.z);
    s.b2->SetTransform(p, s.b2->GetAngle());
    s.b2->SetAwake(true);  // a sleeping body would not meet what it was put onto
    // The locks move along, or a frozen axis would pull the body back after the next solver run.
    s.lockX = p.x;
    s.lockZ = p.y;
    int hole = w.holes.empty() ? -1 : w.holeAt(p);
    if (s.hole >= 0 && hole == s.hole) {
        // Still inside the same hole: the fall goes on from the new height.
        s.y = position.y;
        // Above the bottom again, so it falls again: with supportY 1 and depth 0.5 the bottom is
        // 0.5, and a height of 0.7 clears the flag.
        if (s.atBottom && s.y > s.supportY - w.holes[std::size_t(hole)].depth) s.atBottom = false;
    } else {
        // Before the new height is set, and while the old hole is still noted: a captured body
        // must be filtered again as one on the board.
        if (s.hole >= 0) w.leaveHole(s);
        s.y = position.y;
        s.vy = 0;
    }
    w.cacheDirty = true;
}

float BoardWorld::angle(BodyId id) const {
    return impl_->body(id).b2->GetAngle();
}
bool BoardWorld::pose(BodyId id, Vec3& position, float& radians) const {
    const BodySlot& s = impl_->body(id);
    // A disabled body leaves both outputs as they were.
    if (!s.enabled) return false;
    b2Vec2 p = s.b2->GetPosition();
    position = {p.x, s.y, p.y};
    radians = s.b2->GetAngle();
    return true;
}
void BoardWorld::setAngle(BodyId id, float radians) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    s.b2->SetTransform(s.b2->GetPosition(), radians);
    impl_->cacheDirty = true;
}

Vec3 BoardWorld::velocity(BodyId id) const {
    const BodySlot& s = impl_->body(id);
    b2Vec2 v = s.b2->GetLinearVelocity();
    return {v.x, s.vy, v.y};
}

void BoardWorld::setVelocity(BodyId id, Vec3 velocity) {
    impl_->changed = true;
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    if (w.dynamic(s)) {
        s.b2->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
        // Takes the speed along a single frozen axis out again at once, so velocity() does not
        // report it.
        w.holdSingleAxes(s, false);
    }
    // Outside a hole the board carries the body, and a vertical speed is dropped.
    if (s.hole >= 0 && w.yFree(s)) {
        s.vy = velocity.y;
        // verticalStep does not move a body that lies at the bottom, so an upward speed has to
        // lift the flag to have an effect.
        if (s.vy > 0) s.atBottom = false;
    }
}

float BoardWorld::angularVelocity(BodyId id) const {
    return impl_->body(id).b2->GetAngularVelocity();
}
void BoardWorld::setAngularVelocity(BodyId id, float radiansPerSecond) {
    impl_->changed = true;
    BodySlot& s = impl_->body(id);
    if (impl_->dynamic(s)) s.b2->SetAngularVelocity(radiansPerSecond);
}

void BoardWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
    impl_->changed = true;
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    if (!w.dynamic(s) || !s.enabled) return;
    // Forces add up until step() turns them into speed once, for the whole step and not for each
    // solver run: a force of 4 on a mass of 2 over 0.02 s adds 0.04.
    if (mode == ForceMode::Force) {
        s.pendingForce += b2Vec2(force.x, force.z);
        s.pendingForceY += force.y;
        return;
    }
    // Applied at once and independent of the step's length: 4 on a mass of 2 adds 2.
    s.b2->SetLinearVelocity(s.b2->GetLinearVelocity() + (1.0f / s.mass) * b2Vec2(force.x, force.z));
    w.holdSingleAxes(s, false);
    if (s.hole >= 0 && !s.atBottom && w.yFree(s)) s.vy += force.y / s.mass;
}

// True from the entry to the bottom, so a body can be falling and captured at the same time.
bool BoardWorld::falling(BodyId id) const {
    const BodySlot& s = impl_->body(id);
    return s.hole >= 0 && !s.atBottom;
}
bool BoardWorld::inHole(BodyId id) const {
    return impl_->body(id).captured;
}

ColliderId BoardWorld::createCollider(BodyId bodyId, const ColliderDef& def) {
    impl_->changed = true;
    auto& w = *impl_;
    IROROV_ASSERT(def.layer >= 0 && def.layer < 32, "layer out of range");
    b2Body* hostBody = w.ground;
    if (bodyId.valid()) hostBody = w.body(bodyId).b2;
    std::uint32_t index = w.takeColliderSlot();
    ColliderSlot& c = w.colliders[index];
    std::uint32_t generation = c.generation;
    c = ColliderSlot{};
    c.generation = generation;
    c.alive = true;
    c.body = bodyId.valid() ? bodyId.index : kNoSlot;
    c.def = def;
    // Where the assert's handler lets the call go on, the layer still fits the 32 bits of a mask:
    // 40 becomes 31.
    c.def.layer = std::clamp(def.layer, 0, 31);
    if (def.kind == ShapeKind::Box) c.def.height = 2 * def.halfExtents.y;

    b2CircleShape circle;
    b2PolygonShape poly;
    b2EdgeShape edge;
    b2FixtureDef fd;
    // Only x and z reach Box2D; the vertical centre and height stay in the slot's definition.
    b2Vec2 off(def.center.x, def.center.z);
    switch (def.kind) {
        case ShapeKind::Cylinder:
            circle.m_p = off;
            circle.m_radius = def.radius;
            fd.shape = &circle;
            break;
        case ShapeKind::Box:
            poly.SetAsBox(def.halfExtents.x, def.halfExtents.z, off, def.angle);
            fd.shape = &poly;
            break;
        case ShapeKind::Segment:
            // Two-sided, so a body is stopped from either side of the line.
            edge.SetTwoSided(off + b2Vec2(def.a.x, def.a.y), off + b2Vec2(def.b.x, def.b.y));
            fd.shape = &edge;
            break;
    }
    fd.friction = def.material.friction;
    fd.restitution = def.material.restitution;
    fd.restitutionThreshold = w.settings.restitutionThreshold;
    // With density 1 a fixture's mass is its area, which applyMass uses to weigh the shapes'
    // inertia before scaling it to the body's own mass.
    fd.density = 1;
    fd.isSensor = def.trigger;
    fd.userData.pointer = index + 1;
    // The slot must be filled in before Box2D asks the filter about the fixture.
    c.fx = hostBody->CreateFixture(&fd);
    if (bodyId.valid()) {
        BodySlot& s = w.body(bodyId);
        s.colliders.push_back(index);
        // CreateFixture has just made Box2D recompute the mass from the areas; this puts the
        // body's own back.
        w.applyMass(s);
    }
    w.cacheDirty = true;
    return w.colliderId(index);
}

ColliderId BoardWorld::createStaticCollider(const ColliderDef& def) {
    impl_->changed = true;
    return createCollider(BodyId{}, def);
}

void BoardWorld::destroyCollider(ColliderId id) {
    impl_->changed = true;
    auto& w = *impl_;
    ColliderSlot& c = w.col(id);
    // The fixture goes first, so contacts that end here still find a live slot, and c.fx is still
    // set.
    w.host(c)->DestroyFixture(c.fx);
    // Read before the release, which clears it.
    std::uint32_t body = c.body;
    w.releaseCollider(id.index);
    if (body != kNoSlot) {
        BodySlot& s = w.bodies[body];
        std::erase(s.colliders, id.index);
        // The inertia follows the remaining shapes, and the mass Box2D recomputed on losing the
        // fixture is replaced by the body's own.
        w.applyMass(s);
    }
    w.cacheDirty = true;
}

bool BoardWorld::alive(ColliderId id) const {
    const auto& c = impl_->colliders;
    return id.index < c.size() && c[id.index].alive && c[id.index].generation == id.generation;
}
BodyId BoardWorld::bodyOf(ColliderId id) const {
    return impl_->bodyId(impl_->col(id).body);
}
void* BoardWorld::user(ColliderId id) const {
    return impl_->col(id).def.user;
}
void BoardWorld::setUser(ColliderId id, void* user) {
    impl_->col(id).def.user = user;
}
// Refers to the slot itself, so later changes to the collider show through it.
const ColliderDef& BoardWorld::def(ColliderId id) const {
    return impl_->col(id).def;
}
bool BoardWorld::isTrigger(ColliderId id) const {
    return impl_->col(id).def.trigger;
}

void BoardWorld::setTrigger(ColliderId id, bool trigger) {
    impl_->changed = true;
    ColliderSlot& c = impl_->col(id);
    if (c.def.trigger == trigger) return;
    c.def.trigger = trigger;
    c.fx->SetSensor(trigger);
    // Makes Box2D ask the contact filter again about pairs it already holds.
    c.fx->Refilter();
    // Box2D does not update contacts whose bodies are all asleep, so the change would go unnoticed
    // on a resting board.
    impl_->host(c)->SetAwake(true);
    impl_->cacheDirty = true;
}

bool BoardWorld::enabled(ColliderId id) const {
    return impl_->col(id).def.enabled;
}
void BoardWorld::setEnabled(ColliderId id, bool enabled) {
    impl_->changed = true;
    ColliderSlot& c = impl_->col(id);
    if (c.def.enabled == enabled) return;
    c.def.enabled = enabled;
    // The fixture stays in Box2D while disabled; the change takes effect through the filter.
    c.fx->Refilter();
    impl_->host(c)->SetAwake(true);
    if (!enabled) impl_->forgetPairs(id.index);
    impl_->cacheDirty = true;
}

void BoardWorld::setWatched(ColliderId id, bool watched) {
    impl_->changed = true;
    ColliderSlot& c = impl_->col(id);
    if (c.def.watched == watched) return;
    c.def.watched = watched;
    if (watched)
        impl_->watchAgain(id.index);
    else
        impl_->forgetPairs(id.index);
}

std::vector<ColliderId> BoardWorld::overlapping(ColliderId id) const {
    // The slot is not used: the call is here for its check of the id.
    impl_->col(id);
    std::vector<ColliderId> out;
    for (std::uint64_t k : impl_->overlaps) {
        // A pair is one key, with one index in the upper half and the other in the lower:
        // colliders 3 and 7 make 0x0000000300000007. Asked about 3 this gives 7, and the other way
        // round.
        auto lo = std::uint32_t(k >> 32), hi = std::uint32_t(k & 0xffffffffu);
        if (lo == id.index) out.push_back(impl_->colliderId(hi));
        if (hi == id.index) out.push_back(impl_->colliderId(lo));
    }
    return out;
}

void BoardWorld::setMaterial(ColliderId id, const Material& material) {
    ColliderSlot& c = impl_->col(id);
    c.def.material = material;
    // Box2D mixes friction and restitution when a contact is made, so a contact that already
    // exists keeps its old values.
    c.fx->SetFriction(material.friction);
    c.fx->SetRestitution(material.restitution);
}

void BoardWorld::setLayer(ColliderId id, int layer, std::uint32_t collideMask) {
    impl_->changed = true;
    ColliderSlot& c = impl_->col(id);
    IROROV_ASSERT(layer >= 0 && layer < 32, "layer out of range");
    c.def.layer = std::clamp(layer, 0, 31);
    c.def.collideMask = collideMask;
    c.fx->Refilter();
    impl_->host(c)->SetAwake(true);
    impl_->cacheDirty = true;
}

void BoardWorld::setVerticalExtent(ColliderId id, float centerY, float height) {
    impl_->changed = true;
    ColliderSlot& c = impl_->col(id);
    c.def.center.y = centerY;
    c.def.height = height;
    // Keeps the box's rule that its height is twice the half extent. The fixture needs no change,
    // as the plane has no vertical.
    if (c.def.kind == ShapeKind::Box) c.def.halfExtents.y = height * 0.5f;
    impl_->cacheDirty = true;
}

void BoardWorld::stepOnce() {
    impl_->step();
}
// Counts the steps skipped on a resting board too, so it follows the calls of stepOnce.
std::uint64_t BoardWorld::stepCount() const {
    return impl_->steps;
}

// Counts runs of the solver: a step cut at first touches adds several, a skipped one none.
std::uint64_t BoardWorld::solverStepCount() const {
    return impl_->solverSteps;
}

// Events gather over the steps until they are taken; the swap hands them over and leaves the list
// empty.
std::vector<Event> BoardWorld::takeEvents() {
    std::vector<Event> out;
    out.swap(impl_->events);
    return out;
}
// A view that empties nothing; its contents go with the next takeEvents.
const std::vector<Event>& BoardWorld::pendingEvents() const {
    return impl_->events;
}

}  // namespace irorov::physics

#ifndef __EMSCRIPTEN__
// Box2D times every step, and every island and contact search of it, for a profile this game
// never reads: a break step made some 150 clock reads, a third of its cost. Debian's shared
// library calls its timer through the PLT, so these definitions in the program stand in for it
// (the profile reads zero). The page links Box2D statically and keeps its own.
b2Timer::b2Timer() {}
// The timer's fields stay unset from the constructor on, so nothing here may read them.
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}
#endif
