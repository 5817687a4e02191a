// SPDX-License-Identifier: MIT
#pragma once
// A rigid body on an object: the object's position and heading are driven by the board world while
// the body is live. Units: world units, seconds; angular speeds in degrees/s about y, positive as
// the object's heading (its Euler y) grows.
#include <cstdint>

#include "platform/core/object.h"
#include "platform/physics/board_world.h"

namespace irorov {

class PhysicsSystem;

// Per-axis constraints, combined as bit flags.
namespace Constraints {
enum : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

// Force: velocity += force * step / mass once, in the next physics step. Impulse: velocity +=
// impulse / mass at once. VelocityChange: velocity += change at once, whatever the mass.
enum class ForceMode { Force, Impulse, VelocityChange };

class RigidBody : public Component {
  public:
    RigidBody() = default;
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }  // linear, 1/s
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // x and z in the board plane, y the fall speed in a pocket.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    float angularVelocity() const;  // degrees/s
    void setAngularVelocity(float degreesPerSecond);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t flags);
    // A kinematic body is moved only by the game (through its object), never by the physics.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    // Stopped by the frame behind a pocket hole, it drops in; see physics::BodyDef.
    bool dropsAtBackWall() const { return dropsAtBackWall_; }
    void setDropsAtBackWall(bool on);
    // Centre over a pocket hole and dropping; dropped past the point of no return.
    bool falling() const;
    bool inHole() const;

    physics::BodyId bodyId() const { return id_; }

  protected:
    void onLiveChanged(bool live) override;
    void onRemoved() override;

  private:
    friend class PhysicsSystem;
    physics::BoardWorld* world() const;
    static std::uint8_t freezeBits(std::uint32_t constraints);
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    std::uint32_t constraints_ = Constraints::None;
    bool kinematic_ = false;
    bool dropsAtBackWall_ = true;
    Vec3 velocity_{};  // held until the body exists
    float angularVelocity_ = 0;
    PhysicsSystem* system_ = nullptr;
    physics::BodyId id_{};
    // What physics last wrote to (or read from) the object, to notice moves by game code.
    Vec3 lastPosition_{};
    Quat lastRotation_{};
    float lastAngle_ = 0;
    // The object's transform stamp when the last* values were last compared with it.
    static constexpr std::uint64_t kUnread = ~std::uint64_t(0);
    std::uint64_t lastStamp_ = kUnread;
};

}  // namespace irorov
