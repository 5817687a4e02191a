// SPDX-License-Identifier: MIT
#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a place in the tree, a transform and
// components. Objects are owned by the engine; code holds plain pointers, which stay valid
// until the end of the frame in which the object is destroyed.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace irorov {

class Engine;
class Object;

// A key per type, compared by address: typed look-ups that are cached need no string compare.
template <class T>
const void* typeKey() {
    static const char key = 0;
    return &key;
}

class Component {
  public:
    virtual ~Component() = default;
    Object& object() const { return *object_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Active in the tree and enabled.
    inline bool isLive() const;
    // The frame's tween and animator phase, for enabled components of active objects: fades and
    // animations move on by the frame's game or unscaled time.
    virtual void stepTweens(double /*dt*/, double /*unscaledDt*/) {}

    // Whether stepTweens may do anything: the kinds that have tweens say so, and those whose
    // tweens only fade say whether one is running.
    bool hasTweens() const { return tweens_; }
    virtual bool tweening() const { return tweens_; }

  protected:
    friend class Object;
    friend class Engine;
    bool tweens_ = false;
    // Called when the object (or the component) becomes live or stops being live.
    virtual void onLiveChanged(bool /*live*/) {}
    // Called once, just before the component is deleted.
    virtual void onRemoved() {}

  private:
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    void updateLive();
    bool isLiveInTree() const;
};

class Object {
  public:
    Object(Engine& engine, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Engine& engine() const { return *engine_; }

    // Activation: the own flag, and whether the object and all its parents are active.
    bool activeFlag() const { return activeFlag_; }
    bool activeInTree() const;
    void setActive(bool active);

    // Tree.
    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    // Reparents; keepWorld keeps the world position, rotation and scale where possible.
    void setParent(Object* parent, bool keepWorld = true);
    Object* child(const std::string& childName) const;

    // Transform. World values are derived from the local ones through the parents.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touched();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        touched();
    }
    Vec3 localEulerDegrees() const { return localRotation_.toEuler(); }
    void setLocalEulerDegrees(Vec3 e) {
        localRotation_ = Quat::euler(e);
        touched();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touched();
    }
    Vec3 position() const;
    // Under a parent collapsed to scale 0 on an axis, places the object where it shows once
    // the parent opens to scale 1 on that axis.
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerDegrees() const { return rotation().toEuler(); }
    void setEulerDegrees(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 worldScale() const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    // Rotates about a local axis by degrees.
    void rotateLocal(Vec3 axis, float degrees) {
        localRotation_ = localRotation_ * Quat::axisAngle(axis, degrees);
        touched();
    }
    // Moves on whenever the world transform may have changed (this object's local one or a
    // parent's, or its parent): a cheap test that a world position read before still holds.
    std::uint64_t transformStamp() const {
        std::uint64_t s = stamp_;
        for (const Object* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
        return s;
    }
    Vec3 transformPoint(Vec3 local) const;

    // Components, in the order they were added.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // The first component of type T. Found once per type and object, then remembered (components
    // are only added, and go with their object), since the game asks for them every frame.
    template <class T>
    T* get() const {
        const void* key = typeKey<T>();
        for (const Lookup& l : lookups_)
            if (l.type == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({key, found});
        return found;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // First component of type T on this object or any descendant, in tree order.
    template <class T>
    T* findInSubtree() const {
        if (auto p = get<T>()) return p;
        for (Object* c : children_)
            if (auto p = c->findInSubtree<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyed() const { return destroyed_; }
    bool survivesLoads() const { return survives_; }

  private:
    friend class Engine;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    void refreshLive();
    // How deep this thread is in refreshLive().
    static inline thread_local int refreshing_ = 0;
    void detachFromParent();
    // Position and scale with every collapsed (zero) scale axis counted as 1.
    Vec3 openPosition() const;
    Vec3 openWorldScale() const;

    Engine* engine_;
    bool activeFlag_ = true;
    bool destroyed_ = false;
    bool survives_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // The transform clock's time of this object's last local change: every change anywhere
    // takes the next one, so a chain's latest stamp moves on with any change along it.
    static inline std::uint64_t transformClock_ = 0;
    std::uint64_t stamp_ = 0;
    void touched() { stamp_ = ++transformClock_; }
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const void* type;
        void* found;  // a T*, or null when the object has none
    };
    mutable std::vector<Lookup> lookups_;
};

bool Component::isLive() const {
    // live_ follows every change of the flags and the tree, except part-way through passing one
    // down the tree (whose hooks may ask) and once the object is destroyed.
    if (Object::refreshing_ == 0 && object_ && !object_->destroyed_) return live_;
    return isLiveInTree();
}

}  // namespace irorov
