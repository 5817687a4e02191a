// SPDX-License-Identifier: MIT
#pragma once
// The engine: owns the objects of the running scene, the time, the delayed calls and routines,
// the scene list and the systems (input, physics, drawing...). Engine::frame runs one frame in
// the one order written down there.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace irorov {

struct Time {
    double time = 0;          // game seconds since the engine started
    double sceneTime = 0;     // game seconds the scenes have run: stands while a scene is held
    double deltaTime = 0;     // this frame's game time; the fixed step inside physics events
    double unscaledTime = 0;  // for tweens
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 1.0 / 120.0;
    long frameCount = 0;
    bool inPhysics = false;
};

// A subsystem hooked into the frame. Every hook is optional.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void readInput(Engine&) {}
    // Fixed physics step; delivers the step's events before returning.
    virtual bool hasPhysics() const { return false; }
    virtual void physicsStep(Engine&, double /*dt*/) {}
    virtual void animate(Engine&, double /*unscaledDt*/) {}
    virtual void drawWorld(Engine&) {}
    virtual void drawUi(Engine&) {}
    virtual void drawImmediate(Engine&) {}
    virtual void endFrame(Engine&) {}
    virtual void objectRemoved(Object&) {}
    virtual void sceneLoaded(Engine&) {}
};

using SceneBuilder = std::function<void(Engine&)>;
using Template = std::function<Object&(Engine&, Object* parent)>;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the one created last).
    static Engine& current();
    static bool hasCurrent();

    // Objects.
    Object& create(const std::string& name, Object* parent = nullptr);
    Object& instantiate(const Template& tpl, Object* parent = nullptr);
    // Destroy takes effect at the end of the frame (at once when no frame runs).
    void destroy(Object& obj);
    void surviveLoads(Object& obj);
    // Every object with the tag, active or not, in scene order.
    std::vector<Object*> findAllByTag(const std::string& tag) const;
    Object* findByTag(const std::string& tag) const;
    // The first active object with that name, in scene order.
    Object* find(const std::string& name) const;
    template <class T>
    T* findOfType() const {
        for (Object* o : sceneOrder())
            if (auto c = o->get<T>()) return c;
        return nullptr;
    }
    std::vector<Object*> sceneOrder() const;
    // Moves on whenever an object or a component is added or removed or an object moves in the
    // tree: what was gathered from the scene at one count still holds at the same count.
    std::uint64_t structureCount() const { return structure_; }
    const std::vector<Object*>& roots() const { return roots_; }
    // Runs `build` with creation hooks held back until it returns, so that scene wiring done
    // in it is in place before the objects' creation hooks run.
    void build(const std::function<void()>& build);

    // Scenes, by name and by index in registration order.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    int sceneIndex(const std::string& name) const;
    const std::string& sceneName(int index) const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // The load happens between frames; returns false for an unknown scene.
    bool loadScene(const std::string& name);
    bool loadScene(int index);
    void loadSceneNow(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }

    // Time and frames.
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    int maxPhysicsStepsPerFrame = 8;
    void frame(double deltaTime, double unscaledDeltaTime);
    void frame(double deltaTime) { frame(deltaTime, deltaTime); }
    // Holds the running scene while `when` is true, asked once at the start of each frame: the
    // objects of the scene (not those that survive loads) then get no physics, no updates, no
    // delayed calls, routines or tweens, and their clock (Time::sceneTime) stands, so that the
    // scene goes on exactly where it stood. A scene load ends it.
    void holdSceneWhile(std::function<bool()> when) { holdWhen_ = std::move(when); }
    bool sceneHeld() const { return held_; }
    // Whether the object belongs to the held scene.
    bool isHeld(const Object& o) const { return held_ && inScene(o); }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Systems.
    template <class T>
    T& addSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systems_.push_back(std::move(s));
        systemLookups_.clear();
        return ref;
    }
    // Found once per type, then remembered until a system is added.
    template <class T>
    T* system() const {
        const void* key = typeKey<T>();
        for (const auto& [type, found] : systemLookups_)
            if (type == key) return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemLookups_.emplace_back(key, found);
        return found;
    }

    // Internals used by behaviours and components.
    void scheduleCall(Behaviour& b, const std::string& method, double delay, double rate);
    void cancelCalls(Behaviour& b, const std::string* method);
    bool hasCall(const Behaviour& b, const std::string& method) const;
    void addRoutine(Behaviour& b, Routine::Handle h);
    void stopRoutines(Behaviour& b);
    void behaviourLiveChanged(Behaviour& b, bool live);
    void componentAdded(Component& c);
    void noteRoot(Object& o, bool isRoot);
    // An object's children changed: the scene order is gathered again when next asked for.
    void treeChanged() { structureChanged(); }
    void structureChanged() {
        orderDirty_ = true;
        ++structure_;
    }
    // Runs a game hook; an exception is logged, never passed on through the frame loop.
    template <class F>
    void guard(const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportException(what, e.what());
        } catch (...) {
            reportException(what, "unknown exception");
        }
    }
    void reportException(const char* what, const char* message);

  private:
    struct Call {
        Behaviour* owner;
        std::string method;
        double due;
        double rate;  // <= 0: once
        long seq;
        bool scene;  // counts the scene's time: the owner does not survive loads
    };
    struct RoutineEntry {
        Behaviour* owner;
        Routine::Handle handle;
        WaitKind kind;
        double until;
        long frame;
        bool dead = false;
        bool scene = false;  // as Call::scene
    };
    int stepPhysics(EngineSystem& physics, double dt);
    static bool inScene(const Object& o);
    bool held(const Behaviour& b) const { return held_ && inScene(b.object()); }
    double clock(bool scene) const { return scene ? time_.sceneTime : time_.time; }
    void runStarts();
    void runBeforePhysicsStep();
    void runUpdates();
    void runDueCalls();
    void runRoutines(bool endOfFrame);
    void resume(RoutineEntry& r);
    void flushOnCreate();
    void liveChanged(Behaviour& b, bool live);
    void removeDestroyed();
    void removeObjectNow(Object& o);
    void performSceneLoad();
    void collect(Object* o, std::vector<Object*>& out) const;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    // sceneOrder(), kept until the tree changes: it is asked for every frame.
    mutable std::vector<Object*> order_;
    mutable bool orderDirty_ = true;
    std::uint64_t structure_ = 0;
    std::vector<Behaviour*> behaviours_;  // creation order
    std::size_t startedUpTo_ = 0;         // behaviours_ before this are all started
    std::vector<Behaviour*> pendingCreate_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Call> calls_;
    std::vector<RoutineEntry> routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<std::pair<const void*, void*>> systemLookups_;
    std::vector<std::pair<std::string, SceneBuilder>> scenes_;
    std::string activeScene_;
    int pendingScene_ = -1;
    int buildDepth_ = 0;
    int hookDepth_ = 0;  // creation and enable hooks running
    bool inFrame_ = false;
    bool quit_ = false;
    bool held_ = false;
    std::function<bool()> holdWhen_;
    long nextSeq_ = 0;
    double physicsAccumulator_ = 0;
    Routine::Handle running_{};
    Behaviour* pendingOwner_ = nullptr;
    std::vector<Routine::Handle> stoppedWhileRunning_;
    Time time_;
};

}  // namespace irorov
