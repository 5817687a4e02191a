// SPDX-License-Identifier: MIT
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace irorov {

// The header's flags and the board world's freeze bits are separate sets, so each flag is carried
// over by name. Bits outside the six axis flags are dropped, and a combined flag such as
// FreezeRotation sets its three bits.
std::uint8_t RigidBody::freezeBits(std::uint32_t c) {
    std::uint8_t f = 0;
    if (c & Constraints::FreezePositionX) f |= physics::freeze::kPosX;
    if (c & Constraints::FreezePositionY) f |= physics::freeze::kPosY;
    if (c & Constraints::FreezePositionZ) f |= physics::freeze::kPosZ;
    if (c & Constraints::FreezeRotationX) f |= physics::freeze::kRotX;
    if (c & Constraints::FreezeRotationY) f |= physics::freeze::kRotY;
    if (c & Constraints::FreezeRotationZ) f |= physics::freeze::kRotZ;
    return f;
}

RigidBody::~RigidBody() {
    // The physics system keeps plain pointers to its bodies, so this one must leave its list
    // before the memory goes.
    if (system_) system_->unregisterBody(*this);
}

// Null until the body is registered and has a valid id. The setters store the value in their field
// either way and pass it on only when this gives a world.
physics::BoardWorld* RigidBody::world() const {
    return system_ && id_.valid() ? &system_->world() : nullptr;
}

void RigidBody::setMass(float mass) {
    // Written as a negated test so that NaN is refused along with zero and negative masses;
    // addForce() divides by mass_.
    if (!(mass > 0)) return;
    mass_ = mass;
    if (auto w = world()) w->setMass(id_, mass);
}

void RigidBody::setDrag(float drag) {
    drag_ = drag;
    if (auto w = world()) w->setDrag(id_, drag_, angularDrag_);
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (auto w = world()) w->setDrag(id_, drag_, angularDrag_);
}

Vec3 RigidBody::velocity() const {
    if (auto w = world()) return w->velocity(id_);
    return velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (auto w = world()) w->setVelocity(id_, v);
}

float RigidBody::angularVelocity() const {
    // The board world turns in radians and in the opposite sense to the object's heading, so reads
    // and writes both flip the sign: 90 degrees/s goes in as about -1.571 and comes back as 90.
    if (auto w = world()) return -w->angularVelocity(id_) * kRad2Deg;
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (auto w = world()) w->setAngularVelocity(id_, -degreesPerSecond * kDeg2Rad);
}

// Without a live world, Impulse and VelocityChange add to the held velocity_, while a Force has no
// step to act over and is dropped.
void RigidBody::addForce(Vec3 force, ForceMode mode) {
    auto w = world();
    switch (mode) {
        case ForceMode::Force:
            if (w) w->addForce(id_, force, physics::ForceMode::Force);
            break;
        case ForceMode::Impulse:
            if (w)
                w->addForce(id_, force, physics::ForceMode::Impulse);
            else
                velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            if (w)
                w->addForce(id_, force * mass_, physics::ForceMode::Impulse);
            else
                velocity_ += force;
            break;
    }
}

void RigidBody::setConstraints(std::uint32_t flags) {
    constraints_ = flags;
    if (auto w = world()) w->setConstraints(id_, freezeBits(flags));
}

void RigidBody::setKinematic(bool on) {
    kinematic_ = on;
    if (auto w = world()) w->setType(id_, on ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
}

void RigidBody::setDropsAtBackWall(bool on) {
    dropsAtBackWall_ = on;
    if (auto w = world()) w->setDropsAtBackWall(id_, on);
}

bool RigidBody::falling() const {
    auto w = world();
    return w && w->falling(id_);
}

bool RigidBody::inHole() const {
    auto w = world();
    return w && w->inHole(id_);
}

void RigidBody::onLiveChanged(bool live) {
    // The first time live only registers the body; later changes find system_ set and switch the
    // existing body on or off.
    if (live && !system_) {
        if (auto s = engine().system<PhysicsSystem>()) s->registerBody(*this);
        return;
    }
    auto w = world();
    if (!w) return;
    if (live) {
        // Wherever the game put the object meanwhile.
        lastPosition_ = object().position();
        lastRotation_ = object().rotation();
        // Radians with the sign flipped, as the board world counts angles.
        lastAngle_ = -object().eulerDegrees().y * kDeg2Rad;
        lastStamp_ = kUnread;
        // The pose goes in before the body is enabled, so that it does not come back where it was
        // switched off.
        w->setPosition(id_, lastPosition_);
        w->setAngle(id_, lastAngle_);
    }
    w->setEnabled(id_, live);
}

void RigidBody::onRemoved() {
    if (system_) system_->unregisterBody(*this);
}

}  // namespace irorov
