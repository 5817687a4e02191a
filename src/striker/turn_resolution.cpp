// SPDX-License-Identifier: MIT
// The two referees of the single-board games, the count game and the score game, and what they
// share with the tournament's referee: the hand-over, the queen's return and cover.
#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/kukri_script_3d.h"
#include "match/match_rules.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {

void StikerControllerFor23D::removeQueenEntry(bool logFound, const char* mark) {
    auto& list = Global::SameTimePocketedPicesList;
    auto it = std::find_if(list.begin(), list.end(), [](Object* o) { return o->name == kQueenName; });
    if (it == list.end()) return;
    list.erase(it);
    if (logFound) Log::line(mark);
}

// The queen goes back to the board and no cover is due.
void StikerControllerFor23D::returnQueen() {
    GameManager3D* gm = GameManager3D::instance;
    gm->isQueenCovChance = false;
    gm->isQueennikli = false;
    gm->QueenMuko();
}

// The shooter covered the queen: his marker for the rest of the match, his banner for 2 s.
void StikerControllerFor23D::coverQueen(bool p1) {
    GameManager3D* gm = GameManager3D::instance;
    gm->isQueenCoved = true;
    gm->isQueenCovChance = false;
    Image* marker = p1 ? gm->QueenOfPlayerW : gm->QueenOfPlayerB;
    Object* banner = p1 ? gm->QueenBannerPlayer1 : gm->QueenBannerPlayer2;
    if (marker) marker->object().setActive(true);
    if (banner) banner->setActive(true);
    callAfter(p1 ? "whiteDisableBanner" : "blackDisableBanner", 2);
    if (AudioManager::instance) AudioManager::instance->playQueenCoverSuccess();
}

void StikerControllerFor23D::handOver(Direction next) {
    bool shooterDown = strikeDirection == Direction::Down;
    bool nextDown = next == Direction::Down;
    handedTo = next;
    auto texture = [](Object* o, const Texture* t) {
        if (Renderer* r = o ? o->get<Renderer>() : nullptr) r->material.mainTexture = t;
    };
    auto glide = [](Object* o, Vec3 from, Vec3 to, bool sound, Direction d) {
        if (auto* a = o ? o->get<strikerAnim>() : nullptr) a->startStrikerAnim(from, to, sound, d);
    };
    auto handle = [](Slider* s) { return s && s->handle ? s->handle->position() : Vec3{}; };
    Vec3 last = object().position();
    Vec3 down = sliderPosDown ? sliderPosDown->position() : Vec3{};
    Vec3 up = sliderPosUp ? sliderPosUp->position() : Vec3{};
    if (!shooterDown && nextDown) {
        texture(strikerEnable, TemporaryGameVars::Player1Striker);
        texture(strikerDisable, TemporaryGameVars::Player2Striker);
        glide(strikerEnable, handle(DownS), down, true, Direction::Down);
        glide(strikerDisable, last, handle(UpS), false, Direction::Down);
    } else if (shooterDown && nextDown) {
        texture(strikerEnable, TemporaryGameVars::Player1Striker);
        glide(strikerEnable, last, down, true, Direction::Down);
    } else if (!shooterDown && !nextDown) {
        texture(strikerEnable, TemporaryGameVars::Player2Striker);
        glide(strikerEnable, last, up, true, Direction::Up);
    } else {
        texture(strikerEnable, TemporaryGameVars::Player2Striker);
        texture(strikerDisable, TemporaryGameVars::Player1Striker);
        glide(strikerEnable, handle(UpS), up, true, Direction::Up);
        glide(strikerDisable, last, handle(DownS), false, Direction::Up);
    }
    showTurnOfPlayer(nextDown ? "Turn Of Player1" : "Turn Of Player2");
}

void StikerControllerFor23D::leaveBoard() {
    object().setActive(false);
    if (rotateScript3D && rotateScript3D->isRotate) rotateScript3D->DisableRotate();
}

// Step 5 of both referees: the penalty man goes back, one more for every man pocketed with the
// striker, and a queen pocketed with it. The shooter keeps the turn only while his cover is due.
// `marks`: the score game logs its branch markers.
bool StikerControllerFor23D::applyFoul(const std::function<void()>& ownMuko, bool marks) {
    GameManager3D* gm = GameManager3D::instance;
    if (marks) Log::line("13");
    Global::isFaul = false;
    ownMuko();
    for (Object* o : Global::SameTimePocketedPicesList) {
        if (o->name == kQueenName) {
            if (marks) {
                Log::line("14");
                Log::line("Queen fari thi mukva ni");
            }
            returnQueen();
        } else {
            if (marks) Log::line("15");
            ownMuko();
        }
    }
    bool keep = !gm->isQueenCoved && gm->isQueenCovChance;
    if (marks && keep) Log::line("16");
    return keep;
}

// The tail of both referees: the striker leaves the board, goes to the next shooter, and once the
// queen is covered the winner is looked for.
void StikerControllerFor23D::endResolution(Direction next) {
    leaveBoard();
    handOver(next);
    if (GameManager3D::instance->isQueenCoved) GameManager3D::instance->WinnerDecisider();
}

// Step 1 of both referees: the turn is over and the striker becomes a held trigger again.
void StikerControllerFor23D::beginResolution() {
    isStrikerSet = false;
    issetDir = false;
    if (col && !col->isTrigger()) col->setTrigger(true);
    if (rb) rb->setConstraints(Constraints::FreezePositionY | Constraints::FreezeRotation);
}

void StikerControllerFor23D::SetStrikeDirection() {
    GameManager3D* gm = GameManager3D::instance;
    if (!gm) return;
    beginResolution();

    bool p1 = strikeDirection == Direction::Down;
    bool ownFlag = p1 ? gm->iswhitenikli : gm->isblacknikli;
    auto& ownTray = p1 ? gm->WhiteCarrommen : gm->BlackCarrommen;
    auto ownMuko = [&] { p1 ? gm->WhiteMuko() : gm->BlackMuko(); };

    // 2. Own colour, and the cover.
    bool keep = ownFlag;
    if (ownFlag && !gm->isQueenCoved && gm->isQueenCovChance && gm->isQueennikli && !Global::isFaul)
        coverQueen(p1);
    // 3. Failed cover.
    if (!gm->isQueenCoved && gm->isQueenCovChance && !Global::isFaul) {
        returnQueen();
        removeQueenEntry(false, "");
        keep = false;
    }
    // 4. Queen off the board, not covered.
    if (gm->isQueennikli && !gm->isQueenCoved) {
        if (ownTray.empty()) {
            returnQueen();
            removeQueenEntry(false, "");
            keep = false;
        } else {
            gm->isQueenCovChance = true;
            keep = true;
        }
    }
    // 5. Foul.
    if (Global::isFaul) keep = applyFoul(ownMuko, false);
    // 6. Early clearance.
    if (!gm->isQueennikli && !gm->isQueenCoved) {
        if (gm->WhiteCarrommen.size() >= size_t(rules::kMenPerColour)) {
            gm->WhiteMuko();
            gm->WhiteMuko();
        }
        if (gm->BlackCarrommen.size() >= size_t(rules::kMenPerColour)) {
            gm->BlackMuko();
            gm->BlackMuko();
        }
    }
    // 7 to 9: next shooter, the hand-over, the winner check.
    bool nextP1 = keep ? p1 : !p1;
    endResolution(nextP1 ? Direction::Down : Direction::Up);
}

void StikerControllerFor23D::SetStrikeDirectionWithScore() {
    GameManager3D* gm = GameManager3D::instance;
    if (!gm) return;
    beginResolution();
    bool change = false;
    bool p1 = strikeDirection == Direction::Down;
    auto ownMuko = [&] { p1 ? gm->player1nikukriMuko() : gm->player2nikukriMuko(); };
    auto queenBack = [&](bool logFound, const char* mark) {
        Log::line("Queen fari thi mukva ni");
        returnQueen();
        removeQueenEntry(logFound, mark);
    };

    // 2. Men pocketed.
    if (gm->iswhitenikli || gm->isblacknikli) {
        Log::line("3");
        change = false;
        if (!gm->isQueenCoved && gm->isQueenCovChance) {
            Log::line("4");
            if (gm->isQueennikli && !Global::isFaul) {
                Log::line("5");
                gm->isQueenCoved = true;
                gm->isQueenCovChance = false;
                int value = rules::kQueenPoints;
                if (gm->queen)
                    if (auto* k = gm->queen->get<KukriScript3D>()) value = k->KukriScoreValue;
                if (!p1) {
                    if (gm->QueenOfPlayerB) gm->QueenOfPlayerB->object().setActive(true);
                    if (gm->QueenBannerPlayer2) gm->QueenBannerPlayer2->setActive(true);
                    callAfter("blackDisableBanner", 2);
                    Log::line("Queen player2 ni thai gai");
                    gm->player2Score += value;
                } else {
                    if (gm->QueenOfPlayerW) gm->QueenOfPlayerW->object().setActive(true);
                    if (gm->QueenBannerPlayer1) gm->QueenBannerPlayer1->setActive(true);
                    callAfter("whiteDisableBanner", 2);
                    Log::line("Queen player1 ni thai gai");
                    gm->player1Score += value;
                }
                if (AudioManager::instance) AudioManager::instance->playQueenCoverSuccess();
            }
        }
    } else {
        Log::line("6");
        change = true;
    }
    // 3. Failed cover.
    if (!gm->isQueenCoved && gm->isQueenCovChance && !Global::isFaul) {
        Log::line("7");
        change = true;
        queenBack(true, "8");
    }
    // 4. Queen off the board, not covered.
    if (gm->isQueennikli && !gm->isQueenCoved) {
        Log::line("9");
        if (gm->Player1Carrommen.empty() || gm->Player2Carrommen.empty()) {
            Log::line("11");
            change = true;
            queenBack(true, "12");
        } else {
            Log::line("10");
            gm->isQueenCovChance = true;
            change = false;
        }
    }
    // 5. Foul.
    if (Global::isFaul) change = !applyFoul(ownMuko, true);
    // 6. Early clearance.
    if (!gm->isQueennikli && !gm->isQueenCoved && gm->AllCarrommen.size() <= 2) {
        ownMuko();
        ownMuko();
    }
    // 7 to 10: next shooter, the hand-over, the winner check.
    Log::line(std::string("ischangeDirection=") + (change ? "True" : "False"));
    bool nextP1 = change ? !p1 : p1;
    endResolution(nextP1 ? Direction::Down : Direction::Up);
}

}  // namespace irorov
