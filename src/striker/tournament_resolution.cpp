// SPDX-License-Identifier: MIT
// The tournament's referee: one board of the match, stroke by stroke. The breaker plays white;
// an own man (or the queen under its rule) earns another stroke; the striker costs a man (or a
// due); the opponent's man ends the turn; the last man waits for the queen's cover.
#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "match/match_tally.h"
#include "match/tournament.h"
#include "platform/core/log.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

void StikerControllerFor23D::SetStrikeDirectionTournament() {
    GameManager3D* gm = GameManager3D::instance;
    if (!gm) return;
    beginResolution();

    const bool p1 = strikeDirection == Direction::Down;
    const int me = p1 ? 1 : 2, other = 3 - me;
    const std::string own = ownColourName(strikeDirection);
    const bool white = own == kWhiteName;
    auto& ownTray = white ? gm->WhiteCarrommen : gm->BlackCarrommen;
    auto& otherTray = white ? gm->BlackCarrommen : gm->WhiteCarrommen;
    auto ownMuko = [&] { white ? gm->WhiteMuko() : gm->BlackMuko(); };
    auto queenBack = [&] {
        returnQueen();
        removeQueenEntry(false, "");
    };
    int ownMen = 0, otherMen = 0;
    bool queenIn = false;
    for (Object* o : Global::SameTimePocketedPicesList) {
        if (o->name == kQueenName)
            queenIn = true;
        else if (o->name == own)
            ++ownMen;
        else
            ++otherMen;
    }
    int& dues = Tournament::dues[me - 1];
    const bool coverDue = !gm->isQueenCoved && gm->isQueenCovChance;

    bool keep = false;
    if (Global::isFaul) {
        // The striker: the stroke's own men come back, then the penalty man, or a due.
        Global::isFaul = false;
        for (int i = 0; i < ownMen; ++i) ownMuko();
        if (!ownTray.empty()) {
            ownMuko();
        } else {
            ++dues;
            Log::line("due Player" + std::to_string(me) + " " + std::to_string(dues));
        }
        if (!gm->isQueenCoved && (queenIn || coverDue)) queenBack();
    } else {
        // The queen: pocketed after an own man (this stroke's counts), covered by an own man in
        // the same stroke or the next one.
        bool queenKeeps = false;
        if (coverDue) {
            if (ownMen > 0) {
                coverQueen(p1);
                Tournament::coveredBy = me;
            } else {
                queenBack();
            }
        } else if (queenIn && !gm->isQueenCoved) {
            if (ownTray.empty()) {
                queenBack();
            } else if (ownMen > 0) {
                coverQueen(p1);
                Tournament::coveredBy = me;
            } else {
                gm->isQueenCovChance = true;
                queenKeeps = true;
            }
        }
        keep = ownMen > 0 || queenKeeps;
        // The opponent's man counts for him and ends the turn; a cover can no longer follow.
        if (otherMen > 0) {
            keep = false;
            if (!gm->isQueenCoved && gm->isQueenCovChance) queenBack();
        }
        // Dues are paid as soon as there is a man to pay with.
        while (dues > 0 && !ownTray.empty()) {
            ownMuko();
            --dues;
            Log::line("due paid Player" + std::to_string(me));
        }
        // The last man before the queen's cover: that man and a penalty man come back.
        if (ownTray.size() >= size_t(rules::kMenPerColour) && !gm->isQueenCoved) {
            ownMuko();
            ownMuko();
            keep = false;
            ++MatchTally::fouls;
            Log::line("last man too early");
            gm->showFaulImage();
        }
    }

    // The board's end: the opponent's last man loses it; all nine with the queen covered win it.
    int winner = 0;
    if (otherMen > 0 && otherTray.size() >= size_t(rules::kMenPerColour))
        winner = other;
    else if (ownTray.size() >= size_t(rules::kMenPerColour) && gm->isQueenCoved)
        winner = me;

    leaveBoard();
    if (winner) {
        const auto& loserTray = winner == me ? otherTray : ownTray;
        gm->BoardWon(winner, rules::kMenPerColour - int(loserTray.size()), Tournament::coveredBy == winner);
        return;
    }
    bool nextP1 = keep ? p1 : !p1;
    handOver(nextP1 ? Direction::Down : Direction::Up);
}

}  // namespace irorov
