// SPDX-License-Identifier: MIT
// Random shots of whole headless matches, one shot an iteration: the time a shot takes to play out
// (from the release to the next shooter's preparation), and a soak count of a fault that must not
// come back: a piece gliding off or back onto the board that shoves a piece resting there.
//   build/release/bench/random_shots_bench --benchmark_filter=RandomShots
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "match/game_manager_3d.h"
#include "match/goal_controller_3d.h"
#include "match/kukri_script_3d.h"
#include "match/match_rules.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/platform.h"
#include "platform/render/assets.h"
#include "platform/ui/ui.h"
#include "scenes/board_feel.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {
namespace {

namespace bf = board_feel;
constexpr double kFrame = 1.0 / 60;

float planeDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Distance in the plane from p to the segment a-b.
float toSegment(Vec3 p, Vec3 a, Vec3 b) {
    float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    return planeDistance(p, {a.x + t * dx, 0, a.z + t * dz});
}

// Notes the pocket openings and the holes a piece enters during a shot.
struct PocketSpy : Behaviour {
    int braked = 0;
    bool dropped = false;
    void onEnterTrigger(Collider& other) override {
        braked += other.object().tag == kPocketTag;
        dropped |= other.object().get<GoalController3D>() != nullptr;
    }
};

bool gliding(Object& o) {
    auto* k = o.get<KukriScript3D>();
    return o.activeInTree() && k && (k->isStartAnim || !k->isSet);
}

class Session {
  public:
    explicit Session(unsigned seed) : rng_(seed) {
        TemporaryGameVars::resetForTests();
        Global::clear();
        ScreenFaderSingleton::resetForTests();
        engine_ = std::make_unique<Engine>();
        std::string err;
        PlatformOptions o;
        o.headless = true;
        o.mute = true;
        installPlatform(*engine_, o, err);
        setupGame(*engine_, GameSetup{"count", "", "", true}, err);
        newMatch();
    }

    // One random shot, played until the next shooter is ready. False when the match could not go on.
    bool shoot() {
        auto& sc = *StikerControllerFor23D::InstanceFor23D;
        std::uniform_real_distribution<float> unit(0, 1);
        bool down = sc.strikeDirection == Direction::Down;
        Slider* slider = down ? sc.DownS : sc.UpS;
        // A place where the striker may be grabbed.
        for (int i = 0; i < 20; ++i) {
            slider->setValue(unit(rng_));
            frame();
            if (sc.rotateScript3D->CanHit) break;
        }
        if (sc.rotateScript3D->CanHit) {
            float angle = (unit(rng_) - 0.5f) * 2.8f;  // within 80 degrees of straight ahead
            float power = 0.4f + 1.6f * unit(rng_);
            float forward = down ? 1.0f : -1.0f;
            sc.isTouched = true;
            sc.forcePos = {power * std::sin(angle), 0, forward * power * std::cos(angle)};
            sc.MouseButtonUpProcess();
        } else {
            sc.timeplay = 0.0001f;  // nowhere free on the baseline: the turn times out
        }
        double end = engine_->time().time + 60;
        frame();
        while (engine_->time().time < end) {
            if (engine_->activeScene() != "Play_screen" || !GameManager3D::instance ||
                GameManager3D::instance->winnerShown) {
                newMatch();
                ++matches;
                return true;
            }
            if (StikerControllerFor23D::InstanceFor23D->isStrikerSet) return true;
            frame();
        }
        return false;
    }

    long shoves = 0;       // shots in which a glide shoved a resting piece
    float maxShove = 0;    // the furthest such a piece was moved
    long glideFrames = 0;  // frames in which some piece glided
    long matches = 0;
    bool shovedThisShot = false;

  private:
    void newMatch() {
        engine_->loadSceneNow("Play_screen");
        spies_.clear();
        for (Object* o : engine_->sceneOrder())
            if (isPieceTag(o->tag)) spies_.push_back(&o->add<PocketSpy>());
        for (int i = 0; i < 600 && !(StikerControllerFor23D::InstanceFor23D &&
                                     StikerControllerFor23D::InstanceFor23D->isStrikerSet);
             ++i)
            engine_->frame(kFrame);
    }

    // One frame, watching the resting pieces that a glide passes.
    void frame() {
        GameManager3D* gm = GameManager3D::instance;
        resting_.clear();
        gliders_.clear();
        if (gm) {
            for (Object* o : engine_->sceneOrder()) {
                if (o->tag != "Carrommen" && o->tag != "Queen") continue;
                if (gliding(*o)) {
                    gliders_.push_back({o, o->position()});
                } else if (o->activeInTree()) {
                    auto* rb = o->get<RigidBody>();
                    if (rb && !rb->falling() && !rb->inHole() && rb->velocity().sqrMagnitude() < 1e-8f)
                        resting_.push_back({o, o->position()});
                }
            }
        }
        engine_->frame(kFrame);
        if (gliders_.empty()) return;
        ++glideFrames;
        for (auto [piece, before] : resting_) {
            float moved = planeDistance(piece->position(), before);
            if (moved < 1e-4f) continue;
            for (auto [glider, from] : gliders_)
                if (toSegment(before, from, glider->position()) < 2 * bf::kManRadius + 0.02f) {
                    maxShove = std::max(maxShove, moved);
                    if (!shovedThisShot) ++shoves;
                    shovedThisShot = true;
                    break;
                }
        }
    }

    std::unique_ptr<Engine> engine_;
    std::mt19937 rng_;
    std::vector<std::pair<Object*, Vec3>> resting_, gliders_;

  public:
    void nextShot() {
        for (PocketSpy* spy : spies_) {
            brakings += spy->braked;
            if (!spy->dropped) brakedNotDropped += spy->braked;
            spy->braked = 0;
            spy->dropped = false;
        }
        shovedThisShot = false;
    }
    long brakings = 0;          // a piece braked by a pocket's opening
    long brakedNotDropped = 0;  // ... that did not drop in the same shot
    std::vector<PocketSpy*> spies_;
};

void BM_RandomShots(benchmark::State& state) {
    Log::setTarget(Log::Target::None);
    Assets::setRoot(IROROV_ASSET_DIR);
    Session s(12345);
    long shots = 0, stuck = 0;
    for (auto _ : state) {
        s.nextShot();
        if (!s.shoot()) ++stuck;
        ++shots;
    }
    state.counters["shots"] = double(shots);
    state.counters["shots_with_shove"] = double(s.shoves);
    state.counters["max_shove"] = s.maxShove;
    state.counters["glide_frames"] = double(s.glideFrames);
    state.counters["matches"] = double(s.matches);
    state.counters["stuck"] = double(stuck);
    s.nextShot();
    state.counters["brakings_per_100_shots"] = 100.0 * double(s.brakings) / double(shots);
    state.counters["braked_not_dropped_per_100_shots"] = 100.0 * double(s.brakedNotDropped) / double(shots);
    if (GameManager3D* gm = GameManager3D::instance) {
        state.counters["on_board"] = double(gm->AllCarrommen.size());
        state.counters["white_tray"] = double(gm->WhiteCarrommen.size());
        state.counters["black_tray"] = double(gm->BlackCarrommen.size());
        int triggers = 0;
        for (Object* o : gm->AllCarrommen)
            if (auto* c = o->get<Collider>(); c && c->isTrigger()) ++triggers;
        state.counters["board_triggers"] = triggers;
        state.counters["queen_covered"] = gm->isQueenCoved;
    }
}
BENCHMARK(BM_RandomShots)->Unit(benchmark::kMillisecond)->Iterations(10000);

}  // namespace
}  // namespace irorov

BENCHMARK_MAIN();
