// SPDX-License-Identifier: MIT
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace irorov {
namespace {
Engine* gCurrent = nullptr;
constexpr double kTimeEps = 1e-9;
}  // namespace

Engine::Engine() {
    gCurrent = this;
}

Engine::~Engine() {
    // Tear down as a scene unload would, so behaviours see their destroy hooks.
    std::vector<Object*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) removeObjectNow(**it);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    systemLookups_.clear();
    systems_.clear();
    systemLookups_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::current() {
    IROROV_ASSERT(gCurrent, "no engine is running");
    return *gCurrent;
}
bool Engine::hasCurrent() {
    return gCurrent != nullptr;
}

void Engine::reportException(const char* what, const char* message) {
    Log::line(std::string("exception in ") + what + ": " + message);
}

// ---- objects -------------------------------------------------------------------------------

Object& Engine::create(const std::string& name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, name));
    Object& o = *objects_.back();
    roots_.push_back(&o);
    structureChanged();
    if (parent) o.setParent(parent, false);
    return o;
}

Object& Engine::instantiate(const Template& tpl, Object* parent) {
    Object* made = nullptr;
    build([&] { made = &tpl(*this, parent); });
    return *made;
}

void Engine::build(const std::function<void()>& fn) {
    ++buildDepth_;
    guard("build", fn);
    if (--buildDepth_ == 0) flushOnCreate();
}

void Engine::noteRoot(Object& o, bool isRoot) {
    structureChanged();
    if (isRoot) {
        if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
    }
}

void Engine::componentAdded(Component& c) {
    ++structure_;
    if (auto b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
}

void Engine::destroy(Object& obj) {
    // Outside a frame an object goes at once, unless a build or a creation hook is running: then
    // callers up the stack still hold it, and it goes at the end of the next frame.
    if (!inFrame_ && buildDepth_ == 0 && hookDepth_ == 0) {
        removeObjectNow(obj);
        return;
    }
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &obj) == pendingDestroy_.end())
        pendingDestroy_.push_back(&obj);
}

void Engine::surviveLoads(Object& obj) {
    Object* root = &obj;
    while (root->parent()) root = root->parent();
    root->survives_ = true;
}

void Engine::collect(Object* o, std::vector<Object*>& out) const {
    out.push_back(o);
    for (Object* c : o->children()) collect(c, out);
}

std::vector<Object*> Engine::sceneOrder() const {
    if (orderDirty_) {
        order_.clear();
        for (Object* r : roots_) collect(r, order_);
        orderDirty_ = false;
    }
    return order_;
}

std::vector<Object*> Engine::findAllByTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (Object* o : sceneOrder())
        if (o->tag == tag) out.push_back(o);
    return out;
}

Object* Engine::findByTag(const std::string& tag) const {
    for (Object* o : sceneOrder())
        if (o->tag == tag) return o;
    return nullptr;
}

Object* Engine::find(const std::string& name) const {
    for (Object* o : sceneOrder())
        if (o->name == name && o->activeInTree()) return o;
    return nullptr;
}

void Engine::removeObjectNow(Object& o) {
    std::vector<Object*> kids = o.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) removeObjectNow(**it);
    if (o.destroyed_) return;
    o.destroyed_ = true;
    for (auto& c : o.components_) c->updateLive();
    for (auto& c : o.components_) c->onRemoved();
    for (auto& s : systems_) s->objectRemoved(o);
    for (auto& c : o.components_) {
        Component* cp = c.get();
        behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), cp), behaviours_.end());
        pendingCreate_.erase(std::remove(pendingCreate_.begin(), pendingCreate_.end(), cp),
                             pendingCreate_.end());
    }
    startedUpTo_ = 0;  // behaviours_ may have closed up
    pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), &o),
                          pendingDestroy_.end());
    o.detachFromParent();
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &o; });
    if (it != objects_.end()) objects_.erase(it);
}

void Engine::removeDestroyed() {
    while (!pendingDestroy_.empty()) {
        Object* o = pendingDestroy_.front();
        removeObjectNow(*o);  // also drops it from the pending list
    }
}

// ---- behaviours ----------------------------------------------------------------------------

void Engine::behaviourLiveChanged(Behaviour& b, bool live) {
    ++hookDepth_;
    liveChanged(b, live);
    --hookDepth_;
}

void Engine::liveChanged(Behaviour& b, bool live) {
    if (live) {
        if (!b.onCreateRan_) {
            if (buildDepth_ > 0) {
                pendingCreate_.push_back(&b);
                return;
            }
            b.onCreateRan_ = true;
            guard("create", [&] { b.onCreate(); });
            if (!b.isLive() || b.object().destroyed()) return;
        }
        if (!b.enabledSent_) {
            b.enabledSent_ = true;
            guard("enable", [&] { b.onEnable(); });
        }
    } else {
        if (b.enabledSent_) {
            b.enabledSent_ = false;
            guard("disable", [&] { b.onDisable(); });
        }
        if (!b.object().activeInTree() || b.object().destroyed()) stopRoutines(b);
    }
}

void Engine::flushOnCreate() {
    while (!pendingCreate_.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(pendingCreate_);
        for (Behaviour* b : batch) {
            if (b->onCreateRan_ || b->object().destroyed() || !b->isLive()) continue;
            behaviourLiveChanged(*b, true);
        }
    }
}

bool Engine::inScene(const Object& o) {
    const Object* root = &o;
    while (root->parent()) root = root->parent();
    return !root->survivesLoads();
}

void Engine::runStarts() {
    // Started behaviours stay started: those before the first one that is not need no look.
    while (startedUpTo_ < behaviours_.size() && behaviours_[startedUpTo_]->started_) ++startedUpTo_;
    for (size_t i = startedUpTo_; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ || !b->onCreateRan_ || !b->isLive() || held(*b)) continue;
        b->started_ = true;
        guard("start", [&] { b->start(); });
    }
}

void Engine::runBeforePhysicsStep() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->plainBeforeStep_ || !b->started_ || !b->isLive()) continue;
        guard("beforePhysicsStep", [&] { b->beforePhysicsStep(); });
    }
}

void Engine::runUpdates() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->plainUpdate_ || !b->started_ || !b->isLive() || held(*b)) continue;
        guard("update", [&] { b->update(); });
    }
}

// ---- delayed and repeating calls -----------------------------------------------------------

void Engine::scheduleCall(Behaviour& b, const std::string& method, double delay, double rate) {
    if (!b.hasMethod(method)) {
        logOnce("call:" + method, "no method named " + method + " to call on " + b.object().name);
        return;
    }
    bool scene = inScene(b.object());
    calls_.push_back({&b, method, clock(scene) + std::max(0.0, delay), rate, nextSeq_++, scene});
}

void Engine::cancelCalls(Behaviour& b, const std::string* method) {
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &b && (!method || c.method == *method); }),
        calls_.end());
}

bool Engine::hasCall(const Behaviour& b, const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.owner == &b && c.method == method; });
}

void Engine::runDueCalls() {
    std::vector<long> due;
    for (const Call& c : calls_)
        if (!(c.scene && held_) && c.due <= clock(c.scene) + kTimeEps) due.push_back(c.seq);
    std::sort(due.begin(), due.end());
    for (long seq : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.seq == seq; });
        if (it == calls_.end()) continue;  // cancelled by an earlier call
        Behaviour* owner = it->owner;
        std::string method = it->method;
        if (it->rate > 0) {
            const double now = clock(it->scene);
            it->due += it->rate;
            if (it->due <= now + kTimeEps) it->due = now + it->rate;
        } else {
            calls_.erase(it);
        }
        guard("delayed call", [&] { owner->callMethod(method); });
    }
}

// ---- routines ------------------------------------------------------------------------------

void Engine::addRoutine(Behaviour& b, Routine::Handle h) {
    RoutineEntry e{&b, h, WaitKind::None, 0, time_.frameCount};
    e.scene = inScene(b.object());
    Behaviour* prevOwner = pendingOwner_;
    pendingOwner_ = &b;
    resume(e);
    pendingOwner_ = prevOwner;
    if (e.handle) routines_.push_back(e);
}

void Engine::resume(RoutineEntry& r) {
    Routine::Handle prev = running_;
    running_ = r.handle;
    Routine::innermost(r.handle).resume();
    running_ = prev;
    auto killed = std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), r.handle);
    if (killed != stoppedWhileRunning_.end()) {
        stoppedWhileRunning_.erase(killed);
        r.dead = true;
    }
    auto& p = r.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            reportException("routine", e.what());
        } catch (...) {
            reportException("routine", "unknown exception");
        }
    }
    if (r.handle.done() || p.error || r.dead) {
        r.handle.destroy();
        r.handle = {};
        return;
    }
    auto& wait = Routine::innermost(r.handle).promise();
    r.kind = wait.kind;
    r.until = clock(r.scene) + wait.seconds;
    r.frame = time_.frameCount;
}

void Engine::stopRoutines(Behaviour& b) {
    for (auto& r : routines_) {
        if (r.owner != &b || !r.handle) continue;
        if (r.handle == running_) {
            stoppedWhileRunning_.push_back(r.handle);  // destroyed when it suspends
        } else {
            r.handle.destroy();
            r.handle = {};
        }
    }
    // A routine that stops its own owner while it is being started is not in the list yet.
    if (running_ && pendingOwner_ == &b &&
        std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), running_) ==
            stoppedWhileRunning_.end())
        stoppedWhileRunning_.push_back(running_);
}

void Engine::runRoutines(bool endOfFrame) {
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& r = routines_[i];
        if (!r.handle || r.dead || (r.scene && held_)) continue;
        bool ready = false;
        if (endOfFrame)
            ready = r.kind == WaitKind::EndOfFrame;
        else if (r.kind == WaitKind::Seconds)
            ready = clock(r.scene) + kTimeEps >= r.until;
        else if (r.kind == WaitKind::NextFrame || r.kind == WaitKind::None)
            ready = r.frame < time_.frameCount;
        if (!ready) continue;
        RoutineEntry copy = r;
        resume(copy);
        routines_[i] = copy;  // the vector may have grown; index i is still this entry
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.handle; }),
        routines_.end());
}

// ---- scenes --------------------------------------------------------------------------------

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_.emplace_back(name, std::move(builder));
}

bool Engine::hasScene(const std::string& name) const {
    return sceneIndex(name) >= 0;
}

int Engine::sceneIndex(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].first == name) return static_cast<int>(i);
    return -1;
}

const std::string& Engine::sceneName(int index) const {
    static const std::string none;
    if (index < 0 || index >= sceneCount()) return none;
    return scenes_[index].first;
}

bool Engine::loadScene(const std::string& name) {
    return loadScene(sceneIndex(name));
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        logOnce("scene:" + std::to_string(index), "no scene with index " + std::to_string(index));
        return false;
    }
    pendingScene_ = index;
    if (!inFrame_) performSceneLoad();
    return true;
}

void Engine::loadSceneNow(const std::string& name) {
    int i = sceneIndex(name);
    IROROV_ASSERT(i >= 0, "unknown scene " + name);
    pendingScene_ = i;
    performSceneLoad();
}

void Engine::performSceneLoad() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    pendingScene_ = -1;
    std::vector<Object*> roots = roots_;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (!(*it)->survives_) removeObjectNow(**it);
    holdWhen_ = nullptr;
    held_ = false;
    activeScene_ = scenes_[index].first;
    SceneBuilder builder = scenes_[index].second;
    build([&] { builder(*this); });
    for (auto& s : systems_) s->sceneLoaded(*this);
}

// ---- the frame -----------------------------------------------------------------------------

// The one physics stepping loop: as many fixed steps as the accumulated frame time asks for, at
// most maxPhysicsStepsPerFrame; a backlog beyond that is dropped rather than carried on, so that
// a long stall does not leave the game running behind for the frames after it.
int Engine::stepPhysics(EngineSystem& physics, double dt) {
    if (!(dt > 0)) return 0;
    physicsAccumulator_ += dt;
    const double step = time_.fixedDeltaTime;
    int steps = 0;
    // The tolerance keeps frame times that are exact multiples of the step from losing one.
    while (physicsAccumulator_ + kTimeEps >= step && steps < maxPhysicsStepsPerFrame) {
        time_.inPhysics = true;
        time_.deltaTime = step;
        runBeforePhysicsStep();
        physics.physicsStep(*this, step);
        physicsAccumulator_ -= step;
        ++steps;
    }
    if (physicsAccumulator_ + kTimeEps >= step) physicsAccumulator_ = 0;
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
    time_.inPhysics = false;
    time_.deltaTime = dt;
    return steps;
}

void Engine::frame(double dt, double unscaledDt) {
    inFrame_ = true;
    // 0. Whether the scene is held this frame, asked before anything of the frame has run, so
    //    that a frame is held or not as a whole.
    held_ = holdWhen_ && holdWhen_();
    ++time_.frameCount;
    time_.deltaTime = dt;
    time_.time += dt;
    if (!held_) time_.sceneTime += dt;
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += unscaledDt;

    // 1. Input. Behaviours that became live since the last frame get their before-first-frame
    //    hook before they meet the physics, so a hook that resets state cannot undo this
    //    frame's physics events.
    for (auto& s : systems_) s->readInput(*this);
    flushOnCreate();
    runStarts();

    // 2. Physics at its fixed step, catching up on the frame time; each step is preceded by the
    //    behaviours' before-step hooks, and its events are delivered by the system after it.
    for (auto& s : systems_)
        if (s->hasPhysics()) {
            if (!held_) stepPhysics(*s, dt);
            break;
        }

    // 3. Before-first-frame hooks of new behaviours; 4. every-frame hooks in creation order.
    flushOnCreate();
    runStarts();
    runUpdates();
    // 5. Due delayed calls; 6. routines whose wait is over.
    runDueCalls();
    runRoutines(false);
    // 7. Tweens and animators.
    for (auto& s : systems_) s->animate(*this, unscaledDt);
    // 8. Drawing: world, UI, immediate-mode boxes.
    for (auto& s : systems_) s->drawWorld(*this);
    for (auto& s : systems_) s->drawUi(*this);
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->plainGui_ && b->started_ && b->isLive()) guard("gui", [&] { b->onImmediateGui(); });
    }
    for (auto& s : systems_) s->drawImmediate(*this);
    // 9. End-of-frame routines.
    runRoutines(true);
    for (auto& s : systems_) s->endFrame(*this);
    // 10. Destroys, then a pending scene load.
    removeDestroyed();
    performSceneLoad();
    inFrame_ = false;
}

}  // namespace irorov
