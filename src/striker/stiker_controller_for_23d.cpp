// SPDX-License-Identifier: MIT
// Set-up, placement, grab, pull and shot; preparation of each turn; the robot's entry points.
#include "striker/stiker_controller_for_23d.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "match/match_tally.h"
#include "match/tournament.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "robot/robot_manager.h"
#include "robot/robot_matches.h"
#include "robot/trace_overlay.h"
#include "striker/striker_anim.h"

namespace irorov {

// Carries a turn from placement to shot for both sides. DirectionDown and DirectionUp prepare the
// striker on its baseline, the slider handlers move it sideways, and the MouseButton steps follow
// in the order down, process, up: grab, turn the drag into forcePos and the aim marks, apply the
// force. isStrikerSet holds from preparation until the shot, isTouched from the grab to the
// release. Key and remote turns end in the same release step, so a change there reaches them too.
StikerControllerFor23D::StikerControllerFor23D() {
    method("whiteDisableBanner", [this] { whiteDisableBanner(); });
    method("blackDisableBanner", [this] { blackDisableBanner(); });
    method("hideTurnOfPlayer", [this] { hideTurnOfPlayer(); });
    method("downSliderChange", [this] { downSliderChange(); });
    method("upSliderChange", [this] { upSliderChange(); });
    method("stopAudio", [this] { stopAudio(); });
    method("stopStriker", [this] { stopStriker(); });
}

StikerControllerFor23D::~StikerControllerFor23D() {
    // start() leaves InstanceFor23D alone when another controller holds it, so the holder alone
    // may clear it.
    if (InstanceFor23D == this) InstanceFor23D = nullptr;
}

// Gives null when the slider or its handle is missing, so callers test the result before using it.
RawImage* StikerControllerFor23D::handleImage(Slider* s) const {
    return s && s->handle ? s->handle->findInSubtree<RawImage>() : nullptr;
}

// The arrows play the match (they place and aim) while it is on; Tab still reaches its buttons.
void StikerControllerFor23D::onDestroy() {
    if (Input* in = engine().system<Input>()) in->arrowsPlay = false;
}

void StikerControllerFor23D::start() {
    if (Input* in = engine().system<Input>()) in->arrowsPlay = true;
    if (RawImage* h = handleImage(DownS)) h->texture = TemporaryGameVars::Player1Striker;
    if (RawImage* h = handleImage(UpS)) h->texture = TemporaryGameVars::Player2Striker;

    if (RobotManager* robot = RobotManager::Instance) {
        Renderer* mine = object().get<Renderer>();
        GameManager3D* gm = GameManager3D::instance;
        Renderer* q = gm && gm->queen ? gm->queen->get<Renderer>() : nullptr;
        // The x extent of the rendered bounds serves as the radius; a missing renderer gives 0.
        robot->SpeareRadius = mine ? mine->boundsExtents().x : 0;
        robot->KukriRadius = q ? q->boundsExtents().x : 0;
        robot->numberOfanglePosition = 1000;
        radius = robot->SpeareRadius;
        if (gm && gm->queen) pos = gm->queen->position();
        radius1 = robot->KukriRadius + 0.03f;
    }
    audioSource = object().getAll<AudioSource>();
    if (audioSource.size() > 0) audioSource[0]->playWhenLive = false;
    if (audioSource.size() > 1) AudioManager::setUpSlidingLoop(*audioSource[1]);
    timeplay = totalTime;
    ownTurnSeconds = 0;
    if (!InstanceFor23D) InstanceFor23D = this;
    rb = object().get<RigidBody>();
    col = object().get<Collider>();
    if (rotateScript3D) rotateScript3D->DisableRotate();
    // The striker stays inactive until prepareStriker() activates it for a turn.
    object().setActive(false);
    // The children's order becomes the order along the aim line: SetTrajectoryPoints puts the
    // first one nearest the striker.
    if (dotParent)
        for (Object* d : dotParent->children()) dots.push_back(d);
    auto texture = [](Object* o, const Texture* t) {
        if (Renderer* r = o ? o->get<Renderer>() : nullptr) r->material.mainTexture = t;
    };
    // The breaker's striker glides to his baseline, the other to his slider: player 1 breaks,
    // except on a tournament's even boards.
    if (TemporaryGameVars::isPlayTournament) strikeDirection = Tournament::breaker();
    // strikeDirection has to be settled by now, as the textures, both glides and the banner below
    // follow from it.
    const bool down = strikeDirection == Direction::Down;
    texture(strikerEnable, down ? TemporaryGameVars::Player1Striker : TemporaryGameVars::Player2Striker);
    texture(strikerDisable, down ? TemporaryGameVars::Player2Striker : TemporaryGameVars::Player1Striker);
    Object* baseline = down ? sliderPosDown : sliderPosUp;
    Slider* other = down ? UpS : DownS;
    if (strikerEnable && baseline) {
        // Read once before either glide starts, so both strikers leave from the same spot.
        Vec3 from = strikerEnable->position();
        if (auto* a = strikerEnable->get<strikerAnim>())
            a->startStrikerAnim(from, baseline->position(), true, strikeDirection);
        if (strikerDisable && other && other->handle)
            if (auto* b = strikerDisable->get<strikerAnim>())
                b->startStrikerAnim(from, other->handle->position(), false, strikeDirection);
    }
    showTurnOfPlayer(down ? "Turn Of Player1" : "Turn Of Player2");
}

// ---- placement -----------------------------------------------------------------------------

void StikerControllerFor23D::downSliderChange() {
    // After a shot isStrikerSet is false, so moving the slider can no longer drag a striker that
    // is in play.
    if (!isStrikerSet || strikeDirection != Direction::Down || !sliderPosDown || !DownS || !DownS->handle)
        return;
    Vec3 p = sliderPosDown->position();
    // Only x comes from the handle; the marker keeps its own height and baseline. With the handle
    // at x 0.8, a marker at (0, 1, -3) goes to (0.8, 1, -3).
    sliderPosDown->setPosition({DownS->handle->position().x, p.y, p.z});
    object().setPosition(sliderPosDown->position());
}

void StikerControllerFor23D::upSliderChange() {
    if (!isStrikerSet || strikeDirection != Direction::Up || !sliderPosUp || !UpS || !UpS->handle) return;
    Vec3 p = sliderPosUp->position();
    sliderPosUp->setPosition({UpS->handle->position().x, p.y, p.z});
    object().setPosition(sliderPosUp->position());
}

// ---- grab, pull, release -------------------------------------------------------------------

void StikerControllerFor23D::MouseButtonDownProcess(Vec3 CurrPos) {
    startTouchPos = CurrPos;
    // The ray follows the striker's own -Z axis, so the -90 degree tilt set in prepareStriker()
    // decides where it points in the world.
    Vec3 back = object().rotation() * Vec3{0, 0, -1};
    RaycastHit hit;
    // A grab needs the ray to hit this very striker while isRotate is on, which is why a turn's
    // preparation and a release too short to shoot both enable it again.
    if (Physics::raycast(CurrPos, back, INFINITY, Physics::defaultLayers, true, hit) &&
        hit.object == &object() && rotateScript3D && rotateScript3D->isRotate) {
        isTouched = true;
        if (Circle) Circle->setPosition(object().position());
    }
}

void StikerControllerFor23D::MouseButtonProcess(Vec3 CurrPos) {
    if (!isTouched) return;
    // The pull runs opposite to the drag: from z 0 down to z -1 gives +1, a shot up the board.
    Vec3 pull = startTouchPos - CurrPos;
    SetTrajectoryPoints(object().position(), pull);
    // Reads the forcePos that SetTrajectoryPoints has just set, so that call must come first. It
    // also shows the dots, which are hidden again here while the pull is too short.
    if (forcePos.sqrMagnitude() < rules::kShotPullSquared) {
        if (rotateScript3D && !rotateScript3D->isRotate) rotateScript3D->EnableRotate();
        hideDots();
    } else if (rotateScript3D && rotateScript3D->isRotate) {
        rotateScript3D->DisableRotate();
    }
}

void StikerControllerFor23D::SetTrajectoryPoints(Vec3 posStart, Vec3 direction) {
    forcePos = calculatForce(direction);
    float theta = std::atan2(direction.z, direction.x) * kRad2Deg;
    // A pull straight along +z has theta 90, which leaves the arrow unturned.
    if (Arrow) Arrow->setLocalEulerDegrees({0, 0, theta - 90});
    float c = 0;
    float rad = theta * kDeg2Rad;
    for (Object* dot : dots) {
        c += 0.1f;
        // The dots sit 0.3, 0.6, 0.9 and so on from the striker: they show the direction of the
        // pull, not its strength.
        dot->setPosition({posStart.x + 3 * c * std::cos(rad), 1.2f, posStart.z + 3 * c * std::sin(rad)});
        dot->setActive(true);
    }
    float s = clampf(direction.sqrMagnitude(), 0, shot::kFullPull);
    if (Circle) Circle->setLocalScale({s + 0.3f, s + 0.3f, 1});
    findDirection(direction);
}

Vec3 StikerControllerFor23D::calculatForce(Vec3 direction) {
    // Clamps the length and keeps the direction: a pull of 3 units counts as 2.
    return shot::clampedPull(direction);
}

void StikerControllerFor23D::MouseButtonUpProcess() {
    // Runs before the isTouched test, so the pieces are freed even when nothing was grabbed.
    releaseAllKukri();
    if (!isTouched) return;
    isAllKukriStop = false;
    // A shorter pull leaves isStrikerSet true, so the same turn goes on and the striker can be
    // placed and pulled again.
    if (shot::shoots(forcePos)) {
        if (GameManager3D::instance) GameManager3D::instance->AllCarrommenUnFreeze();
        ++MatchTally::shots;
        // Reported before the scaling below, since playRemoteShot() expects the pull itself and
        // sends it through this same release.
        if (onShot) onShot(object().position(), forcePos);
        // forcePos changes meaning here, from clamped pull to scaled pull: a length of 1 becomes
        // about 58.8, before the factor.
        forcePos = shot::scaledPull(forcePos);
        if (rb) rb->addForce(shot::force(forcePos, factor), ForceMode::Force);
        // As a trigger the striker would pass through the pieces instead of striking them.
        if (col && col->isTrigger()) col->setTrigger(false);
        if (rb) rb->setConstraints(Constraints::FreezeRotation);
        // Ends placement: slider moves and remote aims are ignored until the next
        // prepareStriker(), and keyShot() reads this flag to tell a shot from a pull that was too
        // short.
        isStrikerSet = false;
        if (playTimeAudio) {
            if (AudioManager::instance) AudioManager::instance->stopsfx_clock_LOOP();
            playTimeAudio = false;
        }
        if (rotateScript3D && rotateScript3D->isRotate) rotateScript3D->DisableRotate();
    } else if (rotateScript3D && !rotateScript3D->isRotate) {
        rotateScript3D->EnableRotate();
    }
    isTouched = false;
    if (Circle) Circle->setLocalScale({0, 0, 0});
    hideDots();
}

void StikerControllerFor23D::hideDots() {
    for (Object* d : dots) d->setActive(false);
}

void StikerControllerFor23D::releaseAllKukri() {
    if (!GameManager3D::instance) return;
    for (Object* o : GameManager3D::instance->AllCarrommen)
        if (auto* body = o->get<RigidBody>()) body->setConstraints(Constraints::None);
}

// A debug trace of the aim, drawn only while the trace overlay is on.
void StikerControllerFor23D::findDirection(Vec3 dir) {
    TraceOverlay::showShot(object().position(), dir);
}

void StikerControllerFor23D::Faul() {
    if (GameManager3D::instance) GameManager3D::instance->showFaulImage();
}

// ---- preparation of a turn -----------------------------------------------------------------

void StikerControllerFor23D::prepareStriker(Direction dir) {
    // Resets what the last turn left behind and gives the board to one side: its slider becomes
    // live and its handle opaque, the other's is locked and half transparent.
    bool down = dir == Direction::Down;
    if (Renderer* r = object().get<Renderer>()) r->visible = true;
    if (Renderer* r = object().get<Renderer>())
        r->material.mainTexture =
            down ? TemporaryGameVars::Player1Striker : TemporaryGameVars::Player2Striker;
    if (rotateScript3D) rotateScript3D->CanHit = true;
    if (DownS) DownS->interactable = down;
    if (UpS) UpS->interactable = !down;
    if (sliderDownBg) sliderDownBg->sprite = Sprite::whole(down ? sliderEnable : sliderDisable);
    if (sliderUpBg) sliderUpBg->sprite = Sprite::whole(down ? sliderDisable : sliderEnable);
    if (RawImage* h = handleImage(DownS)) h->color.a = down ? 1.0f : 0.5f;
    if (RawImage* h = handleImage(UpS)) h->color.a = down ? 0.5f : 1.0f;
    isStrikerSet = true;
    // A hidden striker forgot its overlaps; coming back live it enters what it overlaps anew.
    if (!object().activeFlag()) overlapped_.clear();
    object().setActive(true);
    strikeDirection = dir;
    Object* mark = down ? sliderPosDown : sliderPosUp;
    if (mark) object().setPosition(mark->position());
    // Without this the speed left from the previous shot would carry the striker off its baseline.
    if (rb) rb->setVelocity({0, 0, 0});
    object().setLocalEulerDegrees({-90, 0, 0});
    if (rotateScript3D && !rotateScript3D->isRotate) rotateScript3D->EnableRotate();
    timeplay = totalTime;
    if (GameManager3D* gm = GameManager3D::instance) {
        gm->iswhitenikli = false;
        gm->isblacknikli = false;
    }
    // Pieces pocketed in the turn before must not count in this one.
    Global::SameTimePocketedPicesList.clear();
}

void StikerControllerFor23D::DirectionDown() {
    // Preparation comes first, because the robot and the onTurnPrepared listener work from a
    // striker already standing on its baseline.
    prepareStriker(Direction::Down);
    if (RobotMatches::bothSides) startDownRobot();
    if (onTurnPrepared) onTurnPrepared(Direction::Down);
}

void StikerControllerFor23D::DirectionUp() {
    prepareStriker(Direction::Up);
    // Against a person the robot plays only this side; the lower side is the robot's only when
    // bothSides is set.
    if (TemporaryGameVars::isPlayWithRobot || RobotMatches::bothSides) startUpRobot();
    if (onTurnPrepared) onTurnPrepared(Direction::Up);
}

// No robot turn follows a win: the winner shows, and the match goes back to the home screen.
static bool matchWon() {
    return GameManager3D::instance && GameManager3D::instance->winnerShown;
}

void StikerControllerFor23D::startUpRobot() {
    if (RobotManager::Instance && !matchWon()) RobotManager::Instance->setTurnOfRobot(true, Direction::Up);
}

void StikerControllerFor23D::startDownRobot() {
    if (RobotManager::Instance && !matchWon()) RobotManager::Instance->setTurnOfRobot(true, Direction::Down);
}

void StikerControllerFor23D::setRobotSlider(Direction dir) {
    // Turns away a value outside the two named directions, which an integer cast could produce.
    if (dir != Direction::Down && dir != Direction::Up) return;
    // Locks both sliders, so nobody can move the striker during the robot's turn; the handles
    // still show whose side is playing. It has to come after prepareStriker(), which makes one
    // slider live again.
    if (DownS) DownS->interactable = false;
    if (UpS) UpS->interactable = false;
    bool down = dir == Direction::Down;
    if (RawImage* h = handleImage(DownS)) h->color.a = down ? 1.0f : 0.5f;
    if (RawImage* h = handleImage(UpS)) h->color.a = down ? 0.5f : 1.0f;
}

}  // namespace irorov
