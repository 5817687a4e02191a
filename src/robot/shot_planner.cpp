// SPDX-License-Identifier: MIT
#include "robot/shot_planner.h"

#include <algorithm>
#include <cmath>

#include "match/game_manager_3d.h"
#include "match/tournament.h"
#include "platform/core/object.h"

namespace irorov {

namespace {

constexpr float kPocketCentre = 4.66f;  // the pockets' centres, at (+-4.66, +-4.66)

// 1 on a pocket's lip down to 0 at 1.5 units from its centre.
float nearAPocket(Vec3 p) {
    float best = 0;
    for (float x : {-kPocketCentre, kPocketCentre})
        for (float z : {-kPocketCentre, kPocketCentre}) {
            float d = std::hypot(p.x - x, p.z - z);
            best = std::max(best, 1 - d / 1.5f);
        }
    return best;
}

// The men left on pockets' lips: one's own are worth having there, an opponent's cost more when
// he shoots next. Added to `s` man by man, as the scores always were.
float addLeftNearPockets(float s, const ShotOutcome& o, const char* ownName, bool keep) {
    for (const ShotOutcome::Piece& p : o.pieces) {
        if (p.pocketed) continue;
        float near = nearAPocket(p.rest);
        if (near <= 0) continue;
        if (p.object->name == ownName)
            s += 2 * near;
        else if (p.object->name != "Queen")
            s -= (keep ? 0.5f : 1.5f) * near;
    }
    return s;
}

}  // namespace

TurnState TurnState::ofMatch(Direction side) {
    TurnState t;
    t.side = side;
    if (GameManager3D* gm = GameManager3D::instance) {
        t.scoreGame = TemporaryGameVars::isPlayWithScore;
        const bool down = side == Direction::Down;
        if (t.scoreGame) {
            t.ownInTray = int(down ? gm->Player1Carrommen.size() : gm->Player2Carrommen.size());
            t.otherInTray = int(down ? gm->Player2Carrommen.size() : gm->Player1Carrommen.size());
        } else if (TemporaryGameVars::isPlayTournament) {
            const int me = Tournament::playerOf(side);
            t.tournament = true;
            t.ownIsWhite = ownColourName(side) == std::string("White");
            t.ownInTray = int(gm->trayOf(side).size());
            t.otherInTray = int(gm->trayOf(down ? Direction::Up : Direction::Down).size());
            t.dues = Tournament::dues[me - 1];
            t.premiumCounts = Tournament::points[me - 1] < Tournament::kQueenCountsBelow;
        } else {
            t.ownInTray = int(down ? gm->WhiteCarrommen.size() : gm->BlackCarrommen.size());
        }
        t.coverOpen = gm->isQueenCovChance;
        t.queenOff = gm->isQueennikli;
        t.queenCovered = gm->isQueenCoved;
    }
    return t;
}

namespace {

float scoreInScoreGame(const ShotOutcome& o, const TurnState& t) {
    int men = 0, white = 0;
    bool queen = false;
    for (Object* p : o.pocketed) {
        if (p->name == "Queen") {
            queen = true;
        } else {
            ++men;
            white += p->name == "White";
        }
    }
    if (o.strikerFell) return -20 - 6.0f * float(men) - (queen ? 4.0f : 0.0f);
    float s = 10.0f * float(men) + float(white);  // 200 points to 100, and a man is a man at the end
    if (t.coverOpen) {
        s += men > 0 ? 30.0f : -12.0f;
    } else if (queen && !t.queenCovered) {
        // Kept only when both trays hold a man; then the cover is due next.
        s += t.ownInTray + men > 0 && t.otherInTray > 0 ? 14.0f : -2.0f;
    }
    int menLeft = 0;
    for (const ShotOutcome::Piece& p : o.pieces)
        if (!p.pocketed && p.object->name != "Queen") ++menLeft;
    // The board may not be cleared beside the queen: two men come back.
    if (!t.queenCovered && !t.queenOff && !queen && !o.pieces.empty() && menLeft <= 1) s -= 25;
    const bool keep = men > 0 || (queen && t.ownInTray + men > 0 && t.otherInTray > 0);
    for (const ShotOutcome::Piece& p : o.pieces) {
        if (p.pocketed || p.object->name == "Queen") continue;
        float near = nearAPocket(p.rest);
        if (near > 0) s += (keep ? 1.0f : -1.5f) * near;
    }
    return s;
}

float scoreInTournament(const ShotOutcome& o, const TurnState& t) {
    const char* ownName = t.ownIsWhite ? "White" : "Black";
    int own = 0, opp = 0;
    bool queen = false;
    for (Object* p : o.pocketed) {
        if (p->name == ownName)
            ++own;
        else if (p->name == "Queen")
            queen = true;
        else
            ++opp;
    }
    // The opponent's last man loses the board, whatever else falls.
    if (t.otherInTray + opp >= 9) return -100;
    // The striker: the stroke's own men come back with a penalty man, or a due is owed; the
    // opponent's men stay his.
    if (o.strikerFell) return -20 - 6.0f * float(own) - 8.0f * float(opp) - (queen ? 4.0f : 0.0f);
    // A man that pays a due comes back, but still earns the stroke.
    const int paid = std::min(own, t.dues);
    float s = 10.0f * float(own - paid) + 3.0f * float(paid) - 8.0f * float(opp);
    const float premium = t.premiumCounts ? 6.0f : 0.0f;
    bool covered = t.queenCovered, keep = own > 0;
    if (t.coverOpen) {
        covered = own > 0;
        s += covered ? 30.0f + premium : -12.0f;
    } else if (queen && !t.queenCovered) {
        if (t.ownInTray + own == 0) {
            s -= 2;  // back to the centre
        } else if (own > 0) {
            covered = true;
            s += 30.0f + premium;
        } else {
            s += 14.0f;  // the cover is due with the next stroke
            keep = true;
        }
    }
    if (opp > 0) {
        keep = false;
        if (!covered && (queen || t.coverOpen)) s -= 10;  // the queen goes back
    }
    const int tray = t.ownInTray + own - paid;
    if (tray >= 9) s += covered ? 100.0f : -25.0f;  // the board, or two men back
    return addLeftNearPockets(s, o, ownName, keep);
}

}  // namespace

float scoreOutcome(const ShotOutcome& o, const TurnState& t) {
    if (!o.shot) return -30;
    if (t.scoreGame) return scoreInScoreGame(o, t);
    if (t.tournament) return scoreInTournament(o, t);
    const char* ownName = t.side == Direction::Down ? "White" : "Black";
    int own = 0, opp = 0;
    bool queen = false;
    for (Object* p : o.pocketed) {
        if (p->name == ownName)
            ++own;
        else if (p->name == "Queen")
            queen = true;
        else
            ++opp;
    }
    // A foul sends one man back, and one more for every man pocketed with it.
    if (o.strikerFell) return -20 - 6.0f * float(own + opp) - (queen ? 4.0f : 0.0f);
    float s = 10.0f * float(own) - 6.0f * float(opp);
    if (t.coverOpen) {
        s += own > 0 ? 30.0f : -12.0f;
    } else if (queen && !t.queenCovered) {
        // Kept only with a man of one's own in the tray; then the cover is due next.
        s += t.ownInTray + own > 0 ? 14.0f : -2.0f;
    }
    int tray = t.ownInTray + own;
    if (!t.queenCovered && !t.queenOff && !queen && tray >= 9) s -= 25;  // two men come back
    if (t.queenCovered && tray >= 9) s += 100;                           // the match is won
    bool keep = own > 0 || (queen && tray > 0) || (t.coverOpen && own > 0);
    return addLeftNearPockets(s, o, ownName, keep);
}

ShotPlanner::ShotPlanner(std::unique_ptr<BoardCopy> board, const TurnState& turn, bool paths)
    : board_(std::move(board)), turn_(turn), paths_(paths) {}

ShotPlanner::~ShotPlanner() = default;

void ShotPlanner::add(Vec3 striker, Vec3 direction, float power, float sliderValue) {
    if (!board_ || board_->onAPiece(striker)) return;
    Vec3 d{direction.x, 0, direction.z};
    float len = d.magnitude();
    if (!(len > 0)) return;
    PlannedShot p;
    p.input = {striker, d * (power / len)};
    p.sliderValue = sliderValue;
    p.power = power;
    shots_.push_back(std::move(p));
}

bool ShotPlanner::work(int steps) {
    while (steps > 0) {
        if (!running_) {
            if (next_ >= shots_.size()) return true;
            runningIndex_ = next_++;
            running_ = std::make_unique<ShotSimulation>(*board_, shots_[runningIndex_].input, paths_);
        }
        int before = running_->workDone();
        bool over = running_->advance(steps);
        steps -= std::max(1, running_->workDone() - before);
        if (over) {
            shots_[runningIndex_].outcome = running_->outcome();
            running_.reset();
        }
    }
    return done();
}

std::vector<PlannedShot> ShotPlanner::best(size_t n) const {
    // Scored here, on the caller's thread: the score reads the match's pieces.
    std::vector<PlannedShot> played;
    for (size_t i = 0; i < next_ && i < shots_.size(); ++i)
        if (!(running_ && i == runningIndex_)) {
            played.push_back(shots_[i]);
            played.back().score = scoreOutcome(played.back().outcome, turn_);
        }
    std::stable_sort(played.begin(), played.end(),
                     [](const PlannedShot& a, const PlannedShot& b) { return a.score > b.score; });
    if (played.size() > n) played.resize(n);
    return played;
}

}  // namespace irorov
