// SPDX-License-Identifier: MIT
#include "online/board_sync.h"

#include <algorithm>
#include <cmath>

#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace irorov {

namespace {
// Carries the state of a resting board from one engine to another and checks that it arrived
// whole. readBoard takes the snapshot, toMessage packs it with a hash, fromMessage unpacks and
// verifies it, and applyBoard puts it onto the local scene. Pieces travel without names: a piece
// is known by its place in the scene order, so both ends must list the same pieces in the same
// order.
std::vector<Object*> piecesOf(Engine& engine) {
    std::vector<Object*> out;
    for (Object* o : engine.sceneOrder())
        if (isPieceTag(o->tag)) out.push_back(o);
    return out;
}
// Both conditions are needed: a piece leaves AllCarrommen when its glide to the tray starts, but
// is deactivated only when the glide ends.
bool onBoard(const GameManager3D& gm, Object* o) {
    return std::find(gm.AllCarrommen.begin(), gm.AllCarrommen.end(), o) != gm.AllCarrommen.end() &&
           o->activeInTree();
}
// Rounds to the nearest 1/10000 of a unit, so 0.12346 becomes 1235. The hash works on these
// integers and not on the raw bits of a float.
int32_t tenths(float v) {
    return int32_t(std::lround(double(v) * 1e4));
}
}  // namespace

// An FNV-1a hash over the board's values, each fed in as four bytes from the lowest up, so the
// machine's byte order has no effect. A change in the order of the values or pieces changes the
// result, so both ends must mix them alike.
uint32_t RestingBoard::hash() const {
    uint32_t h = 2166136261u;
    auto mix = [&h](int32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= uint32_t(v >> (8 * i)) & 0xffu;
            h *= 16777619u;
        }
    };
    for (const Piece& p : pieces) {
        mix(p.inTray);
        // A piece in a tray counts as 0, 0, because its hidden object may lie at different places
        // on the two ends.
        mix(p.inTray ? 0 : tenths(p.x));
        mix(p.inTray ? 0 : tenths(p.z));
    }
    for (int v :
         {white, black, int(queenPocketed), int(queenCoverChance), int(queenCovered), int(next), int(over)})
        mix(v);
    return h;
}

// The turn number comes from the caller and is no part of the board or its hash. The hash is
// widened to 64 bits because its upper half, such as 3000000000, does not fit a signed 32-bit
// integer.
NetValue RestingBoard::toMessage(int turn) const {
    NetValue::Items list;
    for (const Piece& p : pieces)
        list.push_back(NetValue::array({NetValue(p.inTray ? 0.0 : double(p.x)),
                                        NetValue(p.inTray ? 0.0 : double(p.z)), NetValue(p.inTray ? 1 : 0)}));
    return NetValue::map({
        {"turn", NetValue(turn)},
        {"next", NetValue(next == Direction::Down ? 0 : 1)},
        {"over", NetValue(over)},
        {"hash", NetValue(int64_t(hash()))},
        {"match", NetValue::array({NetValue(white), NetValue(black), NetValue(int(queenPocketed)),
                                   NetValue(int(queenCoverChance)), NetValue(int(queenCovered))})},
        {"pieces", NetValue::array(std::move(list))},
    });
}

// Reads into a local board and copies it over only after the last check, so on failure this board
// is unchanged and error says which part was refused. The turn is not read here.
bool RestingBoard::fromMessage(const NetValue& m, std::string& error) {
    auto fail = [&error](const char* why) {
        error = why;
        return false;
    };
    int64_t next0 = 0, hash0 = 0;
    bool over0 = false;
    const NetValue* f = nullptr;
    if (!(f = m.find("next")) || !f->asInt(next0) || (next0 != 0 && next0 != 1)) return fail("bad next");
    if (!(f = m.find("over")) || !f->asBool(over0)) return fail("bad over");
    if (!(f = m.find("hash")) || !f->asInt(hash0)) return fail("bad hash");
    const NetValue* counts = m.find("match");
    const NetValue::Items* c = counts ? counts->asArray() : nullptr;
    if (!c || c->size() != 5) return fail("bad match");
    int64_t v[5];
    // No colour has more than 9 men. The last three values are flags under the same limit, and a
    // non-zero one counts as true.
    for (size_t i = 0; i < 5; ++i)
        if (!(*c)[i].asInt(v[i]) || v[i] < 0 || v[i] > 9) return fail("bad match");
    const NetValue* list = m.find("pieces");
    const NetValue::Items* ps = list ? list->asArray() : nullptr;
    if (!ps || ps->size() != kPieceCount) return fail("bad pieces");
    RestingBoard b;
    for (const NetValue& p : *ps) {
        const NetValue::Items* xz = p.asArray();
        double x, z;
        int64_t tray;
        if (!xz || xz->size() != 3 || !(*xz)[0].asNumber(x) || !(*xz)[1].asNumber(z) ||
            !(*xz)[2].asInt(tray) || std::fabs(x) > kBoardReach || std::fabs(z) > kBoardReach ||
            (tray != 0 && tray != 1))
            return fail("bad piece");
        b.pieces.push_back({float(x), float(z), tray == 1});
    }
    b.white = int(v[0]);
    b.black = int(v[1]);
    b.queenPocketed = v[2] != 0;
    b.queenCoverChance = v[3] != 0;
    b.queenCovered = v[4] != 0;
    b.next = next0 == 0 ? Direction::Down : Direction::Up;
    b.over = over0;
    // The hash is computed anew from the values just read, so it also covers the conversion of the
    // coordinates back to float.
    if (b.hash() != uint32_t(hash0)) return fail("its hash does not match it");
    *this = b;
    return true;
}

// next is not set here and is left to the caller. A man on his way to a tray already reads as
// inTray but joins the white or black count only in endGlide, so the two agree only once the
// glides are over. Without a game manager the result has no pieces.
RestingBoard readBoard(Engine& engine) {
    RestingBoard b;
    GameManager3D* gm = GameManager3D::instance;
    if (!gm) return b;
    for (Object* o : piecesOf(engine)) {
        Vec3 p = o->position();
        b.pieces.push_back({p.x, p.z, !onBoard(*gm, o)});
    }
    b.white = int(gm->WhiteCarrommen.size());
    b.black = int(gm->BlackCarrommen.size());
    b.queenPocketed = gm->isQueennikli;
    b.queenCoverChance = gm->isQueenCovChance;
    b.queenCovered = gm->isQueenCoved;
    b.over = gm->winnerShown.has_value();
    return b;
}

void applyBoard(Engine& engine, const RestingBoard& board) {
    GameManager3D* gm = GameManager3D::instance;
    std::vector<Object*> pieces = piecesOf(engine);
    if (!gm || pieces.size() != board.pieces.size()) return;
    // The message has no height, so a returning piece takes that of a piece on the board, read
    // before the list is changed below, or 0.05 when the board is empty.
    float y = gm->AllCarrommen.empty() ? 0.05f : gm->AllCarrommen.front()->position().y;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Object* o = pieces[i];
        const RestingBoard::Piece& want = board.pieces[i];
        bool here = onBoard(*gm, o);
        auto& tray = o->name == kWhiteName ? gm->WhiteCarrommen : gm->BlackCarrommen;
        // A piece that should be in a tray and already is off the board is left alone, so it is
        // not added to its tray list twice.
        if (want.inTray && here) {
            std::erase(gm->AllCarrommen, o);
            if (o->name != kQueenName) tray.push_back(o);
            if (auto* c = o->get<Collider>()) c->setEnabled(false);
            o->setActive(false);
        } else if (!want.inTray) {
            if (!here) {
                // Taken out of both lists, so the piece cannot count as pocketed and on the board
                // at once. For the queen, who is in neither, this does nothing.
                std::erase(gm->WhiteCarrommen, o);
                std::erase(gm->BlackCarrommen, o);
                o->setActive(true);
                if (auto* c = o->get<Collider>()) c->setEnabled(true);
                gm->AllCarrommen.push_back(o);
            }
            o->setPosition({want.x, here ? o->position().y : y, want.z});
            if (auto* rb = o->get<RigidBody>()) rb->setVelocity({0, 0, 0});
        }
    }
    // The queen's flags are copied, but next and over are not applied here.
    gm->isQueennikli = board.queenPocketed;
    gm->isQueenCovChance = board.queenCoverChance;
    gm->isQueenCoved = board.queenCovered;
    // The lists were changed piece by piece above, so their sizes serve as a cross-check against
    // the counts sent. A difference is only logged.
    if (int(gm->WhiteCarrommen.size()) != board.white || int(gm->BlackCarrommen.size()) != board.black)
        Log::line("online: the trays still differ from the host's");
}

}  // namespace irorov
