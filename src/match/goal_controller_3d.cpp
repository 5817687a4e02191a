// SPDX-License-Identifier: MIT
#include "match/goal_controller_3d.h"

#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/kukri_script_3d.h"
#include "match/match_rules.h"
#include "match/match_tally.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

// Turns a collider entering the pocket into match state: who pocketed it, what fell in during this
// shot, and whether it was a foul. start fetches the sound source, then onEnterTrigger sorts the
// object by tag and writes what it finds to Global and GameManager3D. A man or the queen is then
// handed to KukriScript3D::DisableKukri, which picks the tray from those globals, so they must be
// written before that call. The side comes from the striker's current strike direction, not from
// the piece.
void GoalController3D::start() {
    audioSource = object().get<AudioSource>();
    if (audioSource) {
        audioSource->playWhenLive = false;
        if (AudioManager::instance) audioSource->clip = AudioManager::instance->sfx_puck_pot_3;
    }
    Queen = engine().findByTag(kQueenTag);
    Player = engine().findByTag(kStrikerTag);
}

void GoalController3D::onEnterTrigger(Collider& other) {
    Object& b = other.object();
    const std::string& tag = b.tag;
    GameManager3D* gm = GameManager3D::instance;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    // Without a striker controller the shot counts as the Down side's, so a man is credited to
    // Player1 and the queen to "down".
    bool up = sc && sc->strikeDirection == Direction::Up;

    if (isPieceTag(tag) || tag == kStrikerTag) {
        RigidBody* rb = b.get<RigidBody>();
        // The volume follows the distance covered in one frame: 15 units/s at a deltaTime of 0.02
        // gives 15 * 0.02 * 2 = 0.6. An object without a body gives 0.
        float v = rb ? rb->velocity().magnitude() * float(engine().time().deltaTime) * 2 : 0;
        if (audioSource) audioSource->setVolume(v);
        if (AudioManager* am = AudioManager::instance)
            AudioManager::playOneShot(am->sfx_puck_pot_3Id,
                                      audioSource ? audioSource->volume() : clampf(v, 0, 1));
    }
    if (tag == kCarromManTag) {
        Global::SameTimePocketedPicesList.push_back(&b);
        if (up) {
            Global::KukriKonathiNikli = "Player2";
            Log::line("kukri 2 thi nikli");
        } else {
            Global::KukriKonathiNikli = "Player1";
            Log::line("kukri 1 thi nikli");
        }
        if (b.name == kBlackName) {
            if (gm) gm->isblacknikli = true;
            Log::line("Black kukri nikli");
        }
        if (b.name == kWhiteName) {
            if (gm) gm->iswhitenikli = true;
            Log::line("White kukri nikli");
        }
        if (auto* k = b.get<KukriScript3D>()) k->DisableKukri();
    }
    // A pocketed striker stays out of sight in the hole until it is prepared for the next turn.
    if (tag == kStrikerTag)
        if (Renderer* r = b.get<Renderer>()) r->visible = false;
    // While isFaul is set, a further striker entry neither raises the tally nor calls Faul again,
    // so one foul is counted once.
    if (tag == kStrikerTag && !Global::isFaul) {
        Log::line("faul");
        Global::isFaul = true;
        ++MatchTally::fouls;
        if (sc) sc->Faul();
        if (AudioManager::instance) AudioManager::instance->playFoulGame();
    }
    if (tag == kQueenTag) {
        Global::QueenKonathiThiNikli = up ? "up" : "down";
        Global::SameTimePocketedPicesList.push_back(&b);
        if (auto* k = b.get<KukriScript3D>()) k->DisableKukri();
        Log::line("Queen nikli");
        if (gm) gm->isQueennikli = true;
    }
}

}  // namespace irorov
