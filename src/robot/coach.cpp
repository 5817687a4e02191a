// SPDX-License-Identifier: MIT
#include "robot/coach.h"

#include <algorithm>
#include <cmath>

#include "match/tournament.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui.h"
#include "robot/robot_manager.h"
#include "robot/shot_trace.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

namespace {

// The shortest pocket shots of the sweep whose directions differ this much, at these pulls.
constexpr size_t kCoachDirections = 6;
constexpr float kCoachDistinct = 3;  // degrees
constexpr float kCoachPowers[] = {2.0f, 1.3f};
// Game time the shots take to play ahead, on a worker thread (about a tenth of a second of one
// core): the shots show this long after the sweep, on any machine, so that a run replays the same.
constexpr double kCoachThinkSeconds = 0.3;

const Color kShotColours[Coach::kShots] = {{1, 0.84f, 0.2f, 1}, {1, 1, 1, 0.9f}, {0.45f, 0.85f, 1, 0.9f}};

// The striker may be placed and it is a person's turn.
bool personPlacing() {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    RobotManager* robot = RobotManager::Instance;
    return sc && sc->isStrikerSet && sc->object().activeInTree() && !(robot && robot->turnOfRobot);
}

}  // namespace

Coach::~Coach() {
    if (instance == this) instance = nullptr;
}

void Coach::onCreate() {
    instance = this;
}

void Coach::toggle() {
    shown = !shown;
    Log::line(shown ? "coach on" : "coach off");
    if (instance) instance->stop();
}

void Coach::stop() {
    worker_ = {};  // asked to stop and joined before its planner goes
    phase_ = Phase::Idle;
    shots_.clear();
    planner_.reset();
}

void Coach::update() {
    if (Input* in = engine().system<Input>(); in && in->keyPressed('h')) toggle();
    for (Image* b : buttons)
        if (b) b->color = shown ? Color::white() : Color{0.6f, 0.6f, 0.6f, 1};
    if (!shown || !personPlacing()) {
        if (phase_ != Phase::Idle) stop();
        return;
    }
    Vec3 at = StikerControllerFor23D::InstanceFor23D->object().position();
    // The striker moved: what was shown is for another spot.
    if (phase_ == Phase::Idle || !(at == from_)) restart(at);
    switch (phase_) {
        case Phase::Sweep:
            sweep();
            break;
        case Phase::Play:
            if (engine().time().sceneTime >= due_) {
                worker_.join();
                shots_ = planner_->best(kShots);
                phase_ = Phase::Ready;
            }
            break;
        case Phase::Idle:
        case Phase::Ready:
            break;
    }
}

void Coach::restart(Vec3 from) {
    stop();
    from_ = from;
    phase_ = Phase::Sweep;
    direction_ = 0;
    candidates_.clear();
}

// Directions all round from the striker's spot, traced by geometry as the robot's search does;
// the shots whose last piece is the shooter's to take go on to be played ahead.
void Coach::sweep() {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    RobotManager* robot = RobotManager::Instance;
    if (!robot) {
        phase_ = Phase::Ready;
        return;
    }
    TraceSetup setup{robot->SpeareRadius, robot->KukriRadius, robot->layerMaskKukri, robot->layerMaskPocket,
                     robot->layerMaskboundri};
    for (int n = 0; n < kDirectionsPerFrame && direction_ < kDirections; ++n, ++direction_) {
        float a = float(direction_) * 2 * 3.1415927f / float(kDirections);
        Vec3 dir{std::cos(a), 0, std::sin(a)};
        ShotTrace t = traceShot(from_, dir, setup);
        if (t.end != ShotTrace::End::Pocket) continue;
        // In the score game every man scores; in the count game only one's own colour.
        bool takes = t.lastName == "Queen" || TemporaryGameVars::isPlayWithScore ||
                     t.lastName == ownColourName(sc->strikeDirection);
        if (takes) candidates_.push_back({dir, t.total + t.legs.back()});
    }
    if (direction_ < kDirections) return;
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.travel < b.travel; });
    planner_ =
        std::make_unique<ShotPlanner>(BoardCopy::ofMatch(), TurnState::ofMatch(sc->strikeDirection), true);
    std::vector<Vec3> taken;
    for (const Candidate& c : candidates_) {
        if (taken.size() >= kCoachDirections) break;
        bool distinct = std::none_of(taken.begin(), taken.end(), [&](Vec3 d) {
            return std::acos(clampf(d.x * c.dir.x + d.z * c.dir.z, -1, 1)) * kRad2Deg < kCoachDistinct;
        });
        if (!distinct) continue;
        taken.push_back(c.dir);
        for (float power : kCoachPowers) planner_->add(from_, c.dir, power, 0);
    }
    phase_ = Phase::Play;
    due_ = engine().time().sceneTime + kCoachThinkSeconds;
    worker_ = Worker([planner = planner_.get()] { return planner->work(kPlannerSlice); });
}

void Coach::onImmediateGui() {
    if (!shown || shots_.empty() || !personPlacing()) return;
    RenderSystem* render = engine().system<RenderSystem>();
    Painter* p = render ? render->painter() : nullptr;
    Camera* cam = Camera::main();
    if (!p || !cam) return;
    float scale = Screen::referenceScale();
    float dot = std::max(1.5f, 3.5f * scale);
    // A dot every 0.3 world units along a path.
    auto dotted = [&](const std::vector<Vec3>& path, Color c) {
        float walked = 0, next = 0;
        for (size_t i = 1; i < path.size(); ++i) {
            Vec3 a = path[i - 1], b = path[i];
            float len = std::hypot(b.x - a.x, b.z - a.z);
            for (; len > 0 && next <= walked + len; next += 0.3f) {
                float t = (next - walked) / len;
                p->fillCircle(cam->worldToWindow({a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t}), dot, c,
                              12);
            }
            walked += len;
        }
    };
    // A piece that several shots pocket gets a ring and a number for each, side by side.
    auto before = [&](size_t k, size_t i) {
        int n = 0;
        for (size_t j = 0; j < k; ++j)
            n += i < shots_[j].outcome.pieces.size() && shots_[j].outcome.pieces[i].pocketed;
        return float(n);
    };
    for (size_t k = shots_.size(); k-- > 0;) {
        const PlannedShot& s = shots_[k];
        Color c = kShotColours[k];
        dotted(s.outcome.strikerPath, c);
        for (size_t i = 0; i < s.outcome.pieces.size(); ++i) {
            const ShotOutcome::Piece& piece = s.outcome.pieces[i];
            if (!piece.pocketed) continue;
            if (i < s.outcome.piecePaths.size()) dotted(s.outcome.piecePaths[i], c);
            Vec2 at = cam->worldToWindow(piece.start);
            float n = before(k, i);
            p->ring(at, (22 + 6 * n) * scale, std::max(2.0f, 3 * scale), c);
            p->text(std::to_string(k + 1), {at.x + (16 + 18 * n) * scale, at.y - 40 * scale}, 26 * scale, c);
        }
    }
}

}  // namespace irorov
