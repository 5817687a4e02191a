// SPDX-License-Identifier: MIT
// The board-plane model around Box2D: Coulomb friction against the board, pocket holes and the
// vertical axis, per-axis locks, mass and body type, and the fixed step that ties them together.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

namespace {

// The most solver runs that look for a first touch in a step (a bound on the work of a crowded
// one; the rest of that step then runs whole), and the shortest remainder of a step run apart.
constexpr int kMostRuns = 48;
constexpr float kShortestRun = 1e-6f;

// Constant deceleration dv, never reversing the velocity.
void coulomb(b2Vec2& v, float dv) {
    float s = v.Length();
    if (s <= dv) {
        v.SetZero();
    } else {
        v *= (s - dv) / s;
    }
}

void coulomb(float& w, float dw) {
    if (std::fabs(w) <= dw) {
        w = 0;
    } else {
        w -= w > 0 ? dw : -dw;
    }
}

}  // namespace

b2BodyType BoardWorld::Impl::effectiveType(const BodySlot& s) const {
    switch (s.type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    // Frozen in the plane: an immovable obstacle.
    bool held = (s.constraints & freeze::kPosX) && (s.constraints & freeze::kPosZ);
    return held ? b2_kinematicBody : b2_dynamicBody;
}

float BoardWorld::Impl::spinRadius(const BodySlot& s) const {
    float r = 0;
    for (auto ci : s.colliders) {
        const auto& d = colliders[ci].def;
        if (d.kind == ShapeKind::Cylinder) r = std::max(r, d.radius);
    }
    return r;
}

// The body's own mass; the inertia scaled from the shapes' so that their proportions count.
void BoardWorld::Impl::applyMass(BodySlot& s) {
    if (s.b2->GetType() != b2_dynamicBody) return;
    float area = 0, inertia = 0;
    for (auto ci : s.colliders) {
        b2MassData md;
        colliders[ci].fx->GetMassData(&md);
        area += md.mass;
        inertia += md.I;
    }
    b2MassData md;
    md.mass = s.mass;
    md.center.SetZero();
    md.I = area > 0 ? inertia * s.mass / area : 0.5f * s.mass * 0.0625f;
    s.b2->SetMassData(&md);
}

void BoardWorld::Impl::applyType(BodySlot& s) {
    b2BodyType t = effectiveType(s);
    if (s.b2->GetType() != t) {
        s.b2->SetType(t);
        if (t != b2_dynamicBody) {
            s.b2->SetLinearVelocity(b2Vec2(0, 0));
            s.b2->SetAngularVelocity(0);
        }
    }
    s.b2->SetFixedRotation((s.constraints & freeze::kRotY) != 0);
    applyMass(s);
}

void BoardWorld::Impl::refilter(BodySlot& s) {
    for (auto ci : s.colliders) colliders[ci].fx->Refilter();
}

int BoardWorld::Impl::holeAt(b2Vec2 p) const {
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (!holes[i].alive) continue;
        float dx = p.x - holes[i].x, dz = p.y - holes[i].z;
        if (dx * dx + dz * dz < holes[i].radius * holes[i].radius) return static_cast<int>(i);
    }
    return -1;
}

void BoardWorld::Impl::leaveHole(BodySlot& s) {
    bool wasCaptured = s.captured;
    s.hole = -1;
    s.captured = false;
    s.atBottom = false;
    s.vy = 0;
    if (wasCaptured) refilter(s);
}

// A body meeting a solid of the board's frame (a static body) while its centre is over a hole;
// noted for dropAtBackWalls, after the solver run.
bool BoardWorld::Impl::metBackWall(b2Fixture* mover, b2Fixture* frame) {
    const ColliderSlot& m = colliders[indexOf(mover)];
    const ColliderSlot& f = colliders[indexOf(frame)];
    if (m.body == kNoSlot || (f.body != kNoSlot && bodies[f.body].type != BodyType::Static)) return false;
    const BodySlot& s = bodies[m.body];
    if (!s.dropsAtBackWall || s.captured || !dynamic(s) || !yFree(s) || holes.empty()) return false;
    int hole = holeAt(s.b2->GetPosition());
    if (hole < 0) return false;
    atBackWall.push_back({m.body, hole});
    return true;
}

// However fast it came, a body stopped by the back wall of its hole drops there: captured at
// once, with no speed left in the plane.
void BoardWorld::Impl::dropAtBackWalls() {
    for (auto [index, hole] : atBackWall) {
        BodySlot& s = bodies[index];
        if (!s.alive || s.captured) continue;
        if (s.hole != hole) {
            s.hole = hole;
            s.supportY = s.y;
            s.vy = 0;
            s.atBottom = false;
        }
        s.captured = true;
        s.b2->SetLinearVelocity(b2Vec2(0, 0));
        refilter(s);
    }
    atBackWall.clear();
}

// Fall into a hole, capture, the hole's bottom and its wall.
void BoardWorld::Impl::verticalStep(BodySlot& s, float h) {
    if (!yFree(s)) return;
    b2Vec2 p = s.b2->GetPosition();
    if (!s.captured) {
        int hole = holeAt(p);
        if (hole < 0) {
            if (s.hole >= 0) {  // skipped over the hole: back on the board
                s.y = s.supportY;
                leaveHole(s);
            }
            return;
        }
        if (s.hole != hole) {
            s.hole = hole;
            s.supportY = s.y;
            s.vy = 0;
            s.atBottom = false;
        }
    }
    const Hole& hl = holes[static_cast<std::size_t>(s.hole)];
    if (!s.atBottom) {
        s.vy -= settings.gravity * h;
        s.y += s.vy * h;
        float bottom = s.supportY - hl.depth;
        if (s.y <= bottom) {
            s.y = bottom;
            s.vy = 0;
            s.atBottom = true;
        }
    }
    if (!s.captured && (s.supportY - s.y >= settings.captureDepth || s.atBottom)) {
        s.captured = true;
        refilter(s);
    }
    if (s.captured) {
        // The hole's wall: the centre stays within the hole, and hitting the wall stops the slide.
        float dx = p.x - hl.x, dz = p.y - hl.z;
        float d2 = dx * dx + dz * dz;
        if (d2 > hl.radius * hl.radius) {
            float k = hl.radius / std::sqrt(d2) * 0.999f;
            s.b2->SetTransform(b2Vec2(hl.x + dx * k, hl.z + dz * k), s.b2->GetAngle());
            if (dynamic(s)) s.b2->SetLinearVelocity(b2Vec2(0, 0));
        }
    }
}

// Half a step of sliding and spinning friction against the board; run before and after the
// solver so that the deceleration is centred on the step.
void BoardWorld::Impl::frictionHalf(BodySlot& s, float h) {
    if (!dynamic(s) || !supported(s)) return;
    float mug = settings.boardFriction * settings.gravity;
    b2Vec2 v = s.b2->GetLinearVelocity();
    coulomb(v, mug * h * 0.5f);
    s.b2->SetLinearVelocity(v);
    float r = spinRadius(s);
    if (r > 0 && !(s.constraints & freeze::kRotY)) {
        // A disc spinning on the board: friction torque (2/3) mu m g r over inertia m r^2 / 2.
        float w = s.b2->GetAngularVelocity();
        coulomb(w, (4.0f / 3.0f) * mug / r * h * 0.5f);
        s.b2->SetAngularVelocity(w);
    }
}

// A single frozen plane axis: Box2D has no such lock, so the speed along it is zeroed and, after
// the solver, the coordinate put back.
void BoardWorld::Impl::holdSingleAxes(BodySlot& s, bool restorePosition) {
    std::uint8_t c = s.constraints;
    bool fx = (c & freeze::kPosX) != 0, fz = (c & freeze::kPosZ) != 0;
    if (fx == fz || !dynamic(s)) return;  // none, or both (then the body is kinematic)
    b2Vec2 v = s.b2->GetLinearVelocity();
    if (fx) v.x = 0;
    if (fz) v.y = 0;
    s.b2->SetLinearVelocity(v);
    if (restorePosition) {
        b2Vec2 p = s.b2->GetPosition();
        if (fx) p.x = s.lockX;
        if (fz) p.y = s.lockZ;
        s.b2->SetTransform(p, s.b2->GetAngle());
    }
}

// Every body still: no speed, no fall, nothing pushed.
bool BoardWorld::Impl::atRest() const {
    for (const BodySlot& s : bodies) {
        if (!s.alive || !s.enabled || s.type == BodyType::Static) continue;
        b2Vec2 v = s.b2->GetLinearVelocity();
        if (v.x != 0 || v.y != 0 || s.b2->GetAngularVelocity() != 0 || s.vy != 0) return false;
        if (!supported(s) || s.pendingForce.x != 0 || s.pendingForce.y != 0 || s.pendingForceY != 0)
            return false;
    }
    return true;
}

// Everything a step reads, bit for bit: bodies, colliders and holes. Written in place (it is
// taken at every step of a board at rest).
void BoardWorld::Impl::snapshot(std::vector<std::uint32_t>& out) const {
    std::size_t n = holes.size() * 5;
    for (const BodySlot& s : bodies) n += s.alive ? 10 : 2;
    for (const ColliderSlot& c : colliders) n += c.alive ? 5 : 2;
    out.resize(n);
    std::uint32_t* w = out.data();
    auto put = [&w](float f) { std::memcpy(w++, &f, sizeof f); };
    for (const BodySlot& s : bodies) {
        *w++ = s.alive | (s.enabled << 1) | (s.captured << 2) | (s.atBottom << 3) |
               (std::uint32_t(s.type) << 4) | (std::uint32_t(s.constraints) << 8);
        *w++ = s.generation;
        if (!s.alive) continue;
        const b2Transform& xf = s.b2->GetTransform();
        put(xf.p.x);
        put(xf.p.y);
        put(s.b2->GetAngle());
        put(s.y);
        put(s.supportY);
        *w++ = std::uint32_t(s.hole);
        put(s.lockX);
        put(s.lockZ);
    }
    for (const ColliderSlot& c : colliders) {
        *w++ = c.alive | (c.def.enabled << 1) | (c.def.trigger << 2) | (std::uint32_t(c.def.layer) << 3);
        *w++ = c.generation;
        if (!c.alive) continue;
        *w++ = c.def.collideMask;
        put(c.def.center.y);
        put(c.def.height);
    }
    for (const Hole& hl : holes) {
        put(hl.x);
        put(hl.z);
        put(hl.radius);
        put(hl.depth);
        *w++ = hl.alive;
    }
}

// One run of the solver over h seconds, with the board-plane model around it.
void BoardWorld::Impl::runSolver(float h) {
    for (auto& s : bodies) {
        if (!s.alive || !s.enabled || !dynamic(s)) continue;
        holdSingleAxes(s, false);
        frictionHalf(s, h);
    }
    world->Step(h, settings.velocityIterations, settings.positionIterations);
    ++solverSteps;
    dropAtBackWalls();
    for (auto& s : bodies) {
        if (!s.alive || !s.enabled || s.type == BodyType::Static) continue;
        verticalStep(s, h);
        holdSingleAxes(s, true);
        frictionHalf(s, h);
    }
}

void BoardWorld::Impl::step() {
    const float full = settings.step;
    // Untouched since a step that moved nothing (and left the board at rest, so it rests still):
    // this step would move nothing either, and no overlap can begin or end. Only the count goes
    // on. (Snapshots are taken only at rest, so a moving board pays for none.)
    if (lastStepStill && !changed) {
        ++steps;
        return;
    }
    const bool restBefore = atRest();
    if (restBefore) {
        snapshot(scratchState);
        if (lastStepStill && scratchState == restState) {
            ++steps;
            changed = false;
            return;
        }
        restState.swap(scratchState);
    }
    for (auto& s : bodies) {
        if (!s.alive || !s.enabled || !dynamic(s)) {
            s.pendingForce.SetZero();
            s.pendingForceY = 0;
            continue;
        }
        b2Vec2 v = s.b2->GetLinearVelocity();
        v += (full / s.mass) * s.pendingForce;
        if (s.hole >= 0 && !s.atBottom && yFree(s)) s.vy += s.pendingForceY * full / s.mass;
        s.pendingForce.SetZero();
        s.pendingForceY = 0;
        s.b2->SetLinearVelocity(v);
    }
    // Runs of the solver, each up to the next first touch of two discs (board_touch.cpp).
    float left = full;
    for (int run = 0; left > 0; ++run) {
        float h = left;
        if (run < kMostRuns && settings.firstTouches) {
            // The velocities of a run half as long: off by a quarter of mu g times the run's
            // length at most, they put the discs within 2e-4 units of where a run to a touch does.
            gatherDiscs(left * 0.5f);
            h = runEnd(left);
            if (left - h < kShortestRun) h = left;
        }
        runSolver(h);
        left = h >= left ? 0 : left - h;
    }
    updateTriggers();
    recordStepView();
    ++steps;
    cacheDirty = true;
    lastStepStill = false;
    changed = true;
    if (restBefore && atRest()) {
        snapshot(scratchState);
        lastStepStill = scratchState == restState;
        restState.swap(scratchState);
        changed = false;
    }
}

}  // namespace irorov::physics
