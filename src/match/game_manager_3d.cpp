// SPDX-License-Identifier: MIT
#include "match/game_manager_3d.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "ads/ads_handler.h"
#include "audio/audio_manager.h"
#include "match/kukri_script_3d.h"
#include "match/match_rules.h"
#include "match/match_tally.h"
#include "match/tournament.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "screens/close_dilog_manager.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {
// Runs one board from setup to winner. start() sorts the tagged pieces into registries and picks
// the HUD's layout, and update() copies counts and scores to the texts until a winner is shown.
// Pieces leave the trays through the Muko methods, which share putBack(): it picks a free return
// spot, marks the piece as gliding and lists it in AllCarrommen again. WinnerDecisider() ends a
// score or count game, while BoardWon() and NextBoard() carry a tournament from board to board.
// Delayed steps are called by the names registered in the constructor.
std::string vectorText(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}
std::string menText(size_t n) {
    return std::to_string(n) + (n == 1 ? " man" : " men");
}
// Why the winner won, in men: the winner's first.
std::string menReason(size_t winner, size_t other) {
    if (winner == other) return std::to_string(winner) + " men each";
    return std::to_string(winner) + " men to " + std::to_string(other);
}
// `last` holds what this text was last given, so an unchanged value costs no write to the widget.
// A missing widget leaves `last` as it was.
void setText(Text* t, std::string& last, const std::string& value) {
    if (!t || last == value) return;
    last = value;
    t->text = value;
}
}  // namespace

GameManager3D::GameManager3D() {
    // The strings are what callAfter() and callRepeating() are given below, so a renamed entry has
    // to change in both places.
    method("DisableBanner", [this] { DisableBanner(); });
    method("LoadBanner", [this] { LoadBanner(); });
    method("FaulImageDisable", [this] { FaulImageDisable(); });
    method("WinnerImageDisable", [this] { WinnerImageDisable(); });
    method("Restart", [this] { Restart(); });
    method("AllCarrommenFreeze", [this] { AllCarrommenFreeze(); });
    method("AllCarrommenUnFreeze", [this] { AllCarrommenUnFreeze(); });
    method("btnBack", [this] { btnBack(); });
    method("NextBoard", [this] { NextBoard(); });
}

GameManager3D::~GameManager3D() {
    // A newer manager may have taken `instance` in its onCreate() before this one goes; its
    // pointer must stand.
    if (instance == this) instance = nullptr;
}

void GameManager3D::onCreate() {
    instance = this;
    Global::clear();
    // Every match counts its own turns; a tournament's boards count for their match.
    if (TemporaryGameVars::isPlayTournament) Tournament::startBoard();
    if (!TemporaryGameVars::isPlayTournament || Tournament::board == 1) MatchTally::begin();
    if (HintPlayer1) HintPlayer1->setActive(true);
    callAfter("DisableBanner", 2);
}

void GameManager3D::start() {
    callRepeating("LoadBanner", 1, 40);
    if (PunkofPlayerW) PunkofPlayerW->sprite = Sprite::whole(TemporaryGameVars::Player1Punk, 100);
    if (PunkofPlayerB) PunkofPlayerB->sprite = Sprite::whole(TemporaryGameVars::Player2Punk, 100);
    // Men are told apart by object name, not by texture, so a player's chosen look has no effect
    // on which colour list a man joins.
    for (Object* o : engine().findAllByTag(kCarromManTag)) {
        AllCarrommen.push_back(o);
        if (o->name == kWhiteName)
            AllWhitePunk.push_back(o);
        else if (o->name == kBlackName)
            AllBlackPunk.push_back(o);
    }
    auto dress = [](const std::vector<Object*>& men, const Texture* tex) {
        for (Object* o : men) {
            Renderer* r = o->get<Renderer>();
            if (!r) continue;
            r->material.mainTexture = tex;
            // Only the texture named "p_2" gets a metallic value of 0; any other, and a missing
            // one, gets 0.5.
            r->material.metallic = tex && tex->name() == "p_2" ? 0.0f : 0.5f;
        }
    };
    dress(AllWhitePunk, TemporaryGameVars::Player1Punk);
    dress(AllBlackPunk, TemporaryGameVars::Player2Punk);
    // The order of the children is the order of preference: putBack() takes the first empty spot
    // in this list.
    if (checkKukri)
        for (Object* c : checkKukri->children()) checkKukriList.push_back(c);
    queen = engine().findByTag(kQueenTag);
    // The queen joins after the men were dressed and is in neither colour list, so she keeps her
    // own material.
    if (queen) AllCarrommen.push_back(queen);

    bool score = TemporaryGameVars::isPlayWithScore;
    auto show = [](Text* t, bool on) {
        if (t) t->object().setActive(on);
    };
    // The tournament shows match points where the count game shows the tray's count.
    const bool tournament = TemporaryGameVars::isPlayTournament && !score;
    // One of three layouts stays visible: tray counts for the count game, board, points and dues
    // for the tournament, scores and men for the score game. Score play wins when both switches
    // are on.
    show(WhiteNumtxt, !score && !tournament);
    show(BlackNumtxt, !score && !tournament);
    for (Text* t : {BoardNumText, Player1PointsText, Player2PointsText, Player1DuesText, Player2DuesText})
        show(t, tournament);
    show(Player1ScoreText, score);
    show(Player2ScoreText, score);
    show(Player1MenText, score);
    show(Player2MenText, score);

    if (boardPanel) boardPanel->setActive(false);
    // The men pictures show the colour each player plays on this board.
    if (tournament && ownColourName(Direction::Down) != std::string(kWhiteName)) {
        if (PunkofPlayerW) PunkofPlayerW->sprite = Sprite::whole(TemporaryGameVars::Player2Punk, 100);
        if (PunkofPlayerB) PunkofPlayerB->sprite = Sprite::whole(TemporaryGameVars::Player1Punk, 100);
    }
    // The score game hides the pictures by alpha alone, so their objects stay active.
    for (Image* img : {PunkofPlayerW, PunkofPlayerB})
        if (img) img->color.a = score ? 0.0f : 1.0f;
}

void GameManager3D::update() {
    // The registries are emptied at the win: the HUD keeps the counts the match ended with.
    if (!winnerShown) refreshHud();
}

void GameManager3D::refreshHud() {
    if (TemporaryGameVars::isPlayWithScore) {
        setText(Player1ScoreText, lastScore1_, std::to_string(player1Score));
        setText(Player2ScoreText, lastScore2_, std::to_string(player2Score));
        setText(Player1MenText, lastMen1_, menText(Player1Carrommen.size()));
        setText(Player2MenText, lastMen2_, menText(Player2Carrommen.size()));
    } else {
        // The two texts belong to the sides, not to the colours: the first shows the tray of the
        // player at Direction::Down, even when he plays black.
        setText(WhiteNumtxt, lastWhite_, std::to_string(trayOf(Direction::Down).size()));
        setText(BlackNumtxt, lastBlack_, std::to_string(trayOf(Direction::Up).size()));
    }
    if (TemporaryGameVars::isPlayTournament) {
        auto points = [](int player) {
            int p = Tournament::points[player - 1];
            return std::to_string(p) + (p == 1 ? " point" : " points");
        };
        auto dues = [](int player) {
            std::string s =
                ownColourName(Tournament::sideOf(player)) == std::string(kWhiteName) ? "white" : "black";
            // Dues of 0 are left out, so the text is then the colour alone.
            if (int due = Tournament::dues[player - 1]) s += ", due " + std::to_string(due);
            return s;
        };
        setText(Player1PointsText, lastPoints1_, points(1));
        setText(Player2PointsText, lastPoints2_, points(2));
        setText(Player1DuesText, lastDues1_, dues(1));
        setText(Player2DuesText, lastDues2_, dues(2));
        setText(BoardNumText, lastBoard_, "Board " + std::to_string(Tournament::board));
    }
}

std::vector<Object*>& GameManager3D::trayOf(Direction side) {
    // The std::string makes this a comparison of text, even if both names are plain character
    // pointers, which would otherwise compare by address.
    return ownColourName(side) == std::string(kWhiteName) ? WhiteCarrommen : BlackCarrommen;
}

void GameManager3D::BoardWon(int winner, int loserMenOnBoard, bool winnerCovered) {
    // The award comes first because the log line, the HUD and the panel below all read the points
    // it has booked.
    BoardResult r = Tournament::award(winner, loserMenOnBoard, winnerCovered);
    char line[160];
    std::snprintf(line, sizeof line, "board %d winner Player%d men %d queen %d points %d score %d %d",
                  r.board, r.winner, r.men, r.queen ? 1 : 0, r.points, Tournament::points[0],
                  Tournament::points[1]);
    Log::line(line);
    refreshHud();
    if (auto* sc = StikerControllerFor23D::InstanceFor23D) sc->hideTurnOfPlayer();
    if (BoardSummaryText) BoardSummaryText->text = Tournament::summary(r);
    if (BoardScoreText)
        BoardScoreText->text = "Player 1  " + std::to_string(Tournament::points[0]) + " : " +
                               std::to_string(Tournament::points[1]) + "  Player 2";
    if (boardPanel) boardPanel->setActive(true);
    callAfter("NextBoard", 3);
}

void GameManager3D::NextBoard() {
    if (boardPanel) boardPanel->setActive(false);
    if (Tournament::over()) {
        int w = Tournament::leader();
        // Players count from 1 and the array from 0. For w = 1 this reads points[0] against
        // points[1], for w = 2 points[1] against points[0], so the winner's points come first in
        // both cases.
        int a = Tournament::points[w - 1], b = Tournament::points[2 - w];
        if (WinnerText) WinnerText->text = w == 1 ? "Player 1" : "Player 2";
        if (WinnerReason) WinnerReason->text = std::to_string(a) + " points to " + std::to_string(b);
        Log::line("tournament winner Player" + std::to_string(w) + " " + std::to_string(a) + " to " +
                  std::to_string(b) + " in " + std::to_string(Tournament::board) + " boards");
        showWinnerImage();
        return;
    }
    // Raised before the scene loads, because onCreate() of the next board begins a new tally only
    // when the board is 1. The branch for a finished match returns above, so its log line gives
    // the number of the last board played.
    ++Tournament::board;
    if (ScreenFaderSingleton* f = ScreenFaderSingleton::Instance()) {
        f->setNextSceneName("Play_screen");
        f->FadeAndLoadLevelFaster();
    } else {
        engine().loadScene("Play_screen");
    }
}

void GameManager3D::DisableBanner() {
    if (HintPlayer1) HintPlayer1->setActive(false);
}

void GameManager3D::LoadBanner() {
    Log::line("Load Banner ......................................");
    if (AdsHandler::Instance) {
        AdsHandler::Instance->DestoryBannerAds();
        AdsHandler::Instance->LoadBannerAds();
    }
}

void GameManager3D::Restart() {
    engine().loadScene(0);
}

void GameManager3D::watchSpots() {
    // The count restarts even when the spots are already watched, so a return that begins just
    // after a landing gets its full wait.
    stepsWithoutReturn_ = 0;
    if (spotsWatched_) return;
    spotsWatched_ = true;
    for (Object* spot : checkKukriList)
        if (auto* check = spot->get<KukriCheck3D>()) check->setWatched(true);
}

void GameManager3D::beforePhysicsStep() {
    if (!spotsWatched_) return;
    // One piece still gliding is enough to keep the spots watched. Once the last has landed, the
    // first call raises the count to 1 and returns, and the second raises it to 2 and switches the
    // watching off.
    for (Object* o : AllCarrommen) {
        auto* k = o->get<KukriScript3D>();
        if (k && !k->isSet) {
            stepsWithoutReturn_ = 0;
            return;
        }
    }
    // Two steps' calls with no man gliding back: the step between them has shown the last one to
    // its spot.
    if (++stepsWithoutReturn_ < 2) return;
    spotsWatched_ = false;
    for (Object* spot : checkKukriList)
        if (auto* check = spot->get<KukriCheck3D>()) check->setWatched(false);
}

void GameManager3D::putBack(Object& p, bool logSpots, bool logTarget) {
    // Before the piece shows again: the spots as the last step left them.
    watchSpots();
    // The caller must pass a piece that is not in AllCarrommen, since it is appended at the end
    // without a check, and must take it out of its tray itself.
    p.setActive(true);
    Collider* col = p.get<Collider>();
    if (col) col->setEnabled(false);
    KukriScript3D* k = p.get<KukriScript3D>();
    if (k) k->EnableKukri();
    Vec3 target{0, 0, 0};
    KukriCheck3D* chosen = nullptr;
    for (Object* spot : checkKukriList) {
        KukriCheck3D* check = spot->get<KukriCheck3D>();
        if (!check) continue;
        if (logSpots) Log::line(check->isEmpty ? "True" : "False");
        if (check->isEmpty) {
            target = spot->position();
            // Claimed at once rather than when the piece arrives, so that a second piece put back
            // meanwhile goes to another spot.
            check->isEmpty = false;
            chosen = check;
            break;
        }
    }
    if (!chosen) {
        // The height comes from the first return spot, or is 0 when the scene has none.
        float y = checkKukriList.empty() ? 0.0f : checkKukriList.front()->position().y;
        target = freePointNearCentre(p, y);
    }
    if (logTarget) Log::line(vectorText(target));
    if (chosen)
        for (Object* o : chosen->objs) Log::line(o->name);
    if (k) {
        // The target is set before `isSet` drops, which marks the piece as gliding:
        // beforePhysicsStep() then keeps the spots watched, and freePointNearCentre() counts the
        // piece at its target.
        k->targetPos = target;
        k->isSet = false;
    }
    if (col) col->setTrigger(true);
    AllCarrommen.push_back(&p);
}

Vec3 GameManager3D::freePointNearCentre(Object& piece, float y) const {
    auto radiusOf = [](Object& o) {
        auto* c = o.get<CylinderCollider>();
        return c ? c->radius() : 0.0f;
    };
    struct Disc {
        float x, z, r;
    };
    std::vector<Disc> taken;
    for (Object* o : AllCarrommen) {
        if (o == &piece) continue;
        auto* k = o->get<KukriScript3D>();
        // A gliding piece blocks the place it is heading for, not the one it is passing. Otherwise
        // two pieces could be sent to the same point.
        Vec3 at = k && !k->isSet ? k->targetPos : o->position();
        taken.push_back({at.x, at.z, radiusOf(*o)});
    }
    const float r = radiusOf(piece);
    constexpr float kPi = std::numbers::pi_v<float>;
    // Rings around the centre, a hair apart, each walked at the same spacing: the first clear
    // point is the nearest one to that resolution.
    constexpr float kStep = 0.02f;
    constexpr int kRings = 250;
    for (int ring = 0; ring <= kRings; ++ring) {
        float rr = ring * kStep;
        // Ring 0 needs its own case, since the formula would give it no points and skip the
        // centre. Ring 1 has radius 0.02 and ceil(6.28) = 7 points, ring 10 has radius 0.2 and
        // ceil(62.8) = 63.
        int n = ring == 0 ? 1 : int(std::ceil(2 * kPi * rr / kStep));
        for (int i = 0; i < n; ++i) {
            float a = 2 * kPi * float(i) / float(n);
            float x = rr * std::cos(a), z = rr * std::sin(a);
            bool clear = true;
            for (const Disc& d : taken) {
                float dx = d.x - x, dz = d.z - z, gap = d.r + r;
                // Squares are compared to spare a root. With two radii of 0.15 the gap is 0.3, so
                // centres closer than 0.3 overlap, while discs that just touch are allowed by the
                // strict comparison.
                if (dx * dx + dz * dz < gap * gap) {
                    clear = false;
                    break;
                }
            }
            if (clear) return {x, y, z};
        }
    }
    // Reached when each point tried, out to radius 250 x 0.02 = 5, is blocked; the piece then goes
    // to the centre in spite of the overlap.
    return {0, y, 0};
}

void GameManager3D::WhiteMuko() {
    if (WhiteCarrommen.empty()) return;
    // The count game gives back the man at the front of the tray, where the score game takes the
    // one at the back.
    Object* p = WhiteCarrommen.front();
    putBack(*p, true, true);
    WhiteCarrommen.erase(WhiteCarrommen.begin());
}

void GameManager3D::BlackMuko() {
    if (BlackCarrommen.empty()) return;
    Object* p = BlackCarrommen.front();
    putBack(*p, false, false);
    BlackCarrommen.erase(BlackCarrommen.begin());
}

void GameManager3D::player1nikukriMuko() {
    if (Player1Carrommen.empty()) return;
    Object* p = Player1Carrommen.back();
    putBack(*p, false, true);
    Log::line("remove Player1Carromn");
    Player1Carrommen.pop_back();
    // The man's own value comes off the score, so the points keep matching the men left in the
    // tray. A piece without the script changes nothing.
    if (auto* k = p->get<KukriScript3D>()) player1Score -= k->KukriScoreValue;
}

void GameManager3D::player2nikukriMuko() {
    if (Player2Carrommen.empty()) return;
    Object* p = Player2Carrommen.back();
    putBack(*p, false, true);
    Log::line("remove Player2Carromn");
    Player2Carrommen.pop_back();
    if (auto* k = p->get<KukriScript3D>()) player2Score -= k->KukriScoreValue;
}

void GameManager3D::QueenMuko() {
    // Cleared before the checks, so the flag drops even when there is no queen or she is already
    // on the board.
    isQueennikli = false;
    if (!queen) return;
    // The queen may still be on its way to the marker: it joins the board from where it is.
    if (std::find(AllCarrommen.begin(), AllCarrommen.end(), queen) != AllCarrommen.end()) return;
    putBack(*queen, false, false);
}

void GameManager3D::WinnerDecisider() {
    Log::line("check Winner");
    if (TemporaryGameVars::isPlayWithScore) {
        size_t p1 = Player1Carrommen.size(), p2 = Player2Carrommen.size();
        // A score game ends once the men in both trays add up to rules::kMen and the queen is
        // covered. The number of men decides, not the points, and equal numbers give "Both".
        if (p1 + p2 == size_t(rules::kMen) && isQueenCoved) {
            if (WinnerText) WinnerText->text = p1 > p2 ? "Player 1" : p1 < p2 ? "Player 2" : "Both";
            if (WinnerReason) WinnerReason->text = menReason(std::max(p1, p2), std::min(p1, p2));
            // The HUD takes the final counts before the trays are emptied, because update() stops
            // refreshing it once the winner is shown. The empty trays also keep a later call from
            // announcing the same win again.
            refreshHud();
            Player1Carrommen.clear();
            Player2Carrommen.clear();
            showWinnerImage();
        }
        return;
    }
    if (WhiteCarrommen.size() == size_t(rules::kMenPerColour) && isQueenCoved) {
        if (WinnerReason) WinnerReason->text = menReason(9, BlackCarrommen.size());
        refreshHud();
        WhiteCarrommen.clear();
        BlackCarrommen.clear();
        if (WinnerText) WinnerText->text = "Player 1";
        showWinnerImage();
    }
    // When the block above has run, both trays are empty, so this one does not announce a second
    // winner in the same call.
    if (BlackCarrommen.size() == size_t(rules::kMenPerColour) && isQueenCoved) {
        if (WinnerReason) WinnerReason->text = menReason(9, WhiteCarrommen.size());
        refreshHud();
        WhiteCarrommen.clear();
        BlackCarrommen.clear();
        if (WinnerText) WinnerText->text = "Player 2";
        showWinnerImage();
    }
}

void GameManager3D::showFaulImage() {
    if (faulPanel) faulPanel->setActive(true);
    callAfter("FaulImageDisable", 2);
}

void GameManager3D::FaulImageDisable() {
    if (faulPanel) faulPanel->setActive(false);
}

void GameManager3D::showWinnerImage() {
    // No turn follows a win.
    if (auto* sc = StikerControllerFor23D::InstanceFor23D) sc->hideTurnOfPlayer();
    if (winnerPanel) winnerPanel->setActive(true);
    // Copies the name, so callers have to set WinnerText before they call this. From here on
    // update() leaves the HUD alone.
    if (WinnerText) winnerShown = WinnerText->text;
    callAfter("WinnerImageDisable", 1);
}

void GameManager3D::WinnerImageDisable() {
    if (winnerPanel) winnerPanel->setActive(false);
    if (AdsHandler::Instance) AdsHandler::Instance->ShowInterstitialAds();
    if (ScreenFaderSingleton* f = ScreenFaderSingleton::Instance()) {
        // The target scene has to be named before the fade that goes back to it. With no fader the
        // panel closes and the scene stays.
        f->setPrevSceneName("home_screen");
        f->FadeAndGoBack();
    }
}

void GameManager3D::AllCarrommenFreeze() {
    // Reaches only the pieces listed at this moment; one put back later is not frozen by this
    // call.
    for (Object* o : AllCarrommen)
        if (auto* rb = o->get<RigidBody>()) rb->setConstraints(Constraints::FreezeAll);
}

void GameManager3D::AllCarrommenUnFreeze() {
    // Lifts every constraint rather than restoring earlier ones, so a constraint a piece had
    // before the freeze is gone.
    for (Object* o : AllCarrommen)
        if (auto* rb = o->get<RigidBody>()) rb->setConstraints(Constraints::None);
}

void GameManager3D::btnBack() {
    if (AudioManager::instance) AudioManager::instance->PlayButtonClick();
    // Only names the scene to go back to and opens the dialog; the match is not left here.
    if (ScreenFaderSingleton* f = ScreenFaderSingleton::Instance()) f->setPrevSceneName("home_screen");
    if (closeDilogManager::Instance) closeDilogManager::Instance->openDailogue();
}

}  // namespace irorov
