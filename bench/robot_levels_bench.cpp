// The Hard robot's decision in the shipped match scene, on the opening board and on a scattered
// mid-game board: the shots of the last search played ahead on copies of the board, a slice of
// physics steps a frame. Reports the longest slice (the most work in any one frame) and the
// frames the decision spans; and one shot played ahead on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

#include "match/game_manager_3d.h"
#include "match/game_settings.h"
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
    double longestSlice = 0, longestCpu = 0;
    int frames = 0;
    for (auto _ : state) {
        Routine::Handle decision = robot.levelChoice().release();
        frames = 0;
        while (!decision.done()) {
            auto t0 = Clock::now();
            double c0 = cpuMs();
            Routine::innermost(decision).resume();
            longestCpu = std::max(longestCpu, cpuMs() - c0);
            longestSlice = std::max(longestSlice, ms(Clock::now() - t0));
            ++frames;
        }
        decision.destroy();
        benchmark::DoNotOptimize(robot.selectedStrikerPositionList.size());
    }
    ShotPlanner count(BoardCopy::ofMatch(), TurnState::ofMatch(Direction::Up));
    addHardCandidates(robot, count);
    state.counters["slice_max_ms"] = longestSlice;
    state.counters["slice_max_cpu_ms"] = longestCpu;
    state.counters["frames"] = frames;
    state.counters["game_s_at_60fps"] = frames / 60.0;
    state.counters["shots_played_ahead"] = double(count.size());
}

void BM_HardDecisionOpeningBoard(benchmark::State& state) {
    runDecision(state, false);
}
void BM_HardDecisionMidGameBoard(benchmark::State& state) {
    runDecision(state, true);
}
BENCHMARK(BM_HardDecisionOpeningBoard)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HardDecisionMidGameBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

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
