// SPDX-License-Identifier: MIT
#pragma once
// The engine's physics: owns the board world, keeps bodies and objects in step, delivers trigger and
// contact events to behaviours after each fixed step, and answers ray and sphere casts.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/board_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace irorov {

// A pocket hole of the board at its object's x and z: a body whose centre is over it falls in.
class PocketHole : public Component {
  public:
    PocketHole(float radius, float depth) : radius_(radius), depth_(depth) {}
    ~PocketHole() override;
    float radius() const { return radius_; }
    float depth() const { return depth_; }

  protected:
    void onLiveChanged(bool live) override;
    void onRemoved() override;

  private:
    float radius_, depth_;
    PhysicsSystem* system_ = nullptr;
    int hole_ = -1;
};

class PhysicsSystem : public EngineSystem {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    // The physics of the running game (the one created last), or null.
    static PhysicsSystem* current();

    physics::BoardWorld& world() { return world_; }
    const physics::BoardWorld& world() const { return world_; }
    // The board: Coulomb friction mu, gravity g (units/s^2), the slowest bouncing hit (units/s) and the
    // drop into a hole past which a body cannot come out.
    void setBoard(float mu, float gravity, float restitutionThreshold, float captureDepth);

    bool hasPhysics() const override { return true; }
    void physicsStep(Engine& engine, double dt) override;
    // Moves bodies to where game code has put their objects since the last step.
    void syncTransforms();
    // The same at most once a frame, for queries.
    void syncForQueries();

    // Internals used by the components.
    void registerBody(RigidBody& rb);
    void unregisterBody(RigidBody& rb);
    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);

  private:
    void deliver(Engine& engine, const physics::Event& e);
    physics::ColliderDef defFor(const Collider& c) const;
    physics::BoardWorld world_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    long querySyncFrame_ = -1;
};

struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Object* object = nullptr;
    RigidBody* body = nullptr;
};

// Casts against the running game's physics. A collider that already overlaps the start is not
// reported. Objects moved by the game are seen from the first cast of the frame on.
class Physics {
  public:
    static constexpr std::uint32_t kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t defaultLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float infinity = std::numeric_limits<float>::infinity();
    // A 3D ray.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                        bool hitTriggers, RaycastHit& hit);
    // A sphere swept in the board plane (the direction's y is ignored).
    static bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit);
};

}  // namespace irorov
