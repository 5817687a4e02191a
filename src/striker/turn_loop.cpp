// SPDX-License-Identifier: MIT
// The striker's every-frame life: clock, rest detection, start of the resolution, its sounds,
// the overlap check while placing and the pocket brake.
#include <algorithm>

#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "match/match_tally.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "robot/robot_manager.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {

void StikerControllerFor23D::update() {
    const float dt = float(engine().time().deltaTime);
    AudioManager* am = AudioManager::instance;
    GameManager3D* gm = GameManager3D::instance;

    // 1. Sliding sound.
    if (rb && audioSource.size() > 1) AudioManager::slide(*audioSource[1], rb->velocity().magnitude(), dt);

    // 2. Turn clock. It stands with the whole match while the exit dialogue or an interstitial
    // covers it (the scene is held then: see matchCovered), so it only counts here.
    if (isStrikerSet) {
        if (!handsOff) timeplay -= dt;
        if (!handsOff && !(RobotManager::Instance && RobotManager::Instance->turnOfRobot))
            ownTurnSeconds += dt;
        if (gm) {
            float frac = totalTime > 0 ? timeplay / totalTime : 0;
            bool down = strikeDirection == Direction::Down;
            if (gm->Player_01) gm->Player_01->fillAmount = down ? frac : 0;
            if (gm->Player_02) gm->Player_02->fillAmount = down ? 0 : frac;
        }
        if (timeplay < 7) {
            if (!playTimeAudio) {
                if (am) am->playsfx_clock_LOOP();
                playTimeAudio = true;
            }
        } else if (playTimeAudio) {
            if (am) am->stopsfx_clock_LOOP();
            playTimeAudio = false;
        }
        if (timeplay <= 0) {
            timeOut();
            if (onTimedOut) onTimedOut();
        }
    }

    // 3. Rest, also after this frame's last physics step (the next step would see the same).
    lookForRest();
    float s = rb ? rb->velocity().sqrMagnitude() : 0;
    if (double(s) < rules::kRestSpeedSquared) {
        if (!isStrikerSet) {
            if (isAllKukriStop) issetDir = true;
        } else {
            bool robot = RobotManager::Instance && RobotManager::Instance->turnOfRobot;
            Input* in = engine().system<Input>();
            Camera* cam = Camera::main();
            // The keys place the striker even where it overlaps a piece: that is how it gets off.
            if (!robot && !handsOff && in) keyPlace(*in, dt);
            if (rotateScript3D && rotateScript3D->CanHit && !robot && !handsOff && in && cam) {
                Vec3 world = cam->windowToWorld(in->pointerPosition(), 0);
                if (in->pointerPressed()) MouseButtonDownProcess(world);
                // A move in the frame of the release still pulls.
                if (in->pointerHeld() || in->pointerReleased()) MouseButtonProcess(world);
                if (in->pointerReleased()) MouseButtonUpProcess();
                if (isStrikerSet) keyShot(*in, dt);
            }
        }
    }

    // 4. Resolution start.
    if (issetDir && !resolutionPending_) {
        if (playTimeAudio) {
            if (am) am->stopsfx_clock_LOOP();
            playTimeAudio = false;
        }
        Example();
    }
}

// A slowing striker may rotate again (its rotation was frozen at the shot).
void StikerControllerFor23D::beforePhysicsStep() {
    if (!rb) return;
    float s = rb->velocity().sqrMagnitude();
    if (double(s) >= rules::kRestSpeedSquared && double(s) < rules::kSlowStrikerSquared)
        rb->setConstraints(Constraints::None);
    if (!isStrikerSet && !isAllKukriStop && !shotStepped_) {
        shotStepped_ = true;  // the shot's force moves the striker only in the coming step
        return;
    }
    lookForRest();
}

// Rest is looked for between physics steps, and the board frozen at once, so that it comes to
// rest at the same step at any frame rate.
void StikerControllerFor23D::lookForRest() {
    if (isStrikerSet || isAllKukriStop) {
        shotStepped_ = false;
        return;
    }
    if (!shotStepped_ || !rb || double(rb->velocity().sqrMagnitude()) >= rules::kRestSpeedSquared) return;
    if (GameManager3D* gm = GameManager3D::instance)
        for (Object* o : gm->AllCarrommen) {
            RigidBody* body = o->get<RigidBody>();
            if (body && double(body->velocity().sqrMagnitude()) >= rules::kRestSpeedSquared) return;
        }
    isAllKukriStop = true;
    stopAllKukri();
}

void StikerControllerFor23D::timeOut() {
    if (!isStrikerSet) return;
    if (rotateScript3D && rotateScript3D->isRotate) rotateScript3D->DisableRotate();
    if (Circle) Circle->setLocalScale({0, 0, 0});
    timeplay = totalTime;
    if (UpS) UpS->interactable = false;
    if (DownS) DownS->interactable = false;
    isStrikerSet = false;
    isTouched = false;
    issetDir = true;
    hideDots();
    ++MatchTally::timeouts;
    if (RobotManager::Instance) RobotManager::Instance->turnTimedOut();
}

void StikerControllerFor23D::Example() {
    resolutionPending_ = true;
    startRoutine(resolution());
}

Routine StikerControllerFor23D::resolution() {
    stopAllKukri();
    co_await waitSeconds(2);
    resolutionPending_ = false;
    if (TemporaryGameVars::isPlayWithScore)
        SetStrikeDirectionWithScore();
    else if (TemporaryGameVars::isPlayTournament)
        SetStrikeDirectionTournament();
    else
        SetStrikeDirection();
    if (onResolved) onResolved();
}

void StikerControllerFor23D::stopAllKukri() {
    if (!GameManager3D::instance) return;
    for (Object* o : GameManager3D::instance->AllCarrommen)
        if (auto* body = o->get<RigidBody>())
            body->setConstraints(Constraints::FreezePositionX | Constraints::FreezePositionZ |
                                 Constraints::FreezeRotation);
}

void StikerControllerFor23D::showTurnOfPlayer(const std::string& txt) {
    if (!TurnOfPlayer) return;
    // The text first: the notice takes its place from it as it shows.
    if (Text* t = TurnOfPlayer->findInSubtree<Text>()) t->text = txt;
    TurnOfPlayer->setActive(true);
    callAfter("hideTurnOfPlayer", 1.5);
}

void StikerControllerFor23D::hideTurnOfPlayer() {
    if (TurnOfPlayer) TurnOfPlayer->setActive(false);
}

void StikerControllerFor23D::whiteDisableBanner() {
    if (GameManager3D::instance && GameManager3D::instance->QueenBannerPlayer1)
        GameManager3D::instance->QueenBannerPlayer1->setActive(false);
}

void StikerControllerFor23D::blackDisableBanner() {
    if (GameManager3D::instance && GameManager3D::instance->QueenBannerPlayer2)
        GameManager3D::instance->QueenBannerPlayer2->setActive(false);
}

void StikerControllerFor23D::stopAudio() {
    if (audioSource.size() > 1) audioSource[1]->pause();
}

void StikerControllerFor23D::stopStriker() {
    if (rb) rb->setConstraints(Constraints::FreezeAll);
    if (col && !col->isTrigger()) col->setTrigger(true);
}

void StikerControllerFor23D::onEnterTrigger(Collider& other) {
    Object& o = other.object();
    if (isPieceTag(o.tag)) {
        if (std::find(overlapped_.begin(), overlapped_.end(), &o) == overlapped_.end())
            overlapped_.push_back(&o);
        if (isStrikerSet) {
            if (rotateScript3D) rotateScript3D->CanHit = false;
            Triggerobj = &o;
        }
    }
    if (o.tag == kPocketTag && rb && rb->velocity().magnitude() > 20) rb->setVelocity(rb->velocity() * 0.3f);
}

void StikerControllerFor23D::onLeaveTrigger(Collider& other) {
    Object& o = other.object();
    if (!isPieceTag(o.tag)) return;
    std::erase(overlapped_, &o);
    // Only when it has left every piece: leaving the last one entered is not enough.
    if (isStrikerSet && overlapped_.empty() && rotateScript3D) rotateScript3D->CanHit = true;
}

void StikerControllerFor23D::onContactBegin(const Collision& c) {
    AudioManager* am = AudioManager::instance;
    if (!c.other || audioSource.empty() || !am) return;
    const std::string& tag = c.other->tag;
    AudioSource* fx = audioSource[0];
    int id;
    if (isPieceTag(tag)) {
        fx->setVolume((c.body ? c.body->velocity().magnitude() : 0) * float(engine().time().deltaTime) * 2);
        if (!(fx->volume() > 0.005f) || !TemporaryGameVars::isSoundPlay) return;
        id = am->sfx_striker_hits_puck_1Id;
    } else if (tag == kRimTag) {
        fx->setVolume((rb ? rb->velocity().magnitude() : 0) * float(engine().time().deltaTime) * 2);
        if (!TemporaryGameVars::isSoundPlay) return;
        id = am->sfx_puck_hits_edge_1Id;
    } else {
        return;
    }
    AudioManager::playOneShot(id, fx->volume());
}

}  // namespace irorov
