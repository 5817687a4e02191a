// SPDX-License-Identifier: MIT
// The Hard robot's decision in the shipped match scene, on the opening board and on a scattered
// mid-game board: the shots of the last search played ahead on copies of the board, on a worker
// thread while the match's frames go on at 60 a second. Reports the most the decision adds to any
// frame (the copy at its start, the wait for the worker at its end), the frames it spans, and the
// worker's work on its own; and one shot played ahead on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

#include "match/game_manager_3d.h"
#include "match_session.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/platform.h"
#include "platform/render/assets.h"
#include "robot/robot_level.h"
#include "robot/robot_manager.h"
#include "robot/shot_planner.h"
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
// This thread's processor time, ms: on a busy machine a slice's wall time also counts the time
// other programs had the core.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Session {
    std::unique_ptr<Engine> engine;
    explicit Session(bool scattered) {
        engine = startMatch("robot");
        RobotManager::Instance->robotDirection = Direction::Up;
        if (scattered) {
            // Mid-game: fourteen pieces spread over the board, none touching another.
            scatterPieces();
            std::erase_if(GameManager3D::instance->AllCarrommen,
                          [](Object* o) { return o->position().x > 6; });
            engine->frame(1.0 / 60);
        }
        // The search whose candidates Hard plays ahead, run to its end as Classic.
        Routine::Handle search = RobotManager::Instance->getAllPositionOfStriker().release();
        while (!search.done()) Routine::innermost(search).resume();
        search.destroy();
        RobotLevels::player2 = RobotLevel::Hard;
    }
    ~Session() { RobotLevels::reset(); }
};

void runDecision(benchmark::State& state, bool scattered) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    Session session(scattered);
    RobotManager& robot = *RobotManager::Instance;
    double longestSlice = 0;
    int frames = 0;
    for (auto _ : state) {
        Routine::Handle decision = robot.levelChoice().release();
        frames = 0;
        // Resumed as the engine does once a wait is over, with the frames between paced at 60 a
        // second; the time in resume() is what the decision adds to that frame.
        auto tick = Clock::now();
        double waitUntil = 0;
        while (!decision.done()) {
            auto t0 = Clock::now();
            Routine::innermost(decision).resume();
            longestSlice = std::max(longestSlice, ms(Clock::now() - t0));
            if (decision.done()) break;
            const auto& p = Routine::innermost(decision).promise();
            waitUntil = frames / 60.0 + (p.kind == WaitKind::Seconds ? p.seconds : 0);
            do {
                ++frames;
                tick += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(tick);
            } while (frames / 60.0 < waitUntil - 1e-9);
        }
        decision.destroy();
        benchmark::DoNotOptimize(robot.selectedStrikerPositionList.size());
    }
    // The worker's part: every shot played ahead, on this thread.
    ShotPlanner alone(BoardCopy::ofMatch(), TurnState::ofMatch(Direction::Up));
    addHardCandidates(robot, alone);
    double c0 = cpuMs();
    while (!alone.work(1 << 20)) {
    }
    state.counters["worker_cpu_ms"] = cpuMs() - c0;
    state.counters["frame_max_ms"] = longestSlice;
    state.counters["frames"] = frames;
    state.counters["game_s_at_60fps"] = frames / 60.0;
    state.counters["shots_played_ahead"] = double(alone.size());
}

void BM_HardDecisionOpeningBoard(benchmark::State& state) {
    runDecision(state, false);
}
void BM_HardDecisionMidGameBoard(benchmark::State& state) {
    runDecision(state, true);
}
BENCHMARK(BM_HardDecisionOpeningBoard)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HardDecisionMidGameBoard)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One full-power break played ahead to rest.
void BM_ShotPlayedAheadBreak(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    Session session(false);
    auto board = BoardCopy::ofMatch();
    Vec3 at = StikerControllerFor23D::InstanceFor23D->object().position();
    int steps = 0;
    for (auto _ : state) {
        ShotSimulation s(*board, {at, {0.05f, 0, -2}});
        while (!s.advance(1000)) {
        }
        steps = s.stepsRun();
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_ShotPlayedAheadBreak)->Unit(benchmark::kMillisecond);

// The copy of the board world that each shot starts from.
void BM_BoardCopy(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    Session session(false);
    auto board = BoardCopy::ofMatch();
    for (auto _ : state) {
        ShotSimulation s(*board, {StikerControllerFor23D::InstanceFor23D->object().position(), {0, 0, 0}});
        benchmark::DoNotOptimize(s.done());
    }
}
BENCHMARK(BM_BoardCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
