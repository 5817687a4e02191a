// SPDX-License-Identifier: MIT
// Frame cost where nothing moves, and a whole scripted match: the real "Play_screen" headless
// (nothing drawn), as the program runs it with --headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "match_session.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/assets.h"

namespace irorov {
namespace {

// The match waiting for the first shot: the striker placed, every piece at rest.
void BM_IdleMatchFrame(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    auto engine = startMatch("count", true);
    for (int i = 0; i < 120; ++i) engine->frame(1.0 / 60);  // the display strikers land
    int frames = 0;
    for (auto _ : state) {
        engine->frame(1.0 / 60);
        // The shot clock would run out and hand the turn over: start a fresh wait now and then.
        if (++frames % 300 == 0)
            StikerControllerFor23D::InstanceFor23D->timeplay =
                StikerControllerFor23D::InstanceFor23D->totalTime;
    }
}
BENCHMARK(BM_IdleMatchFrame)->Unit(benchmark::kMicrosecond);

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A whole scripted match: a full-power break, the reply, and the turns that time out after it,
// for 60 seconds of game time. Reports how many times faster than real time it runs, on the
// clock and on the thread's processor time (the steadier figure on a busy machine).
void BM_HeadlessScriptedMatch(benchmark::State& state) {
    const double kGameSeconds = 60;
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Log::setTarget(Log::Target::None);
        Assets::setRoot(IROROV_ASSET_DIR);
        auto engine = loadMatch("count", true);
        InputScript script;
        std::string err;
        script.load(std::string(IROROV_SOURCE_DIR) + "/tests/data/break_shots.txt", err);
        script.attach(*engine->system<Input>());
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpuSeconds();
        while (engine->time().time < kGameSeconds) engine->frame(1.0 / 60);
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["x_realtime"] = kGameSeconds * double(state.iterations()) / wall;
    state.counters["x_realtime_cpu"] = kGameSeconds * double(state.iterations()) / cpu;
}
BENCHMARK(BM_HeadlessScriptedMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
