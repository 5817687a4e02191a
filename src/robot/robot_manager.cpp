// SPDX-License-Identifier: MIT
// The robot's turn: the slider glides, the simulated drag and its sound.
#include "robot/robot_manager.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "robot/robot_level.h"
#include "robot/shot_trace.h"
#include "robot/trace_overlay.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * clampf(t, 0, 1);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clampf(t, 0, 1);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
bool onABaseline(Direction d) {
    return d == Direction::Down || d == Direction::Up;
}
}  // namespace

RobotManager::RobotManager() {
    method("sliderChangeForTest", [this] { sliderChangeForTest(); });
}

RobotManager::~RobotManager() {
    if (Instance == this) Instance = nullptr;
}

void RobotManager::onCreate() {
    if (!Instance)
        Instance = this;
    else if (Instance != this)
        engine().destroy(object());
    robotDirection = Direction::Up;
}

void RobotManager::start() {
    audioSource = object().get<AudioSource>();
    if (audioSource) {
        audioSource->clip = AudioManager::instance ? AudioManager::instance->sfx_striker_drag_LOOP : nullptr;
        audioSource->playWhenLive = false;
        audioSource->loop = true;
        audioSource->setVolume(0.1f);
    }
}

Slider* RobotManager::visibleSlider() const {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!sc) return nullptr;
    if (robotDirection == Direction::Down) return sc->DownS;
    if (robotDirection == Direction::Up) return sc->UpS;
    return nullptr;
}

const RobotManager::SelectedStrikerPosition* RobotManager::currentCandidate() const {
    const auto& list =
        !selectedStrikerPositionList.empty() ? selectedStrikerPositionList : selectedStrikerPositionListExtra;
    // Past the end of the list every spot was blocked: the robot then places at random.
    if (CurrentIndex < 0 || size_t(CurrentIndex) >= list.size()) return nullptr;
    return &list[size_t(CurrentIndex)];
}

// ---- the turn ------------------------------------------------------------------------------

void RobotManager::setTurnOfRobot(bool isTurnOfRobot, Direction dir) {
    CurrentIndex = 0;
    robotDirection = dir;
    turnOfRobot = isTurnOfRobot;
    // A turn starts with no glide and no drag of an earlier one.
    isSliderChange = false;
    isStrikerStrech = false;
    isTestSlider = false;
    aimedPiece = nullptr;
    if (StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D) sc->setRobotSlider(dir);
    // One line a turn, for the strength table (tools/strength_table.py).
    if (isTurnOfRobot && onABaseline(dir))
        Log::line(std::string("robot turn ") + (dir == Direction::Down ? "Player1 " : "Player2 ") +
                  RobotLevels::name(RobotLevels::of(dir)));
    // A search of an earlier turn must not hand its result to this one.
    stopAllRoutines();
    cancelCalls("sliderChangeForTest");
    callAfter("sliderChangeForTest", 0.3);
    startRoutine(getAllPositionOfStriker());
}

void RobotManager::turnTimedOut() {
    if (!turnOfRobot) return;
    turnOfRobot = false;
    isSliderChange = false;
    isStrikerStrech = false;
    isTestSlider = false;
    cancelCalls("sliderChangeForTest");
    if (isBeingDragged) OnEndDragRobot();
}

void RobotManager::watchAimedPiece() {
    if (!aimedPiece) return;
    const auto& fell = Global::SameTimePocketedPicesList;
    if (std::find(fell.begin(), fell.end(), aimedPiece) == fell.end()) return;
    Log::line("robot aimed piece dropped");
    aimedPiece = nullptr;
}

void RobotManager::update() {
    watchAimedPiece();
    if (!PlayWithRobot || !turnOfRobot) return;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!sc) return;
    const float dt = float(engine().time().deltaTime);

    // Slider glide.
    if (isSliderChange) {
        if (Slider* s = visibleSlider()) {
            oldValueOfslider = lerp(oldValueOfslider, newValueOfslider, 1.5f * dt);
            s->setValue(oldValueOfslider);
            OnUpdateSelectedRobot(oldValueOfslider, 2 * dt);
            if (std::fabs(newValueOfslider - oldValueOfslider) <= 0.01f) {
                // Exactly on the target on either side and at every level: 0.01 of slider is
                // 0.06 units on the baseline, enough to turn a searched cut into a miss.
                s->setValue(newValueOfslider);
                isSliderChange = false;
                OnEndDragRobot();
                if (isTestSlider) {
                    sliderChangeForTest();
                } else if (spotIsFree()) {
                    setstrikerStrech();
                } else {
                    ++CurrentIndex;  // a piece stands on this spot: the next candidate
                    setPositionOfStriker();
                }
            }
        }
    }

    // Pull-back: the simulated finger creeps from the striker towards the release point.
    if (isStrikerStrech) {
        oldPosition = lerp(oldPosition, newPosition, dt);
        sc->MouseButtonProcess(oldPosition);
        if ((newPosition - oldPosition).magnitude() <= 0.1f) {
            isStrikerStrech = false;
            sc->MouseButtonProcess(newPosition);
            sc->MouseButtonUpProcess();
            turnOfRobot = false;
            // One line a pocket shot, for the strength table's aimed-pot share.
            if (aimedPiece) Log::line("robot aims " + aimedPiece->name + " at a pocket");
        }
    }
}

// The striker's trigger hears of the spot the glide has just set only in the next physics step,
// so the spot is looked at here, where the striker stands now.
bool RobotManager::spotIsFree() const {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    GameManager3D* gm = GameManager3D::instance;
    if (!sc || !gm) return true;
    auto radius = [](const Object& o, float otherwise) {
        const CylinderCollider* c = o.get<CylinderCollider>();
        return c ? c->radius() : otherwise;
    };
    Vec3 s = sc->object().position();
    float mine = radius(sc->object(), SpeareRadius);
    for (const Object* o : gm->AllCarrommen) {
        float reach = mine + radius(*o, KukriRadius);
        Vec3 p = o->position();
        if ((p.x - s.x) * (p.x - s.x) + (p.z - s.z) * (p.z - s.z) < reach * reach) return false;
    }
    return true;
}

// ---- slider targets ------------------------------------------------------------------------

void RobotManager::setPositionOfStriker() {
    isStrikerStrech = false;
    isSliderChange = false;
    OnEndDragRobot();
    isTestSlider = false;
    if (!turnOfRobot) return;
    const SelectedStrikerPosition* c = currentCandidate();
    newValueOfslider = c ? c->sliderValue : Random::range(0.0f, 1.0f);
    if (Slider* s = visibleSlider()) {
        oldValueOfslider = s->value();
        isSliderChange = true;
        OnBeginDragRobot();
    }
}

void RobotManager::sliderChangeForTest() {
    isStrikerStrech = false;
    isSliderChange = false;
    OnEndDragRobot();
    isTestSlider = true;
    if (!turnOfRobot) return;
    newValueOfslider = Random::range(0.0f, 1.0f);
    if (Slider* s = visibleSlider()) {
        oldValueOfslider = s->value();
        isSliderChange = true;
        OnBeginDragRobot();
    }
}

void RobotManager::setstrikerStrech() {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!sc || !onABaseline(robotDirection)) return;
    oldPosition = sc->object().position();
    aimedPiece = nullptr;
    if (const SelectedStrikerPosition* c = currentCandidate()) {
        newPosition = c->forcePos;
        TraceOverlay::showShot(oldPosition, c->strikerPos - c->forcePos);
        Vec3 aim = c->aim.sqrMagnitude() > 0 ? c->aim : c->strikerPos - c->forcePos;
        TraceSetup setup{SpeareRadius, KukriRadius, layerMaskKukri, layerMaskPocket, layerMaskboundri};
        ShotTrace t = traceShot(oldPosition, aim, setup);
        if (t.end == ShotTrace::End::Pocket) aimedPiece = t.last;
    } else {
        // No shot found: a random drag behind the baseline that is long enough to shoot.
        bool up = robotDirection == Direction::Up;
        do {
            float x = Random::range(oldPosition.x - 3, oldPosition.x + 3);
            float z = up ? Random::range(oldPosition.z, oldPosition.z + 3)
                         : Random::range(oldPosition.z - 3, oldPosition.z);
            newPosition = {x, oldPosition.y, z};
        } while (sc->calculatForce(oldPosition - newPosition).sqrMagnitude() < rules::kShotPullSquared);
    }
    sc->MouseButtonDownProcess(oldPosition);
    // The press starts inside the striker, where a ray finds nothing: hold it all the same.
    if (sc->Circle) sc->Circle->setPosition(oldPosition);
    sc->isTouched = true;
    isStrikerStrech = true;
}

// ---- drag sound ----------------------------------------------------------------------------

void RobotManager::OnBeginDragRobot() {
    Log::line("drag start");
    isBeingDragged = true;
}

void RobotManager::OnUpdateSelectedRobot(float Val, float Vol) {
    if (audioSource) audioSource->setVolume(Vol);
    currValue = Val;
    if (!isBeingDragged) return;
    if (TemporaryGameVars::isSoundPlay) {
        if (Val != oldValue) {
            Log::line("start");
            if (audioSource && !audioSource->isPlaying()) audioSource->play();
        } else {
            Log::line("stop");
            if (audioSource && audioSource->isPlaying()) audioSource->pause();
        }
    }
    oldValue = currValue;
}

void RobotManager::OnEndDragRobot() {
    Log::line("drag end");
    isBeingDragged = false;
    oldValue = currValue = -1;
    if (audioSource && audioSource->isPlaying()) audioSource->stop();
}

}  // namespace irorov
