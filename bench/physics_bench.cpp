// SPDX-License-Identifier: MIT
// Costs of the board world: a step during a break, one cast across the board, and a full robot-style
// shot search (10 striker spots x 1000 directions, each traced with up to 15 sphere casts).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../tests/platform/physics/test_board.h"

namespace {

using namespace irorov;
using namespace irorov::physics;
using irorov::physics::testing::TestBoard;
namespace feel = irorov::board_feel;

constexpr float kFullPowerForce = 30.0f * 2.0f / 0.017f;

WorldSettings settings(bool firstTouches) {
    WorldSettings s = testing::feelSettings();
    s.firstTouches = firstTouches;
    return s;
}

struct BreakScene {
    TestBoard board;
    std::vector<BodyId> pieces;
    std::vector<Vec3> start;
    BodyId striker;
    explicit BreakScene(bool firstTouches = true) : board(true, settings(firstTouches)) {
        pieces = board.rosette();
        for (BodyId p : pieces) start.push_back(board.world.position(p));
        striker = board.piece(0.37f, -3.45f, true);
    }
    void shoot() {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            board.world.setPosition(pieces[i], start[i]);
            board.world.setVelocity(pieces[i], Vec3());
        }
        board.world.setPosition(striker, Vec3(0.37f, feel::kPieceRestY, -3.45f));
        board.world.setVelocity(striker, Vec3(-0.1f, 0, 1).normalized() * 49.0f);
    }
};

// The same break stepped without first touches, one solver run a step: what the first touches
// are measured against.
void BM_StepDuringBreak(benchmark::State& state) {
    BreakScene s(state.range(0) != 0);
    int n = 0;
    const std::uint64_t steps0 = s.board.world.stepCount(), runs0 = s.board.world.solverStepCount();
    for (auto _ : state) {
        if (n++ % 120 == 0) s.shoot();  // the first second of a break: everything in motion
        s.board.world.stepOnce();
        benchmark::DoNotOptimize(s.board.world.takeEvents());
    }
    // Solver runs per step: 1 for a step with no first touch of two discs in it.
    state.counters["runs_per_step"] = double(s.board.world.solverStepCount() - runs0) /
                                      double(std::max<std::uint64_t>(1, s.board.world.stepCount() - steps0));
}
BENCHMARK(BM_StepDuringBreak)->ArgName("firstTouches")->Arg(1)->Arg(0);

void BM_SphereCastAcrossBoard(benchmark::State& state) {
    BreakScene s;
    const std::uint32_t rim = 1u << testing::kRimLayer;
    Vec3 origin(-4.5f, feel::kPieceRestY, -3.45f), dir(0.3f, 0, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.board.world.sphereCast(origin, feel::kStrikerRadius, dir, 1000, rim));
}
BENCHMARK(BM_SphereCastAcrossBoard);

// The robot's trace of one shot: striker leg, a chain of up to 12 pieces, then a pocket or the rim.
int traceShot(const BoardWorld& w, Vec3 from, Vec3 dir, float& total) {
    const std::uint32_t men = 1u << testing::kPieceLayer, pockets = 1u << testing::kPocketLayer,
                        rim = 1u << testing::kRimLayer;
    int casts = 1;
    auto hit = w.sphereCast(from, feel::kStrikerRadius, dir, 1000, men, false);
    if (!hit) return casts;
    total = hit->distance;
    Vec3 centre = w.position(hit->body);
    Vec3 push = centre - hit->point;
    push.y = 0;
    for (int k = 0; k < 12; ++k) {
        ++casts;
        auto next = w.sphereCast(centre, feel::kManRadius, push, 1000, men, false);
        if (!next) {
            ++casts;
            if (auto p = w.sphereCast(centre, feel::kManRadius, push, 1000, pockets, true)) {
                total += p->distance;
                return casts;
            }
            ++casts;
            if (auto r = w.sphereCast(centre, feel::kManRadius, push, 1000, rim, false)) total += r->distance;
            return casts;
        }
        total += next->distance;
        Vec3 c2 = w.position(next->body);
        push = c2 - next->point;
        push.y = 0;
        centre = c2;
    }
    return casts;
}

void BM_ShotSearch10000Traces(benchmark::State& state) {
    BreakScene s;
    s.board.world.setPosition(s.striker, Vec3(0, feel::kPieceRestY, 3.45f));
    long casts = 0;
    for (auto _ : state) {
        float best = 1e9f;
        for (int i = 1; i <= 10; ++i) {
            Vec3 spot(-3.18f + 6.36f * float(i) / 10, feel::kPieceRestY, 3.45f);
            for (int a = 0; a < 1000; ++a) {
                float th = float(a) * 3.1415927f * 2 / 1000;
                float total = 0;
                casts += traceShot(s.board.world, spot, Vec3(-std::cos(th), 0, -std::sin(th)), total);
                if (total > 0 && total < best) best = total;
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.counters["casts/search"] = benchmark::Counter(double(casts) / double(state.iterations()));
}
BENCHMARK(BM_ShotSearch10000Traces)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
