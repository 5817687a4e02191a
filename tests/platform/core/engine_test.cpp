// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "support/headless.h"

namespace irorov {
namespace {

using testing::Headless;

// Records what happens to it into a shared trace.
class Probe : public Behaviour {
  public:
    explicit Probe(std::vector<std::string>* trace, std::string id = "p")
        : trace_(trace), id_(std::move(id)) {
        method("Ping", [this] { note("Ping@" + std::to_string(engine().time().frameCount)); });
        method("A", [this] { note("A"); });
        method("B", [this] { note("B"); });
        method("C", [this] { note("C"); });
    }
    void onCreate() override { note("create:" + wired); }
    void start() override { note("start"); }
    void update() override {
        if (logUpdates) note("update");
    }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void note(const std::string& s) { trace_->push_back(id_ + ":" + s); }
    std::string wired = "none";
    bool logUpdates = false;

  private:
    std::vector<std::string>* trace_;
    std::string id_;
};

TEST(Engine, HooksRunInOrderAndSeeWiringDoneDuringTheBuild) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Probe* p = nullptr;
    h.engine().build([&] {
        p = &h.engine().create("o").add<Probe>(&t);
        p->wired = "yes";  // scene wiring happens after the component is added
        p->logUpdates = true;
    });
    h.frames(2);
    EXPECT_EQ(t, (std::vector<std::string>{"p:create:yes", "p:enable", "p:start", "p:update", "p:update"}));
}

// The before-step hook runs once before every physics step, with the step as the frame time.
TEST(Engine, BeforeStepHooksRunOncePerPhysicsStep) {
    struct Counter : Behaviour {
        std::vector<double> seen;
        void beforePhysicsStep() override { seen.push_back(engine().time().deltaTime); }
    };
    Headless h;
    h.engine().time().fixedDeltaTime = 1.0 / 120;
    Counter& c = h.engine().create("o").add<Counter>();
    h.frames(1);  // starts it
    c.seen.clear();
    h.frames(1, 1.0 / 30);
    EXPECT_EQ(c.seen, std::vector<double>(4, 1.0 / 120));
    h.frames(1, 1.0 / 240);
    h.frames(1, 1.0 / 240);
    EXPECT_EQ(c.seen.size(), 5u);
}

TEST(Engine, InactiveObjectIsNotAwokenUntilActivated) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Object* o = nullptr;
    h.engine().build([&] {
        o = &h.engine().create("o");
        o->setActive(false);
        o->add<Probe>(&t).logUpdates = true;
    });
    h.frames(1);
    EXPECT_TRUE(t.empty());
    o->setActive(true);
    h.frames(1);
    o->setActive(false);
    h.frames(1);
    EXPECT_EQ(t, (std::vector<std::string>{"p:create:none", "p:enable", "p:start", "p:update", "p:disable"}));
}

TEST(Scheduler, DueCallsRunInScheduleOrderAndRunWhileInactive) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Object& o = h.engine().create("o");
    Probe& p = o.add<Probe>(&t);
    // Scheduled later but due earlier still runs in the same frame after the earlier-scheduled one.
    p.callAfter("B", 0.10);
    p.callAfter("A", 0.05);
    p.callAfter("C", 0.10);
    o.setActive(false);
    t.clear();
    h.frames(10);  // 1/6 s: all three are due, one frame apart at most
    EXPECT_EQ(t, (std::vector<std::string>{"p:A", "p:B", "p:C"}));
}

TEST(Scheduler, CallsDueInTheSameFrameKeepScheduleOrder) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Probe& p = h.engine().create("o").add<Probe>(&t);
    h.frames(1);
    p.callAfter("C", 0.011);
    p.callAfter("A", 0.005);
    p.callAfter("B", 0.001);
    t.clear();
    h.frames(1, 0.02);
    EXPECT_EQ(t, (std::vector<std::string>{"p:C", "p:A", "p:B"}));
}

TEST(Scheduler, DestroyCancelsPendingCalls) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Object& o = h.engine().create("o");
    Probe& p = o.add<Probe>(&t);
    p.callAfter("A", 0.5);
    p.callRepeating("B", 0.1, 0.1);
    h.frames(1);
    h.engine().destroy(o);
    t.clear();
    h.frames(60);
    EXPECT_TRUE(t.empty());
}

TEST(Scheduler, RepeatingCallFirstAndLaterTimes) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Probe& p = h.engine().create("o").add<Probe>(&t);
    p.callRepeating("Ping", 1.0, 0.5);
    t.clear();
    h.seconds(2.05, 0.05);  // frames of 50 ms: frame n is at time n/20
    std::erase(t, "p:start");
    EXPECT_EQ(t, (std::vector<std::string>{"p:Ping@20", "p:Ping@30", "p:Ping@40"}));
    p.cancelCalls("Ping");
    h.seconds(1.0, 0.05);
    EXPECT_EQ(t.size(), 3u);
}

TEST(Scheduler, UnknownMethodIsLoggedNotCalled) {
    std::vector<std::string> t;  // outlives the engine, whose teardown still reports
    Headless h(false);
    Probe& p = h.engine().create("o").add<Probe>(&t);
    p.callAfter("Nope", 0);
    h.frames(2);
    EXPECT_TRUE(h.logged("no method named Nope to call on o"));
}

class Stepper : public Behaviour {
  public:
    std::vector<double> marks;
    Routine run() {
        marks.push_back(engine().time().time);
        co_await waitSeconds(0.5);
        marks.push_back(engine().time().time);
        co_await nextFrame();
        marks.push_back(engine().time().time);
        co_await waitSeconds(1.0);
        marks.push_back(engine().time().time);
    }
};

TEST(Routines, WaitInGameTime) {
    Headless h(false);
    Stepper& s = h.engine().create("o").add<Stepper>();
    h.frames(1, 0.1);
    s.startRoutine(s.run());
    h.seconds(3, 0.1);
    ASSERT_EQ(s.marks.size(), 4u);
    EXPECT_NEAR(s.marks[0], 0.1, 1e-9);
    EXPECT_NEAR(s.marks[1], 0.6, 1e-9);
    EXPECT_NEAR(s.marks[2], 0.7, 1e-9);
    EXPECT_NEAR(s.marks[3], 1.7, 1e-9);
}

TEST(Routines, DeactivatingTheObjectStopsThem) {
    Headless h(false);
    Object& o = h.engine().create("o");
    Stepper& s = o.add<Stepper>();
    s.startRoutine(s.run());
    h.frames(3);
    o.setActive(false);
    h.seconds(3);
    o.setActive(true);
    h.seconds(3);
    EXPECT_EQ(s.marks.size(), 1u);
}

// An outer routine that awaits inner ones: the inner waits count, the outer goes on in the frame
// the inner one ends, and stopping the owner stops both.
class Nester : public Behaviour {
  public:
    std::vector<long> frames;
    Routine inner(int waits) {
        for (int i = 0; i < waits; ++i) co_await waitSeconds(0.00001);
        frames.push_back(engine().time().frameCount);
    }
    Routine outer() {
        co_await inner(2);
        co_await inner(0);
        co_await inner(1);
        frames.push_back(-engine().time().frameCount);
    }
};

TEST(Routines, AwaitingAnInnerRoutineTakesOnlyItsWaits) {
    Headless h(false);
    Nester& n = h.engine().create("o").add<Nester>();
    h.frames(1);
    n.startRoutine(n.outer());  // frame 1
    h.frames(5);
    EXPECT_EQ(n.frames, (std::vector<long>{3, 3, 4, -4}));

    Object& o = h.engine().create("p");
    Nester& stopped = o.add<Nester>();
    stopped.startRoutine(stopped.outer());
    h.frames(1);
    o.setActive(false);
    h.frames(5);
    EXPECT_TRUE(stopped.frames.empty());
}

class Counter : public Behaviour {
  public:
    int value = 0;
    Counter() {
        method("Bump", [this] { ++value; });
    }
};

TEST(Scenes, LoadReplacesAllButSurvivorsWhichKeepStateAndCalls) {
    Headless h(false);
    Engine& e = h.engine();
    Counter* kept = nullptr;
    e.registerScene("first", [&](Engine& en) {
        Object& a = en.create("keeper");
        kept = &a.add<Counter>();
        en.surviveLoads(a);
        Object& b = en.create("local");
        b.tag = "Local";
        en.create("child", &b);
    });
    e.registerScene("second", [](Engine& en) { en.create("fresh"); });
    e.loadSceneNow("first");
    kept->value = 5;
    kept->callAfter("Bump", 0.5);
    EXPECT_EQ(e.sceneIndex("second"), 1);
    EXPECT_TRUE(e.loadScene(1));
    h.frames(1);
    EXPECT_EQ(e.activeScene(), "second");
    EXPECT_EQ(e.find("local"), nullptr);
    EXPECT_EQ(e.find("child"), nullptr);
    EXPECT_TRUE(e.findAllByTag("Local").empty());
    ASSERT_NE(e.find("keeper"), nullptr);
    ASSERT_NE(e.find("fresh"), nullptr);
    h.seconds(1);
    EXPECT_EQ(kept->value, 6);
    EXPECT_FALSE(e.loadScene("nowhere"));
}

TEST(Objects, FindByTagInSceneOrderAndByNameOnlyActive) {
    Headless h(false);
    Engine& e = h.engine();
    Object& a = e.create("a");
    Object& b = e.create("b");
    Object& a1 = e.create("a1", &a);
    for (Object* o : {&a, &b, &a1}) o->tag = "T";
    a1.setActive(false);
    auto all = e.findAllByTag("T");
    EXPECT_EQ(all, (std::vector<Object*>{&a, &a1, &b}));
    EXPECT_EQ(e.find("a1"), nullptr);
    a.setActive(false);
    EXPECT_EQ(e.find("a"), nullptr);
}

// The scene order is kept between calls: every change of the tree shows in the next one.
TEST(Objects, SceneOrderFollowsEveryChangeOfTheTree) {
    Headless h(false);
    Engine& e = h.engine();
    Object& a = e.create("a");
    Object& b = e.create("b");
    Object& a1 = e.create("a1", &a);
    EXPECT_EQ(e.sceneOrder(), (std::vector<Object*>{&a, &a1, &b}));
    a1.setParent(&b);
    EXPECT_EQ(e.sceneOrder(), (std::vector<Object*>{&a, &b, &a1}));
    Object& c = e.create("c", &a);
    EXPECT_EQ(e.sceneOrder(), (std::vector<Object*>{&a, &c, &b, &a1}));
    a1.setParent(nullptr);
    EXPECT_EQ(e.sceneOrder(), (std::vector<Object*>{&a, &c, &b, &a1}));
    e.destroy(a);
    EXPECT_EQ(e.sceneOrder(), (std::vector<Object*>{&b, &a1}));
}

// A world transform read at some stamp holds until the stamp moves on: any local change along
// the chain of parents, or a new parent, moves it; reading does not.
TEST(Objects, TransformStampMovesOnWithAnyChangeAlongTheChain) {
    Headless h(false);
    Engine& e = h.engine();
    Object& top = e.create("top");
    Object& mid = e.create("mid", &top);
    Object& leaf = e.create("leaf", &mid);
    Object& elsewhere = e.create("elsewhere");
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"top moved",
         [&] {
             top.setPosition({1, 0, 0});
         }},
        {"mid turned",
         [&] {
             mid.setEulerDegrees({0, 30, 0});
         }},
        {"mid scaled",
         [&] {
             mid.setLocalScale({2, 1, 1});
         }},
        {"leaf local",
         [&] {
             leaf.setLocalPosition({0, 0, 1});
         }},
        {"leaf local turn",
         [&] {
             leaf.setLocalRotation(Quat::euler({0, 10, 0}));
         }},
        {"leaf spun",
         [&] {
             leaf.rotateLocal({0, 1, 0}, 5);
         }},
        {"leaf reparented", [&] { leaf.setParent(&elsewhere, false); }},
        {"new parent moved",
         [&] {
             elsewhere.setLocalPosition({0, 3, 0});
         }},
    };
    for (const auto& [what, change] : changes) {
        std::uint64_t before = leaf.transformStamp();
        (void)leaf.position();
        (void)leaf.rotation();
        EXPECT_EQ(leaf.transformStamp(), before) << what;
        change();
        EXPECT_NE(leaf.transformStamp(), before) << what;
    }
}

TEST(Objects, TransformComposesThroughParents) {
    Headless h(false);
    Engine& e = h.engine();
    Object& p = e.create("p");
    p.setPosition({1, 0, 2});
    p.setEulerDegrees({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    Object& c = e.create("c", &p);
    c.setLocalPosition({1, 0, 0});
    Vec3 w = c.position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);  // +x turned 90 degrees about y points to -z
    c.setPosition({5, 1, 5});
    Vec3 back = c.position();
    EXPECT_NEAR(back.x, 5, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
    EXPECT_NEAR(back.z, 5, 1e-5);
    // The striker lies turned -90 degrees about x: its local back axis points down.
    Object& s = e.create("s");
    s.setLocalEulerDegrees({-90, 0, 0});
    Vec3 back3 = s.rotation() * Vec3{0, 0, -1};
    EXPECT_NEAR(back3.y, -1, 1e-5);
    Vec3 ea = s.localEulerDegrees();
    EXPECT_NEAR(ea.x, 270, 1e-3);
}

// A panel that opens from scale 0: what is placed under it, and under its children, shows
// where it was placed once the panel is open, not once more offset by its parent's offset.
TEST(Objects, PlacedUnderACollapsedParentShowsThereOnceOpen) {
    Headless h(false);
    Engine& e = h.engine();
    Object& panel = e.create("panel");
    panel.setPosition({1, 0, 1});
    panel.setLocalScale({0, 0, 1});
    Object& button = e.create("button", &panel);
    button.setPosition({-2, 0, 3});
    Object& label = e.create("label", &button);
    label.setPosition({-2, 0, 3});
    panel.setLocalScale({1, 1, 1});
    for (Object* o : {&button, &label}) {
        EXPECT_NEAR(o->position().x, -2, 1e-5) << o->name;
        EXPECT_NEAR(o->position().z, 3, 1e-5) << o->name;
    }
    // Half open, everything shrinks towards the panel's centre.
    panel.setLocalScale({0.5f, 0.5f, 1});
    EXPECT_NEAR(label.position().x, -0.5f, 1e-5);
}

TEST(Objects, DestroyTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> t;
    Headless h(false);
    Engine& e = h.engine();
    class Killer : public Behaviour {
      public:
        Object* victim = nullptr;
        bool seenAfter = false;
        void update() override {
            if (!victim) return;
            engine().destroy(*victim);
            seenAfter = engine().find("victim") != nullptr;
            victim = nullptr;
        }
    };
    Object& v = e.create("victim");
    v.add<Probe>(&t);
    Killer& k = e.create("k").add<Killer>();
    k.victim = &v;
    h.frames(1);
    EXPECT_TRUE(k.seenAfter);
    EXPECT_EQ(e.find("victim"), nullptr);
    EXPECT_EQ(t.back(), "p:destroy");
}

TEST(Engine, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Headless h(false);
    class Thrower : public Behaviour {
      public:
        void update() override { throw std::runtime_error("boom"); }
    };
    h.engine().create("t").add<Thrower>();
    Counter& c = h.engine().create("c").add<Counter>();
    c.callAfter("Bump", 0);
    h.frames(2);
    EXPECT_EQ(c.value, 1);
    EXPECT_TRUE(h.logged("exception in update: boom"));
}

// The one physics loop: fixed steps catching up on the frame time, at most the cap a frame, and
// a backlog beyond the cap dropped, not carried into the next frames.
TEST(Engine, PhysicsStepsCatchUpOnFrameTimeUpToACap) {
    Headless h(false);
    struct Stepper : EngineSystem {
        int steps = 0;
        bool inPhysics = true;
        bool hasPhysics() const override { return true; }
        void physicsStep(Engine& e, double dt) override {
            ++steps;
            inPhysics = inPhysics && e.time().inPhysics && e.time().deltaTime == dt;
        }
    };
    Engine& e = h.engine();
    e.time().fixedDeltaTime = 1.0 / 120.0;
    e.maxPhysicsStepsPerFrame = 8;
    Stepper& s = e.addSystem(std::make_unique<Stepper>());
    auto stepsIn = [&](double dt) {
        int before = s.steps;
        e.frame(dt);
        return s.steps - before;
    };
    EXPECT_EQ(stepsIn(1.0 / 60.0), 2);
    EXPECT_EQ(stepsIn(1.0 / 240.0), 0);
    EXPECT_EQ(stepsIn(1.0 / 240.0), 1);
    EXPECT_EQ(stepsIn(1.0), 8);
    EXPECT_EQ(stepsIn(1.0 / 120.0), 1);  // the backlog was dropped
    EXPECT_EQ(stepsIn(0), 0);
    EXPECT_TRUE(s.inPhysics);
    EXPECT_FALSE(e.time().inPhysics);
}

// Every phase of one frame, in the order the frame promises. A phase swapped or dropped in
// Engine::frame shows here.
class PhaseProbe : public Behaviour {
  public:
    PhaseProbe(std::vector<std::string>* trace, std::string id) : trace_(trace), id_(std::move(id)) {
        method("Later", [this] { note("delayed call"); });
    }
    void onCreate() override { note("create"); }
    void start() override { note("start"); }
    void beforePhysicsStep() override { note("before step"); }
    void update() override {
        note("update");
        if (!destroyInUpdate) return;
        destroyInUpdate = false;
        engine().destroy(object());
        engine().loadScene("Next");
    }
    void onImmediateGui() override { note("immediate gui"); }
    void onDestroy() override { note("destroy"); }
    Routine afterSeconds(double s) {
        co_await waitSeconds(s);
        note("routine");
    }
    Routine atEndOfFrame() {
        co_await endOfFrame();
        note("end-of-frame routine");
    }
    void note(const std::string& what) { trace_->push_back(id_ + ": " + what); }
    bool destroyInUpdate = false;

  private:
    std::vector<std::string>* trace_;
    std::string id_;
};

class PhaseSystem : public EngineSystem {
  public:
    explicit PhaseSystem(std::vector<std::string>* trace) : trace_(trace) {}
    void readInput(Engine&) override { note("input"); }
    bool hasPhysics() const override { return true; }
    void physicsStep(Engine& e, double) override {
        note("physics step");
        if (spawn) {
            spawn = false;
            e.create("late").add<PhaseProbe>(trace_, "late");
        }
    }
    void animate(Engine&, double) override { note("animate"); }
    void drawWorld(Engine&) override { note("draw world"); }
    void drawUi(Engine&) override { note("draw ui"); }
    void drawImmediate(Engine&) override { note("draw immediate"); }
    void endFrame(Engine&) override { note("end frame"); }
    void sceneLoaded(Engine&) override { note("scene loaded"); }
    bool spawn = false;

  private:
    void note(const std::string& what) { trace_->push_back("engine: " + what); }
    std::vector<std::string>* trace_;
};

TEST(Engine, OneFrameRunsEveryPhaseInOrder) {
    std::vector<std::string> t;
    Headless h(false);
    Engine& e = h.engine();
    e.time().fixedDeltaTime = 1.0 / 120.0;
    PhaseSystem& sys = e.addSystem(std::make_unique<PhaseSystem>(&t));
    e.registerScene("Next", [](Engine&) {});
    PhaseProbe& p = e.create("p").add<PhaseProbe>(&t, "p");
    e.frame(1.0 / 60.0);
    // Due next frame: a delayed call scheduled before a routine's wait, which must still run first.
    p.startRoutine(p.afterSeconds(1.0 / 60.0));
    p.callAfter("Later", 1.0 / 60.0);
    p.startRoutine(p.atEndOfFrame());
    p.destroyInUpdate = true;
    sys.spawn = true;
    t.clear();
    e.frame(1.0 / 60.0);
    const std::vector<std::string> want = {
        "engine: input",          "p: before step",          "engine: physics step",
        "late: create",  // made by the step: created at once, its first-frame hook after physics
        "p: before step",         "engine: physics step",    "late: start",          "p: update",
        "late: update",           "p: delayed call",         "p: routine",           "engine: animate",
        "engine: draw world",     "engine: draw ui",         "p: immediate gui",     "late: immediate gui",
        "engine: draw immediate", "p: end-of-frame routine", "engine: end frame",    "p: destroy",
        "late: destroy",  // the scene load asked for in the update, after the destroys
        "engine: scene loaded",
    };
    EXPECT_EQ(t, want);
}

// Components found by type are remembered; one added later is still found.
TEST(Objects, TypedLookupsSeeComponentsAddedLater) {
    std::vector<std::string> t;
    Headless h(false);
    Object& o = h.engine().create("o");
    EXPECT_EQ(o.get<Probe>(), nullptr);
    Probe& p = o.add<Probe>(&t);
    EXPECT_EQ(o.get<Probe>(), &p);
    EXPECT_EQ(o.get<Behaviour>(), &p);
    EXPECT_EQ(h.engine().system<PhaseSystem>(), nullptr);
    PhaseSystem& s = h.engine().addSystem(std::make_unique<PhaseSystem>(&t));
    EXPECT_EQ(h.engine().system<PhaseSystem>(), &s);
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

using testing::Headless;

// What a behaviour gets to do: updates, a delayed call and a routine's waits, all counted.
class Ticker : public Behaviour {
  public:
    int updates = 0, calls = 0, wakes = 0;
    Ticker() {
        method("Call", [this] { ++calls; });
    }
    void update() override { ++updates; }
    Routine wake() {
        for (;;) {
            co_await waitSeconds(0.5);
            ++wakes;
        }
    }
};

// A held scene stands as a whole, frame by frame, while what survives loads runs on; when the
// hold ends, the scene's calls and waits come due as if the held frames had never been.
TEST(Engine, AHeldSceneStandsWhileSurvivorsRunOn) {
    Headless h(false);
    Engine& e = h.engine();
    bool hold = false;
    e.holdSceneWhile([&] { return hold; });
    Ticker& scene = e.create("scene").add<Ticker>();
    Object& kept = e.create("kept");
    e.surviveLoads(kept);
    Ticker& survivor = kept.add<Ticker>();
    h.frames(1);
    for (Ticker* t : {&scene, &survivor}) {
        t->callAfter("Call", 0.5);
        t->startRoutine(t->wake());
    }
    h.frames(15);  // a quarter of a second
    hold = true;
    h.frames(60);
    EXPECT_TRUE(e.sceneHeld());
    EXPECT_EQ(scene.updates, 16);
    EXPECT_EQ(scene.calls + scene.wakes, 0);
    EXPECT_EQ(survivor.updates, 76);
    EXPECT_EQ(survivor.calls, 1);
    EXPECT_EQ(survivor.wakes, 2);
    EXPECT_NEAR(e.time().time - e.time().sceneTime, 1.0, 1e-9);
    hold = false;
    h.frames(14);
    EXPECT_EQ(scene.calls + scene.wakes, 0);
    h.frames(1);  // half a second of the scene's own time
    EXPECT_EQ(scene.calls, 1);
    EXPECT_EQ(scene.wakes, 1);
    EXPECT_EQ(scene.updates, 31);
    // A scene load ends the hold.
    hold = true;
    e.registerScene("next", [](Engine&) {});
    e.loadScene("next");
    h.frames(1);
    EXPECT_FALSE(e.sceneHeld());
}

}  // namespace
}  // namespace irorov
