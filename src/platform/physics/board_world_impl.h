// SPDX-License-Identifier: MIT
#pragma once
// The inside of BoardWorld, shared by its parts: the id tables and public surface
// (board_world.cpp), the board-plane model (board_plane.cpp), trigger tracking
// (trigger_tracker.cpp), the Box2D listener and filter (contact_listener.cpp) and the casts
// (board_casts.cpp over the pure geometry of casts.h). Private to the physics folder.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/board_world.h"
#include "platform/physics/casts.h"

namespace irorov::physics {

constexpr std::uint32_t kNoSlot = 0xffffffffu;

struct Hole {
    float x, z, radius, depth;
    bool alive = true;
};

struct BodySlot {
    b2Body* b2 = nullptr;
    std::uint32_t generation = 0;  // bumped when the slot dies, so that its ids die with it
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    std::uint8_t constraints = 0;
    float mass = 1;
    bool enabled = true;
    bool dropsAtBackWall = true;
    void* user = nullptr;
    // Our own vertical axis.
    float y = 0;
    float vy = 0;
    float supportY = 0;  // height on the board before the fall began
    int hole = -1;       // hole the centre is over, -1 on the board
    bool captured = false;
    bool atBottom = false;
    b2Vec2 pendingForce{0, 0};
    float pendingForceY = 0;
    float lockX = 0, lockZ = 0;  // held coordinates of a single frozen plane axis
    std::vector<std::uint32_t> colliders;
};

// What trigger tracking read of a collider at the end of the last step, so that a trigger
// watched again between steps finds what it would have found then.
struct StepView {
    bool active = false;
    b2Transform xf;  // the host's
    float y = 0, halfHeight = 0;
    int layer = 0;
    std::uint32_t collideMask = 0;
};

struct ColliderSlot {
    b2Fixture* fx = nullptr;
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint32_t body = kNoSlot;
    ColliderDef def;
    StepView atStep;
};

// A solid disc of a moving body, as a solver run moves it (board_touch.cpp).
struct Disc {
    std::uint32_t body, collider;
    b2Vec2 p, v;  // centre, and its velocity over the run
    float r;
    bool moves;  // a dynamic body (a kinematic one is moved by the game)
    float kick;  // most speed an impact being resolved may add, units/s
};

struct BoardWorld::Impl : public b2ContactListener, public b2ContactFilter {
    WorldSettings settings;
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    std::vector<BodySlot> bodies;
    std::vector<ColliderSlot> colliders;
    std::vector<std::uint32_t> freeBodies, freeColliders;  // dead slots to take again
    std::vector<Hole> holes;
    std::vector<Event> events;
    // Bodies over a hole that met the board's frame in the solver run going on, with that hole.
    std::vector<std::pair<std::uint32_t, int>> atBackWall;
    std::vector<std::uint64_t> overlaps;  // trigger pairs overlapping after the last step
    std::vector<std::uint64_t> scratchPairs;
    // The watched colliders of a step, and those of them on a body that moves (updateTriggers).
    struct Watched {
        std::uint32_t index, body, layerBit, collideMask;
        b2AABB bounds;
    };
    std::vector<Watched> scratchWatched, scratchMoving;
    std::uint64_t steps = 0;
    std::uint64_t solverSteps = 0;  // solver runs: a step with a first touch in it runs several
    std::vector<Disc> discs;
    // runEnd's sweep along x of each disc, their order, and the later discs each may meet.
    static constexpr std::size_t kMostSweptDiscs = 64;
    struct Sweep {
        float lo, hi;
    };
    std::array<Sweep, kMostSweptDiscs> sweeps;
    std::array<std::uint8_t, kMostSweptDiscs> order;
    std::size_t orderSize = 0;  // how many discs `order` holds a permutation of
    std::array<std::uint64_t, kMostSweptDiscs> meets;
    std::vector<float> speeds;  // of the discs, for runEnd()
    // A world at rest is not stepped: the state a step starts from, and whether the last real
    // step left it exactly as it found it (see step()).
    std::vector<std::uint32_t> restState, scratchState;
    bool lastStepStill = false;
    // Whether the state may differ from restState: every change through the world's surface,
    // and every step that leaves no snapshot of where it ended, sets it.
    bool changed = true;
    mutable std::vector<CastShape> cache;
    mutable bool cacheDirty = true;
    // The cache's shapes that each (layer mask, triggers or not) of the casts since it was built
    // can meet: a search casts at the same few masks thousands of times.
    struct CastList {
        std::uint32_t layerMask;
        bool includeTriggers;
        CastSelection shapes;
    };
    mutable std::vector<CastList> castLists;

    explicit Impl(const WorldSettings& s);

    // Id tables (board_world.cpp). A dead, stale or invalid id is a programmer error.
    // Inline: every query of the world's surface starts with one.
    BodySlot& body(BodyId id) { return const_cast<BodySlot&>(std::as_const(*this).body(id)); }
    const BodySlot& body(BodyId id) const {
        if (id.index >= bodies.size() || !bodies[id.index].alive ||
            bodies[id.index].generation != id.generation)
            badId("dead, stale or invalid body id");
        return bodies[id.index];
    }
    ColliderSlot& col(ColliderId id) { return const_cast<ColliderSlot&>(std::as_const(*this).col(id)); }
    const ColliderSlot& col(ColliderId id) const {
        if (id.index >= colliders.size() || !colliders[id.index].alive ||
            colliders[id.index].generation != id.generation)
            badId("dead, stale or invalid collider id");
        return colliders[id.index];
    }
    [[noreturn]] static void badId(const char* what);
    BodyId bodyId(std::uint32_t index) const;
    ColliderId colliderId(std::uint32_t index) const;
    std::uint32_t takeBodySlot();
    std::uint32_t takeColliderSlot();
    void releaseCollider(std::uint32_t index);  // its fixture already gone
    static std::uint32_t indexOf(b2Fixture* fx) {
        return static_cast<std::uint32_t>(fx->GetUserData().pointer - 1);
    }

    float baseY(const ColliderSlot& c) const { return c.body == kNoSlot ? 0.0f : bodies[c.body].y; }
    b2Body* host(const ColliderSlot& c) const { return c.body == kNoSlot ? ground : bodies[c.body].b2; }
    bool hostEnabled(const ColliderSlot& c) const { return c.body == kNoSlot || bodies[c.body].enabled; }
    bool onRigidBody(const ColliderSlot& c) const {
        return c.body != kNoSlot && bodies[c.body].type != BodyType::Static;
    }
    bool active(const ColliderSlot& c) const { return c.alive && c.def.enabled && hostEnabled(c); }
    static bool layersMeet(const ColliderDef& a, const ColliderDef& b) {
        return (a.collideMask & (1u << b.layer)) && (b.collideMask & (1u << a.layer));
    }

    // The board-plane model (board_plane.cpp).
    b2BodyType effectiveType(const BodySlot& s) const;
    bool dynamic(const BodySlot& s) const { return s.b2->GetType() == b2_dynamicBody; }
    bool yFree(const BodySlot& s) const {
        return s.type == BodyType::Dynamic && !(s.constraints & freeze::kPosY);
    }
    bool supported(const BodySlot& s) const { return s.hole < 0 || s.atBottom; }
    float spinRadius(const BodySlot& s) const;
    void applyMass(BodySlot& s);
    void applyType(BodySlot& s);
    void refilter(BodySlot& s);
    int holeAt(b2Vec2 p) const;
    void leaveHole(BodySlot& s);
    bool metBackWall(b2Fixture* mover, b2Fixture* frame);
    void dropAtBackWalls();
    void verticalStep(BodySlot& s, float h);
    void frictionHalf(BodySlot& s, float h);
    void holdSingleAxes(BodySlot& s, bool restorePosition);
    void runSolver(float h);
    void step();
    bool atRest() const;
    void snapshot(std::vector<std::uint32_t>& out) const;

    // First touches within a step (board_touch.cpp).
    b2Vec2 runVelocity(const BodySlot& s, float h) const;
    void gatherDiscs(float h);
    float runEnd(float within);

    // Trigger tracking (trigger_tracker.cpp).
    StepView viewOf(const ColliderSlot& c) const;
    bool overlap3d(const ColliderSlot& a, const ColliderSlot& b) const;
    bool pairTracked(std::uint32_t trigger, std::uint32_t other) const;
    void updateTriggers();
    void recordStepView();
    void watchAgain(std::uint32_t trigger);
    void forgetPairs(std::uint32_t collider);

    // The Box2D listener and filter (contact_listener.cpp): solid contacts only (triggers are
    // tracked above), contact events recorded for delivery after the step, each contact's
    // restitution.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Casts (board_casts.cpp).
    void rebuildCache() const;
    Hit hitOf(const CastHit& h) const;  // a hit on one of cache's shapes
    const std::vector<CastShape>& castShapes() const {
        if (cacheDirty) rebuildCache();
        return cache;
    }
    const CastSelection& castList(std::uint32_t layerMask, bool includeTriggers) const;
};

}  // namespace irorov::physics
