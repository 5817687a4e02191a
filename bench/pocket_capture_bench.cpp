// SPDX-License-Identifier: MIT
// How pockets take men in, by speed and by how near the hole's centre the path runs: a man rolls
// at the bottom-right pocket of the real match scene, straight down the diagonal and at 30 degrees
// to the cushion, its path offset to either side of the line through the pocket's centre (0 to
// 0.3; the hole's radius is 0.32). Its speed is the one it has when it reaches the mouth: its
// centre 0.4 from the pocket's, where its edge already hangs over the hole.
// Counters: the share that dropped, and the share braked by the pocket's opening without dropping.
//   build/release/bench/pocket_capture_bench          (offset_cu: the offset in hundredths)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "match/game_manager_3d.h"
#include "match/goal_controller_3d.h"
#include "match_session.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/platform.h"
#include "platform/render/assets.h"
#include "scenes/board_feel.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {

namespace bf = board_feel;
constexpr float kMouth = 0.4f;  // from the pocket's centre
constexpr float kStart = 1.2f;

// Notes the pocket openings and the holes its object enters.
struct PocketSpy : Behaviour {
    int braked = 0, dropped = 0;
    void onEnterTrigger(Collider& other) override {
        braked += other.object().tag == "Pocket";
        dropped += other.object().get<GoalController3D>() != nullptr;
    }
};

struct Outcome {
    bool dropped = false, braked = false;
};

class Table {
  public:
    // One man aimed along `dir` (unit, in the plane) at the pocket, `offset` to the side of its centre.
    Outcome roll(Vec3 dir, float offset, float speedAtMouth) {
        engine_.reset();  // the old match's manager must not outlive the new one's start
        engine_ = startMatch("count", true);
        GameManager3D& gm = *GameManager3D::instance;
        Object* man = gm.AllCarrommen.front();
        StikerControllerFor23D::InstanceFor23D->releaseAllKukri();
        PocketSpy& spy = man->add<PocketSpy>();
        const Vec3 pocket{bf::kPocketCentre, bf::kPieceRestY, -bf::kPocketCentre};
        Vec3 side{-dir.z, 0, dir.x};
        Vec3 start = pocket - dir * kStart + side * offset;
        man->setPosition(start);
        float decel = bf::kBoardFriction * bf::kGravity;
        float v0 = std::sqrt(speedAtMouth * speedAtMouth + 2 * decel * (kStart - kMouth));
        man->get<RigidBody>()->setVelocity(dir * v0);
        for (int i = 0; i < 120 && !spy.dropped; ++i) engine_->frame(1.0 / 60);
        return {spy.dropped > 0, spy.braked > 0};
    }

  private:
    std::unique_ptr<Engine> engine_;
};

// One cell of the table: a speed at the mouth (units/s) and a path offset from the hole's centre
// (hundredths of a unit), rolled down the diagonal and at 30 degrees, on both sides of the centre.
void BM_PocketCapture(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    Table table;
    const float speed = float(state.range(0));
    const float offset = 0.01f * float(state.range(1));
    const float s = std::sqrt(0.5f);
    const Vec3 aims[] = {{s, 0, -s}, {std::cos(0.5236f), 0, -std::sin(0.5236f)}};
    int rolls = 0, dropped = 0, brakedOnly = 0;
    for (auto _ : state) {
        for (Vec3 dir : aims)
            for (float side : {1.0f, -1.0f}) {
                Outcome o = table.roll(dir, side * offset, speed);
                ++rolls;
                dropped += o.dropped;
                brakedOnly += o.braked && !o.dropped;
            }
    }
    state.counters["dropped"] = double(dropped) / rolls;
    state.counters["braked_not_dropped"] = double(brakedOnly) / rolls;
}
BENCHMARK(BM_PocketCapture)
    ->ArgNames({"speed", "offset_cu"})
    ->ArgsProduct({{1, 2, 4, 6, 8, 10, 15, 20, 30, 45, 60, 80}, {0, 5, 10, 15, 20, 25, 30}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
