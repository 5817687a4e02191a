// The match's HUD and notices: each player's corner (clock, men picture, count, score, name,
// queen marker), the trays, the back button, and the notices that come and go.
#include "match/game_manager_3d.h"
#include "platform/ui/ui.h"
#include "scenes/match_builders.h"
#include "scenes/match_layout.h"
#include "scenes/scene_kit.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov::match_scene {

namespace ml = match_layout;

namespace {

const Color kCream{0.98f, 0.93f, 0.82f, 1};

struct Corner {
    bool bottom;
    Vec2 clockAt, countAt, markerAt;
    Image *&clock, *&punk, *&marker;
    Text *&count, *&score;
};

void playerCorner(Engine& e, Object& hud, const Corner& c) {
    Vec2 clockSize{ml::kClockSize, ml::kClockSize};
    kit::image(e, hud, "Clock ring", c.clockAt, clockSize, "Texture/ui/clock", {0.18f, 0.11f, 0.07f, 0.85f});
    c.clock = &kit::image(e, hud, c.bottom ? "Player_01" : "Player_02", c.clockAt, clockSize,
                          "Texture/ui/clock", {0.95f, 0.78f, 0.25f, 1});
    c.clock->fillMethod = FillMethod::Radial360;
    c.clock->fillAmount = 0;
    c.punk = &kit::image(e, hud, c.bottom ? "PunkofPlayerW" : "PunkofPlayerB", c.clockAt,
                         {ml::kPunkSize, ml::kPunkSize}, "");
    c.count = &kit::text(e, hud, c.bottom ? "WhiteNumtxt" : "BlackNumtxt", c.countAt, ml::kCountSize, "0",
                         ml::kCountFont, kCream);
    c.score = &kit::text(e, hud, c.bottom ? "Player1ScoreText" : "Player2ScoreText", c.countAt,
                         ml::kScoreSize, "0", ml::kScoreFont, kCream);
    float nameY = c.clockAt.y + (c.bottom ? ml::kPlayerNameBelow : -ml::kPlayerNameBelow);
    kit::text(e, hud, "Player name", {c.clockAt.x, nameY}, ml::kPlayerNameSize,
              c.bottom ? "Player 1" : "Player 2", ml::kPlayerNameFont, kCream);
    c.marker = &kit::image(e, hud, c.bottom ? "QueenOfPlayerW" : "QueenOfPlayerB", c.markerAt,
                           {ml::kQueenMarkerSize, ml::kQueenMarkerSize}, "Texture/ui/queen_marker");
    Vec3 m = c.marker->object().position();
    c.marker->object().setPosition({m.x, ml::kTrayHeight, m.z});
    c.marker->object().setActive(false);
}

}  // namespace

void buildHud(Engine& e, Object& hud, GameManager3D& gm) {
    playerCorner(e, hud,
                 {true, ml::kClock1, ml::kCount1, ml::kQueenMarker1, gm.Player_01, gm.PunkofPlayerW,
                  gm.QueenOfPlayerW, gm.WhiteNumtxt, gm.Player1ScoreText});
    playerCorner(e, hud,
                 {false, ml::kClock2, ml::kCount2, ml::kQueenMarker2, gm.Player_02, gm.PunkofPlayerB,
                  gm.QueenOfPlayerB, gm.BlackNumtxt, gm.Player2ScoreText});
    // Tray pictures where pocketed men go.
    kit::image(e, hud, "White tray", ml::kTray1, ml::kTraySize, "Texture/ui/panel", {1, 1, 1, 0.6f});
    kit::image(e, hud, "Black tray", ml::kTray2, ml::kTraySize, "Texture/ui/panel", {1, 1, 1, 0.6f});
    kit::button(
        e, hud, "Back", ml::kBackButton, {ml::kBackButtonSize, ml::kBackButtonSize}, "",
        [&gm] { gm.btnBack(); }, "Texture/ui/back");
}

void buildNotices(Engine& e, Object& hud, GameManager3D& gm, StikerControllerFor23D& sc) {
    Text* turnText = nullptr;
    sc.TurnOfPlayer = &kit::notice(e, hud, "TurnOfPlayer", ml::kTurnTextAt, ml::kTurnTextSize,
                                   "Turn Of Player1", ml::kTurnTextFont, &turnText);
    sc.TurnOfPlayer->setActive(false);
    gm.HintPlayer1 = &kit::notice(e, hud, "HintPlayer1", ml::kHint1At, ml::kHintSize,
                                  "Slide to place the striker, pull back to shoot", ml::kHintFont);
    gm.HintPlayer2 = &kit::notice(e, hud, "HintPlayer2", ml::kHint2At, ml::kHintSize,
                                  "Player 2 shoots from the top", ml::kHintFont);
    gm.HintPlayer2->setActive(false);
    gm.faulPanel =
        &kit::notice(e, hud, "faulPanel", ml::kFoulAt, ml::kFoulSize, "Foul!", ml::kFoulFont, &gm.faulText);
    gm.faulPanel->setActive(false);
    gm.QueenBannerPlayer1 =
        &kit::notice(e, hud, "QueenBannerPlayer1", ml::kQueenBanner1At, ml::kQueenBannerSize,
                     "Player 1 covered the queen", ml::kQueenBannerFont);
    gm.QueenBannerPlayer1->setActive(false);
    gm.QueenBannerPlayer2 =
        &kit::notice(e, hud, "QueenBannerPlayer2", ml::kQueenBanner2At, ml::kQueenBannerSize,
                     "Player 2 covered the queen", ml::kQueenBannerFont);
    gm.QueenBannerPlayer2->setActive(false);
    Text* winnerTitle = nullptr;
    Object& winner = kit::notice(e, hud, "winnerPanel", ml::kWinnerAt, ml::kWinnerSize, "Winner",
                                 ml::kWinnerTitleFont, &winnerTitle);
    uiRect(winnerTitle->object()).setReferencePosition(ml::kWinnerTitleAt);
    gm.WinnerText = &kit::text(e, winner, "WinnerText", ml::kWinnerNameAt, ml::kWinnerNameSize, "",
                               ml::kWinnerNameFont, {1, 0.85f, 0.3f, 1});
    gm.winnerPanel = &winner;
    winner.setActive(false);
}

}  // namespace irorov::match_scene
