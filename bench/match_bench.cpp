// SPDX-License-Identifier: MIT
// One frame of the match while a break shot has the striker and all 19 pieces moving: every
// behaviour, the physics and the UI, headless (the frame is not drawn). Reports the 99th
// percentile of the frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "match/game_manager_3d.h"
#include "match_session.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/platform.h"
#include "platform/render/assets.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {

struct Session {
    std::unique_ptr<Engine> engine;
    Session() {
        engine = startMatch("count");
        // A full-power break straight up the board.
        auto& sc = *StikerControllerFor23D::InstanceFor23D;
        sc.isTouched = true;
        sc.forcePos = {0.05f, 0, 2};
        sc.MouseButtonUpProcess();
        for (int i = 0; i < 6; ++i) engine->frame(1.0 / 60);  // the rosette breaks up
    }
    int moving() const {
        int n = 0;
        for (Object* o : GameManager3D::instance->AllCarrommen)
            if (auto* rb = o->get<RigidBody>(); rb && rb->velocity().sqrMagnitude() >= 0.015f) ++n;
        return n;
    }
};

void BM_MatchFrameDuringBreak(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    auto session = std::make_unique<Session>();
    std::vector<double> micros;
    int frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        session->engine->frame(1.0 / 60);
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        // Keep measuring a busy board: a new break once most pieces have settled.
        if (++frames % 60 == 0 && session->moving() < 10) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<Session>();
            state.ResumeTiming();
        }
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_MatchFrameDuringBreak)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
