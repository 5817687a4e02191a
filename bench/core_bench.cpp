// SPDX-License-Identifier: MIT
// One frame of the engine core: 200 objects with two behaviours each.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace irorov {
namespace {

// Times one engine frame over 200 objects that each turn and slide: every update scales its step
// by deltaTime, and a repeating call reverses the slide.
class Spin : public Behaviour {
  public:
    void update() override { object().rotateLocal({0, 1, 0}, 90.0f * float(engine().time().deltaTime)); }
};

class Drift : public Behaviour {
  public:
    Drift() {
        // The string is the key callRepeating uses in start(), so both spellings must match.
        method("Flip", [this] { speed = -speed; });
    }
    // At speed 1, half a second carries the object about 0.5 units before it turns back.
    void start() override { callRepeating("Flip", 0.5, 0.5); }
    void update() override {
        Vec3 p = object().localPosition();
        p.x += speed * float(engine().time().deltaTime);
        object().setLocalPosition(p);
    }
    float speed = 1;
};

void BM_CoreFrame200Objects(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Engine engine;
    engine.build([&] {
        for (int i = 0; i < 200; ++i) {
            Object& o = engine.create("o" + std::to_string(i));
            o.add<Spin>();
            o.add<Drift>();
        }
    });
    // Runs untimed, keeping first-frame work out of the measurement.
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_CoreFrame200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
