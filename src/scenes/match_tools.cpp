// SPDX-License-Identifier: MIT
#include "scenes/match_tools.h"

#include <cstdio>

#include "match/game_manager_3d.h"
#include "match/kukri_script_3d.h"
#include "match/match_rules.h"
#include "match/tournament.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "scenes/board_feel.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

// Applies the board file in two passes, pieces placed on the board first and pocketed ones second,
// whatever their order in the file. Pieces named by no item stay where they are. Without a match
// manager it does nothing.
void BoardSetup::start() {
    GameManager3D* gm = GameManager3D::instance;
    if (!gm) return;
    // A copy, because the tray pass erases from AllCarrommen while `next` still searches this
    // list.
    std::vector<Object*> pieces = gm->AllCarrommen;
    std::vector<Object*> used;
    // Gives the first piece of that name not handed out yet, so repeated names take different
    // pieces. With nine pieces of a name and two placed, a tray item of count 8 gets the remaining
    // seven, then null ends its loop.
    auto next = [&](const std::string& name) -> Object* {
        for (Object* o : pieces)
            if (o->name == name && std::find(used.begin(), used.end(), o) == used.end()) {
                used.push_back(o);
                return o;
            }
        return nullptr;
    };
    for (const BoardItem& it : board.items) {
        if (it.kind != BoardItem::Place) continue;
        if (Object* o = next(it.name)) o->setPosition({it.x, board_feel::kPieceRestY, it.z});
    }
    for (const BoardItem& it : board.items) {
        if (it.kind != BoardItem::Tray) continue;
        bool score = TemporaryGameVars::isPlayWithScore;
        for (int i = 0; i < it.count; ++i) {
            Object* o = next(it.name);
            if (!o) break;
            // With scores, the file says who pocketed the piece, and any player other than
            // "Player2" means player 1. Otherwise the colour decides.
            bool p2 = score ? it.player == "Player2" : ownerOfColour(it.name) == Direction::Up;
            Object* anchor = engine().find(p2 ? kBlackTrayName : kWhiteTrayName);
            if (anchor) o->setPosition(anchor->position());
            // From here the piece is treated as pocketed: its collider is off, it leaves
            // AllCarrommen and it joins one list of pocketed pieces.
            if (auto* c = o->get<Collider>()) c->setEnabled(false);
            std::erase(gm->AllCarrommen, o);
            int value = rules::pointsOf(it.name);
            // Without scores the lists go by colour and the points stay unchanged. With scores the
            // piece goes to its player's list and adds its value, so a count of 3 adds three times
            // that value.
            if (!score) {
                (it.name == kWhiteName ? gm->WhiteCarrommen : gm->BlackCarrommen).push_back(o);
            } else if (p2) {
                gm->Player2Carrommen.push_back(o);
                gm->player2Score += value;
            } else {
                gm->Player1Carrommen.push_back(o);
                gm->player1Score += value;
            }
            // pieceState reports an inactive piece as "tray".
            o->setActive(false);
        }
    }
}

namespace {
// Four fixed decimals, so -3.45 becomes "-3.4500".
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}
std::string str(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without the cast. With it, UTF-8 text goes through unchanged.
        if (static_cast<unsigned char>(c) < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
            continue;
        }
        out += c;
    }
    return out + "\"";
}
}  // namespace

// The first test that holds wins, so the order matters: an inactive piece is "tray" whatever its
// script or body says, and a gliding one is never "falling". A pending callDisable counts as
// falling even when the body reports neither state.
std::string pieceState(Object& o) {
    if (!o.activeInTree()) return "tray";
    auto* k = o.get<KukriScript3D>();
    if (k && !k->isSet) return "returning";
    if (k && k->isStartAnim) return "gliding";
    auto* rb = o.get<RigidBody>();
    if ((rb && (rb->falling() || rb->inHole())) || (k && k->hasPendingCall("callDisable"))) return "falling";
    return "board";
}
namespace {
// The match of boards: the board being played, who plays white on it, the points, this
// board's dues and cover, and every board booked so far.
std::string tournamentJson() {
    auto pair = [](const int v[2]) { return "[" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + "]"; };
    // A fragment, not a whole document: it is one member of the object matchStateJson builds and
    // ends with a comma, so another member must follow it.
    std::string j = "  \"tournament\": {\"board\": " + std::to_string(Tournament::board) +
                    ", \"white\": " + str(Tournament::breaker() == Direction::Down ? "Player1" : "Player2") +
                    ", \"points\": " + pair(Tournament::points) + ", \"dues\": " + pair(Tournament::dues) +
                    ", \"coveredBy\": " + std::to_string(Tournament::coveredBy) + ", \"results\": [";
    for (size_t i = 0; i < Tournament::results.size(); ++i) {
        const BoardResult& r = Tournament::results[i];
        j += std::string(i ? ", " : "") + "{\"board\": " + std::to_string(r.board) +
             ", \"winner\": " + std::to_string(r.winner) + ", \"men\": " + std::to_string(r.men) +
             ", \"queen\": " + (r.queen ? "true" : "false") + ", \"points\": " + std::to_string(r.points) +
             "}";
    }
    return j + "]},\n";
}
}  // namespace

// Builds the report by hand, one member after another. It works without a manager or a controller:
// flags become false, counts and scores 0, the winner null, the shooter "Player1" and the
// striker's position zero.
std::string matchStateJson(Engine& engine) {
    GameManager3D* gm = GameManager3D::instance;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    // The first flag set in this order names the mode, and "count" means none is set.
    std::string mode = TemporaryGameVars::isPlayWithScore    ? "score"
                       : TemporaryGameVars::isPlayTournament ? "tournament"
                       : TemporaryGameVars::isPlayWithRobot  ? "robot"
                                                             : "count";
    std::string j = "{\n";
    j += "  \"mode\": " + str(mode) + ",\n";
    j += "  \"shooter\": " + str(sc && sc->strikeDirection == Direction::Up ? "Player2" : "Player1") + ",\n";
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    j += "  \"isStrikerSet\": " + b(sc && sc->isStrikerSet) + ",\n";
    j += "  \"isQueennikli\": " + b(gm && gm->isQueennikli) + ",\n";
    j += "  \"isQueenCovChance\": " + b(gm && gm->isQueenCovChance) + ",\n";
    j += "  \"isQueenCoved\": " + b(gm && gm->isQueenCoved) + ",\n";
    auto len = [&](const std::vector<Object*>* v) { return std::to_string(v ? v->size() : 0); };
    j += "  \"AllCarrommen\": " + len(gm ? &gm->AllCarrommen : nullptr) + ",\n";
    j += "  \"WhiteCarrommen\": " + len(gm ? &gm->WhiteCarrommen : nullptr) + ",\n";
    j += "  \"BlackCarrommen\": " + len(gm ? &gm->BlackCarrommen : nullptr) + ",\n";
    j += "  \"Player1Carrommen\": " + len(gm ? &gm->Player1Carrommen : nullptr) + ",\n";
    j += "  \"Player2Carrommen\": " + len(gm ? &gm->Player2Carrommen : nullptr) + ",\n";
    j += "  \"player1Score\": " + std::to_string(gm ? gm->player1Score : 0) + ",\n";
    j += "  \"player2Score\": " + std::to_string(gm ? gm->player2Score : 0) + ",\n";
    j += "  \"winner\": " + (gm && gm->winnerShown ? str(*gm->winnerShown) : std::string("null")) + ",\n";
    // This member is present only in a tournament, so readers must treat it as optional.
    if (TemporaryGameVars::isPlayTournament) j += tournamentJson();
    Vec3 s = sc ? sc->object().position() : Vec3{};
    j += "  \"striker\": {\"x\": " + num(s.x) + ", \"z\": " + num(s.z) + "},\n";
    j += "  \"pockets\": [";
    bool first = true;
    // Pockets are recognised by their component, not by name or tag. The comma goes before each
    // entry but the first, which leaves none at the end.
    for (Object* o : engine.sceneOrder()) {
        if (!o->get<PocketHole>()) continue;
        Vec3 p = o->position();
        j += std::string(first ? "" : ", ") + "{\"x\": " + num(p.x) + ", \"z\": " + num(p.z) + "}";
        first = false;
    }
    j += "],\n";
    j += "  \"board\": " + num(board_feel::kBoardHalf) + ",\n";
    j += "  \"pieces\": [";
    first = true;
    // Goes by tag rather than AllCarrommen, since BoardSetup takes pocketed pieces out of that
    // list.
    for (Object* o : engine.sceneOrder()) {
        if (!isPieceTag(o->tag)) continue;
        Vec3 p = o->position();
        j += std::string(first ? "\n" : ",\n") + "    {\"name\": " + str(o->name) + ", \"x\": " + num(p.x) +
             ", \"z\": " + num(p.z) + ", \"state\": " + str(pieceState(*o)) + "}";
        first = false;
    }
    j += "\n  ]\n}\n";
    return j;
}

}  // namespace irorov
