// SPDX-License-Identifier: MIT
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace irorov {

// Keeps each component's live state in step with the scene tree and converts between local and
// world transforms. Changes of activity or parent run down the subtree through refreshLive, and
// updateLive calls a component's hook only when its state flips. World values are not stored: they
// are worked out by climbing the parents, and the world setters turn their argument back into
// local values.
Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    updateLive();
}

bool Component::isLiveInTree() const {
    return enabled_ && object_ && object_->activeInTree();
}

void Component::updateLive() {
    // A component not yet attached counts as not live, so setEnabled before attach only records
    // the flag.
    bool live = object_ && !object_->destroyed_ && enabled_ && object_->activeInTree();
    if (live == live_) return;
    // Stored before the hook runs, so a hook that leads back here does not fire a second time for
    // the same change.
    live_ = live;
    onLiveChanged(live);
}

Object::Object(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

Object::~Object() = default;

bool Object::activeInTree() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeFlag_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeFlag_ == active) return;
    activeFlag_ = active;
    refreshLive();
}

void Object::refreshLive() {
    // Counts nested calls, and the destructor lowers the count on every way out. While it is above
    // zero, isLive reads the flags instead of the cached state.
    struct Refreshing {
        Refreshing() { ++refreshing_; }
        ~Refreshing() { --refreshing_; }
    } refreshing;
    // Components first, so a behaviour's disable hook still sees its siblings' state.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->updateLive();
    // Goes by index because a hook may add children or components, which would invalidate
    // iterators.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshLive();
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // A remembered "none" for this component's type would otherwise hide it from get.
    lookups_.clear();
    // The engine is told before the first live hook can run.
    engine_->componentAdded(ref);
    ref.updateLive();
}

void Object::detachFromParent() {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        parent_ = nullptr;
        engine_->treeChanged();
    } else {
        engine_->noteRoot(*this, false);
    }
}

void Object::setParent(Object* p, bool keepWorld) {
    if (p == parent_) return;
    for (Object* a = p; a; a = a->parent_)
        IROROV_ASSERT(a != this, "an object cannot become its own descendant");
    // Read before detaching, while the old parent still defines them.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = worldScale();
    detachFromParent();
    parent_ = p;
    // Moves the stamp on even without keepWorld: the local values stay, but the world ones may
    // change.
    touched();
    if (p) {
        p->children_.push_back(this);
        engine_->treeChanged();
    } else {
        engine_->noteRoot(*this, true);
    }
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->worldScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent of scale 4 gives 0.5; under scale 0 the world value is kept
        // as the local one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    // The new parent may be active where the old one was not, or the reverse.
    refreshLive();
}

Object* Object::child(const std::string& childName) const {
    for (Object* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

Vec3 Object::worldScale() const {
    Vec3 s = localScale_;
    for (const Object* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Quat Object::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Object::setRotation(Quat q) {
    // Since world = parent * local, the local rotation is the parent's inverse times q, in that
    // order.
    localRotation_ = parent_ ? parent_->rotation().inverse() * q : q;
    touched();
}

Vec3 Object::transformPoint(Vec3 local) const {
    // Scale first, then rotation, then the move to the object's position; setPosition undoes these
    // steps in reverse.
    Vec3 s = worldScale();
    Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    return position() + rotation() * scaled;
}

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

namespace {
// A collapsed axis (scale 0, as a panel that opens from nothing) has no inverse: placing under it
// counts that axis as 1, both for the parent's own place and for the offset.
Vec3 openScale(Vec3 s) {
    auto one = [](float v) { return v != 0 ? v : 1.0f; };
    return {one(s.x), one(s.y), one(s.z)};
}
}  // namespace

Vec3 Object::openPosition() const {
    if (!parent_) return localPosition_;
    Vec3 s = parent_->openWorldScale();
    Vec3 scaled{localPosition_.x * s.x, localPosition_.y * s.y, localPosition_.z * s.z};
    return parent_->openPosition() + parent_->rotation() * scaled;
}

Vec3 Object::openWorldScale() const {
    Vec3 s = openScale(localScale_);
    for (const Object* p = parent_; p; p = p->parent_) {
        Vec3 ps = openScale(p->localScale_);
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

void Object::setPosition(Vec3 p) {
    touched();
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    // Relative to where the parent sits once open; with no collapsed axis above, this is
    // exactly the inverse of position().
    Vec3 d = parent_->rotation().inverse() * (p - parent_->openPosition());
    Vec3 s = parent_->openWorldScale();
    // With an unrotated parent at x 10 and scale 2, a target of 16 gives 6 / 2 = 3. With scale 0
    // it gives 6, which shows at 10 until the parent opens to scale 1, then at 16.
    localPosition_ = {d.x / s.x, d.y / s.y, d.z / s.z};
}

}  // namespace irorov
