// SPDX-License-Identifier: MIT
#pragma once
// Behaviours: the game's logic on objects. The engine calls the hooks at fixed moments of the
// frame; see Engine::frame for the order.
#include <functional>
#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace irorov {

class Collider;
class RigidBody;

// What a behaviour learns when its body starts touching another. Speeds read from the bodies
// are the speeds after the impact.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Object* other = nullptr;       // the other object
    RigidBody* body = nullptr;     // the other body, if any
    Vec3 point{};
    Vec3 normal{};
    Vec3 relativeVelocity{};
};

class Behaviour : public Component {
  public:
    // On creation (once, when the object is first live after the scene or template is built).
    virtual void onCreate() {}
    // Before the object's first frame update (once).
    virtual void start() {}
    // The three hooks run every frame or step. Those a kind leaves as they are note it when first
    // called, and the frame loop calls them no more (so an override never calls them).
    virtual void update() { plainUpdate_ = true; }
    // Before each physics step, with the step as the frame time: rules that act on moving bodies
    // go here, so that a shot plays out the same at every frame rate.
    virtual void beforePhysicsStep() { plainBeforeStep_ = true; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onEnterTrigger(Collider& /*other*/) {}
    virtual void onLeaveTrigger(Collider& /*other*/) {}
    virtual void onContactBegin(const Collision& /*c*/) {}
    // Immediate-mode drawing, after the UI.
    virtual void onImmediateGui() { plainGui_ = true; }

    // Calls by method name, counted in game time; they run whether or not the object is active
    // and end when the behaviour is destroyed.
    void callAfter(const std::string& methodName, double delaySeconds);
    void callRepeating(const std::string& methodName, double firstSeconds, double rateSeconds);
    void cancelCalls();
    void cancelCalls(const std::string& methodName);
    bool hasPendingCall(const std::string& methodName) const;
    // Runs a method registered by name at once. Returns false if there is none.
    bool callMethod(const std::string& methodName);
    bool hasMethod(const std::string& methodName) const { return methods_.count(methodName) != 0; }

    // Starts a routine; it runs until its first wait now. Deactivating the object stops it.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    bool onCreateRan() const { return onCreateRan_; }
    bool started() const { return started_; }

  protected:
    // Names an operation so that delayed and repeating calls can refer to it.
    void method(const std::string& methodName, std::function<void()> fn) {
        methods_[methodName] = std::move(fn);
    }

    void onLiveChanged(bool live) override;
    void onRemoved() override;

  private:
    friend class Engine;
    std::map<std::string, std::function<void()>> methods_;
    bool onCreateRan_ = false;
    bool started_ = false;
    bool enabledSent_ = false;
    bool plainUpdate_ = false, plainBeforeStep_ = false, plainGui_ = false;
};

}  // namespace irorov
