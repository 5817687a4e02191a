// SPDX-License-Identifier: MIT
#include "match/kukri_script_3d.h"

#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "match/tournament.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

// Moves a piece between board and tray in timed stages and voices its contacts. DisableKukri notes
// where the piece fell and where it must go, callDisable follows a second later through the name
// bound here, update then glides the piece, and endGlide books it with GameManager3D and hides it.
// The way back runs on targetPos and isSet: while isSet is false, update carries the piece to
// targetPos and makes it solid again. KukriCheck3D separately lists the pieces inside its own
// trigger.
KukriScript3D::KukriScript3D() {
    method("callDisable", [this] { callDisable(); });
}

void KukriScript3D::start() {
    const std::string& n = object().name;
    KukriScoreValue = rules::pointsOf(n);
    audioSource = object().getAll<AudioSource>();
    if (audioSource.size() > 0) {
        audioSource[0]->playWhenLive = false;
        audioSource[0]->loop = false;
    }
    // Source 0 takes the contact and tray clips, source 1 the sliding loop, so the order of the
    // sources on the object matters.
    if (audioSource.size() > 1) AudioManager::setUpSlidingLoop(*audioSource[1]);
    isSet = true;
    r = object().get<Renderer>();
    rb = object().get<RigidBody>();
    if (r) {
        // The colour is kept so that EnableKukri can restore it at full alpha.
        materialColor = r->material.color;
        r->material.color = {materialColor.r, materialColor.g, materialColor.b, 1};
    }
    blackParent = engine().find(kBlackTrayName);
    whiteParent = engine().find(kWhiteTrayName);
}

void KukriScript3D::update() {
    const float dt = float(engine().time().deltaTime);
    // Rolling sound.
    if (rb && audioSource.size() > 1) AudioManager::slide(*audioSource[1], rb->velocity().magnitude(), dt);
    // Return glide.
    if (!isSet) {
        object().setLocalEulerDegrees({0, 0, 0});
        // A step covers at most 35 * dt, which is 0.7 units at a dt of 0.02, and does not
        // overshoot. Within 0.2 units the piece is snapped onto its spot, becomes solid and loses
        // its speed, so that it does not drift off.
        Vec3 p = Vec3::moveTowards(object().position(), targetPos, 35.0f * dt);
        object().setPosition(p);
        if (Vec3::distance(p, targetPos) < 0.2f) {
            Log::line("done");
            isSet = true;
            if (auto* col = object().get<Collider>()) {
                col->setEnabled(true);
                col->setTrigger(false);
            }
            object().setPosition(targetPos);
            if (rb) rb->setVelocity({0, 0, 0});
        }
    }
    // Pocketing glide.
    if (disable && isStartAnim) {
        // The glide advances startPosition instead of reading the object's position back, so
        // physics moving the body cannot bend the path. The last step lands on the target itself,
        // which is why a tolerance as small as 0.001 is met.
        startPosition = Vec3::moveTowards(startPosition, endPosition, 40.0f * dt);
        object().setPosition(startPosition);
        if (Vec3::distance(startPosition, endPosition) < 0.001f) endGlide();
    }
}

// Rotation lock while fast, at every physics step.
void KukriScript3D::beforePhysicsStep() {
    if (!rb) return;
    uint32_t c = rb->constraints();
    // The limit is a squared speed: 0.09 means 0.3 units/s, so a man at 0.2 (squared 0.04) may
    // turn and one at 0.5 (squared 0.25) may not.
    bool fast = rb->velocity().sqrMagnitude() >= rules::kFastManSquared;
    // Other constraints on the body are carried over unchanged, and the body is written to only
    // when the mask really differs.
    uint32_t want = fast ? (c | Constraints::FreezeRotation) : (c & ~uint32_t(Constraints::FreezeRotation));
    if (want != c) rb->setConstraints(want);
}

// Clearing isStartAnim and disable keeps update from booking the same piece again in the next
// frame. In the score game a man goes, with his points, to the player who pocketed him; otherwise
// he joins the list of his colour, whoever pocketed him.
void KukriScript3D::endGlide() {
    GameManager3D* gm = GameManager3D::instance;
    isStartAnim = false;
    if (auto* col = object().get<Collider>()) col->setEnabled(false);
    disable = false;
    if (gm) gm->nikleliKukrio.push_back(&object());
    const std::string& n = object().name;
    if (gm && isManName(n)) {
        if (!TemporaryGameVars::isPlayWithScore) {
            // The tray follows the colour's owner but the list follows the colour itself: on an
            // even tournament board a white man is placed at the black anchor and still joins
            // WhiteCarrommen.
            if (Object* anchor = colourAnchor()) object().setPosition(anchor->position());
            (n == kWhiteName ? gm->WhiteCarrommen : gm->BlackCarrommen).push_back(&object());
        } else if (Global::KukriKonathiNikli == "Player1") {
            if (whiteParent) object().setPosition(whiteParent->position());
            gm->Player1Carrommen.push_back(&object());
            gm->player1Score += KukriScoreValue;
            Log::line("ADD Player1Carromn = " + std::to_string(gm->Player1Carrommen.size()));
        } else {
            if (blackParent) object().setPosition(blackParent->position());
            gm->Player2Carrommen.push_back(&object());
            gm->player2Score += KukriScoreValue;
            Log::line("ADD Player2Carromn =" + std::to_string(gm->Player2Carrommen.size()));
        }
    }
    object().setActive(false);
    // The queen adds to no score and no men's list here; the marker image of the side that
    // pocketed her is shown in her place.
    if (gm && object().tag == kQueenTag) {
        if (Global::QueenKonathiThiNikli == "down" && gm->QueenOfPlayerW)
            gm->QueenOfPlayerW->object().setActive(true);
        if (Global::QueenKonathiThiNikli == "up" && gm->QueenOfPlayerB)
            gm->QueenOfPlayerB->object().setActive(true);
    }
}

Object* KukriScript3D::colourAnchor() const {
    return ownerOfColour(object().name) == Direction::Down ? whiteParent : blackParent;
}

void KukriScript3D::DisableKukri() {
    // For this second the piece stays in AllCarrommen and so still counts as being on the board.
    callAfter("callDisable", 1.0);
    // Noted now, so that the glide starts from the hole even if the body moves on during the
    // delay.
    startPosition = object().position();
    const std::string& n = object().name;
    AudioManager* am = AudioManager::instance;
    GameManager3D* gm = GameManager3D::instance;
    if (isManName(n)) {
        Object* anchor = nullptr;
        if (!TemporaryGameVars::isPlayWithScore) {
            anchor = colourAnchor();
        } else if (Global::KukriKonathiNikli == "Player2") {
            anchor = blackParent;
            Log::line("end position is player2");
        } else {
            anchor = whiteParent;
            Log::line("end position is player1");
        }
        if (anchor) endPosition = anchor->position();
        if (!audioSource.empty() && am) audioSource[0]->clip = am->sfx_puck_addToPuckCounter;
    } else if (n == kQueenName) {
        if (!audioSource.empty() && am) audioSource[0]->clip = am->sfx_queen_addToPuckCounter;
        Image* marker = nullptr;
        if (gm && Global::QueenKonathiThiNikli == "down") marker = gm->QueenOfPlayerW;
        if (gm && Global::QueenKonathiThiNikli == "up") marker = gm->QueenOfPlayerB;
        if (marker) endPosition = marker->object().position();
    }
}

void KukriScript3D::callDisable() {
    disable = true;
    isStartAnim = true;
    // Lifted out of the hole it crosses the board: it must pass through the pieces there, not
    // shove them. A trigger still meets the volumes that must see it.
    if (auto* col = object().get<Collider>()) col->setTrigger(true);
    // From here on the piece is off the board for code that goes by AllCarrommen, such as
    // readBoard, although it has yet to reach its tray.
    if (GameManager3D* gm = GameManager3D::instance) std::erase(gm->AllCarrommen, &object());
    if (!audioSource.empty()) audioSource[0]->setVolume(1);
    if (AudioManager* am = AudioManager::instance) {
        const std::string& n = object().name;
        if (isManName(n)) AudioManager::playWithoutRestart(am->sfx_puck_addToPuckCounterId, 1);
        if (n == kQueenName) AudioManager::playWithoutRestart(am->sfx_queen_addToPuckCounterId, 1);
    }
}

// Readies a piece for its return: a man is put back at his tray anchor, while the queen stays
// where she is and both her markers are hidden, whichever side had her. Clearing disable stops a
// pocketing glide. isSet is not touched, so update starts the glide back only once isSet is made
// false, and targetPos must be right by then.
void KukriScript3D::EnableKukri() {
    const std::string& n = object().name;
    if (isManName(n))
        if (Object* anchor = colourAnchor()) object().setPosition(anchor->position());
    if (n == kQueenName) {
        AudioManager* am = AudioManager::instance;
        GameManager3D* gm = GameManager3D::instance;
        if (!audioSource.empty() && am) audioSource[0]->clip = am->sfx_queen_cover_fail;
        if (gm && gm->QueenOfPlayerW) gm->QueenOfPlayerW->object().setActive(false);
        if (gm && gm->QueenOfPlayerB) gm->QueenOfPlayerB->object().setActive(false);
        if (!audioSource.empty()) audioSource[0]->setVolume(1);
        if (am) AudioManager::playWithoutRestart(am->sfx_queen_cover_failId, 1);
    }
    if (auto* col = object().get<Collider>()) col->setEnabled(true);
    disable = false;
    f = 1;
    if (r) r->material.color = {materialColor.r, materialColor.g, materialColor.b, f};
}

// The loudness comes from c.body for a hit on a piece or the striker, and from this piece's own
// body for a hit on the rim. Contacts with other tags are silent.
void KukriScript3D::onContactBegin(const Collision& c) {
    if (!c.other || audioSource.empty()) return;
    AudioManager* am = AudioManager::instance;
    if (!am) return;
    const std::string& tag = c.other->tag;
    float speed = 0;
    AudioClip* clip = nullptr;
    int id = -1;
    float gate = 0;
    bool gated = true;
    if (isPieceTag(tag)) {
        speed = c.body ? c.body->velocity().magnitude() : 0;
        clip = am->sfx_puck_hits_puck_1;
        id = am->sfx_puck_hits_puck_1Id;
        gate = 0.05f;
    } else if (tag == kStrikerTag) {
        speed = c.body ? c.body->velocity().magnitude() : 0;
        clip = am->sfx_striker_hits_puck_1;
        id = am->sfx_striker_hits_puck_1Id;
        gate = 0.05f;
    } else if (tag == kRimTag) {
        speed = rb ? rb->velocity().magnitude() : 0;
        clip = am->sfx_puck_hits_edge_1;
        id = am->sfx_puck_hits_edge_1Id;
        gated = false;
    } else {
        return;
    }
    AudioSource* fx = audioSource[0];
    fx->clip = clip;
    // The tests below read the volume back from the source. At a deltaTime of 0.02, speed 1 gives
    // 0.04 and is dropped by the 0.05 gate, while speed 6 gives 0.24 and is heard.
    fx->setVolume(speed * float(engine().time().deltaTime) * 2);
    if (!TemporaryGameVars::isSoundPlay) return;
    if (gated && !(fx->volume() > gate)) return;
    // A sound still running is rewound so that the new hit is heard from its beginning. A rim hit
    // has no gate, so even a soft one gets this far.
    if (NativeAudio::isPlaying(id)) {
        NativeAudio::pause(id);
        NativeAudio::seek(id, 0);
    }
    if (fx->volume() > 0.2f) {
        NativeAudio::play(id);
        NativeAudio::setVolume(id, fx->volume(), -1);
    }
}

void KukriScript3D::onEnterTrigger(Collider& other) {
    if (other.object().tag == kPocketTag && rb) rb->setVelocity(rb->velocity() * 0.5f);
}

void KukriCheck3D::onEnterTrigger(Collider& other) {
    const std::string& tag = other.object().tag;
    if (isPieceTag(tag)) {
        objs.push_back(&other.object());
        isEmpty = false;
    }
}

// The list may be out of date after a time unwatched, so watching begins with a new one built from
// the current overlaps. A call that changes nothing returns early and leaves objs and isEmpty as
// they stand.
void KukriCheck3D::setWatched(bool watched) {
    Collider* col = object().get<Collider>();
    if (!col || col->watched() == watched) return;
    col->setWatched(watched);
    if (!watched) return;
    objs.clear();
    for (Collider* c : col->overlapping())
        if (isPieceTag(c->object().tag)) objs.push_back(&c->object());
    isEmpty = objs.empty();
}

// isEmpty is a flag of its own, not computed from objs: it turns true here when a collider leaves,
// piece or not, and no piece remains in the list.
void KukriCheck3D::onLeaveTrigger(Collider& other) {
    const std::string& tag = other.object().tag;
    if (isPieceTag(tag)) {
        auto it = std::find(objs.begin(), objs.end(), &other.object());
        if (it != objs.end()) objs.erase(it);
    }
    if (objs.empty()) isEmpty = true;
}

}  // namespace irorov
