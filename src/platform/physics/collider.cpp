// SPDX-License-Identifier: MIT
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace irorov {

// system_ is null if the collider never registered or if PhysicsSystem went first and cleared it,
// so either may be destroyed first.
Collider::~Collider() {
    if (system_) system_->unregisterCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    // def_ keeps the flag while unregistered; defFor copies it into the world at registration.
    def_.trigger = trigger;
    if (system_ && id_.valid()) system_->world().setTrigger(id_, trigger);
}

void Collider::setWatched(bool watched) {
    def_.watched = watched;
    if (system_ && id_.valid()) system_->world().setWatched(id_, watched);
}

std::vector<Collider*> Collider::overlapping() const {
    std::vector<Collider*> out;
    if (!system_ || !id_.valid()) return out;
    physics::BoardWorld& w = system_->world();
    for (physics::ColliderId o : w.overlapping(id_))
        if (auto* c = static_cast<Collider*>(w.user(o))) out.push_back(c);
    return out;
}

void Collider::setCenter(Vec3 center) {
    def_.center = center;
    if (system_) {
        PhysicsSystem* s = system_;
        // The world gets the centre when the collider is created, so it is registered anew; id_
        // changes.
        s->unregisterCollider(*this);
        s->registerCollider(*this);
    }
}

void Collider::setMaterial(const PhysicsMaterial& m) {
    material = m;
    // Recorded as applied so that syncTransforms finds no difference and does not send it again.
    applied_ = m;
    if (system_ && id_.valid()) system_->world().setMaterial(id_, {m.friction, m.restitution});
}

void Collider::onLiveChanged(bool live) {
    // Registers on first going live; later changes only switch the existing world collider on or
    // off.
    if (live && !system_) {
        if (auto s = engine().system<PhysicsSystem>()) s->registerCollider(*this);
        return;
    }
    if (!system_ || !id_.valid()) return;
    physics::BoardWorld& w = system_->world();
    if (ownBody_.valid()) {
        if (live) {
            // syncTransforms skips disabled bodies, so the pose is caught up here before enabling.
            lastPosition_ = object().position();
            lastRotation_ = object().rotation();
            w.setPosition(ownBody_, lastPosition_);
            w.setAngle(ownBody_, -object().eulerDegrees().y * kDeg2Rad);
        }
        w.setEnabled(ownBody_, live);
    }
    w.setEnabled(id_, live);
}

void Collider::onRemoved() {
    if (system_) system_->unregisterCollider(*this);
}

}  // namespace irorov
