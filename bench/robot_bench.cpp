// SPDX-License-Identifier: MIT
// The robot's whole shot search (10 striker positions x 1000 directions) in the shipped match
// scene, on the opening board and on a scattered mid-game board. Besides the total, reports the
// longest slice of 301 directions (the first slice of a position) and the longest frame's work
// (the last 99 directions of one position run in the same frame as the first 301 of the next).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "match/game_manager_3d.h"
#include "match_session.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/platform.h"
#include "platform/render/assets.h"
#include "platform/ui/ui.h"
#include "robot/robot_manager.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Session {
    std::unique_ptr<Engine> engine;
    explicit Session(bool scattered) {
        engine = startMatch("robot");
        RobotManager::Instance->robotDirection = Direction::Up;
        if (!scattered) return;
        // Mid-game: fourteen pieces spread over the board, none touching another.
        scatterPieces();
        engine->frame(1.0 / 60);
    }
};

// One whole search, resumed slice by slice as the engine would, frame after frame.
void runSearch(benchmark::State& state, bool scattered) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    Session session(scattered);
    RobotManager& robot = *RobotManager::Instance;
    double slice301 = 0, longestFrame = 0;
    size_t found = 0;
    for (auto _ : state) {
        Routine::Handle search = robot.getAllPositionOfStriker().release();
        bool first = true;  // the first frame's work is exactly one slice of 301 directions
        while (!search.done()) {
            auto t0 = Clock::now();
            Routine::innermost(search).resume();
            double t = ms(Clock::now() - t0);
            longestFrame = std::max(longestFrame, t);
            if (first) slice301 = std::max(slice301, t);
            first = false;
        }
        search.destroy();
        found = robot.selectedStrikerPositionList.size() + robot.selectedStrikerPositionListExtra.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["slice301_ms"] = slice301;
    state.counters["frame_max_ms"] = longestFrame;
    state.counters["positions_with_a_shot"] = double(found);
}

void BM_RobotSearchOpeningBoard(benchmark::State& state) {
    runSearch(state, false);
}
void BM_RobotSearchScatteredBoard(benchmark::State& state) {
    runSearch(state, true);
}
BENCHMARK(BM_RobotSearchOpeningBoard)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RobotSearchScatteredBoard)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
