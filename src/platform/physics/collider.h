// SPDX-License-Identifier: MIT
#pragma once
// Colliders on objects: upright cylinders, boxes and wall segments with a vertical extent. A collider
// belongs to the rigid body on its own object; without one it is static, and moving its object
// moves it. Sizes are in world units (the object's scale plays no part); the centre is relative to
// the object, its x and z turned with the object's heading. The object's layer is the collider's.
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/board_world.h"

namespace irorov {

class PhysicsSystem;
class RigidBody;

struct PhysicsMaterial {
    float friction = 0.2f;
    float restitution = 0;  // a contact bounces with the smaller of the two values
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return def_.trigger; }
    void setTrigger(bool trigger);
    // An unwatched trigger sends no enter or leave events and costs nothing a step; watched again,
    // what overlapped it at the last step counts as entered already (see BoardWorld::setWatched).
    bool watched() const { return def_.watched; }
    void setWatched(bool watched);
    // The colliders this watched trigger overlaps, as of the last step.
    std::vector<Collider*> overlapping() const;
    Vec3 center() const { return def_.center; }
    void setCenter(Vec3 center);
    // Changes reach the physics at the next step (or at once through setMaterial).
    PhysicsMaterial material;
    void setMaterial(const PhysicsMaterial& m);
    // The rigid body this collider moves with, or null for a static one.
    RigidBody* attachedBody() const { return attached_; }

    physics::ColliderId colliderId() const { return id_; }

  protected:
    explicit Collider(const physics::ColliderDef& shape) : def_(shape) {}
    void onLiveChanged(bool live) override;
    void onRemoved() override;
    physics::ColliderDef def_;

  private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    physics::ColliderId id_{};
    physics::BodyId ownBody_{};  // the hidden static body of a collider without rigid body
    RigidBody* attached_ = nullptr;
    int layer_ = 0;
    PhysicsMaterial applied_{};
    Vec3 lastPosition_{};
    Quat lastRotation_{};
    std::uint64_t lastStamp_ = ~std::uint64_t(0);  // the object's transform stamp when last read
};

class CylinderCollider : public Collider {
  public:
    CylinderCollider(float radius, float height) : Collider(physics::ColliderDef::cylinder(radius, height)) {}
    float radius() const { return def_.radius; }
    float height() const { return def_.height; }
};

class BoxCollider : public Collider {
  public:
    explicit BoxCollider(Vec3 halfExtents, float yawDegrees = 0)
        : Collider(physics::ColliderDef::box(halfExtents, -yawDegrees * kDeg2Rad)) {}
    Vec3 halfExtents() const { return def_.halfExtents; }
};

// A wall between two board points (x, z), relative to the object.
class SegmentCollider : public Collider {
  public:
    SegmentCollider(Vec2 a, Vec2 b, float height) : Collider(physics::ColliderDef::segment(a, b, height)) {}
};

}  // namespace irorov
