// SPDX-License-Identifier: MIT
// The match's HUD and notices: each player's row (clock, men picture, name, count or score and
// men, tray, queen marker), the back button, and the notices that come and go.
#include "match/game_manager_3d.h"
#include "platform/ui/ui.h"
#include "scenes/hud_views.h"
#include "scenes/match_builders.h"
#include "scenes/match_layout.h"
#include "scenes/scene_kit.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov::match_scene {

namespace ml = match_layout;

namespace {

const Color kCream{0.98f, 0.93f, 0.82f, 1};

// What playerRow() builds for one player. The members are references to the manager's own
// pointers, so assigning to one stores the new widget in GameManager3D. buildHud() fills them by
// position: their order here must match its two lists, and a swap between members of the same type
// would still compile.
struct Row {
    bool bottom;
    Image *&clock, *&punk, *&marker;
    Text *&count, *&score, *&men;
    Text *&points, *&dues;  // tournament
};

// A line of the row's column: left-aligned beside player 1's clock, right-aligned beside
// player 2's, so that long numbers grow away from the clock.
Text& columnText(Engine& e, Object& hud, bool bottom, const std::string& name, float dy, float height,
                 const std::string& value, float font) {
    // dy is measured from the row's middle, so the same offsets serve both players.
    float y = (bottom ? ml::kRow1Y : ml::kRow2Y) + dy;
    // A text is placed by its centre, while kColumn1X is the column's left edge and kColumn2X its
    // right one; half the width leads from one to the other. A column 200 wide has its centre 100
    // to the right of kColumn1X, or 100 to the left of kColumn2X.
    float x = bottom ? ml::kColumn1X + ml::kColumnWidth / 2 : ml::kColumn2X - ml::kColumnWidth / 2;
    Text& t = kit::text(e, hud, name, {x, y}, {ml::kColumnWidth, height}, value, font, kCream);
    t.alignment = bottom ? TextAlign::Left : TextAlign::Right;
    return t;
}

// Builds one player's row from back to front, as later images are drawn over earlier ones: the
// dark ring, the clock over it, then the men's picture in the middle.
void playerRow(Engine& e, Object& hud, const Row& r) {
    Vec2 clockAt{r.bottom ? ml::kClock1X : ml::kClock2X, r.bottom ? ml::kRow1Y : ml::kRow2Y};
    Vec2 clockSize{ml::kClockSize, ml::kClockSize};
    // The backing of the clock, with the same place, size and picture, so that the part of the
    // ring not filled still shows as a dark track.
    kit::image(e, hud, "Clock ring", clockAt, clockSize, "Texture/ui/clock", {0.18f, 0.11f, 0.07f, 0.85f});
    r.clock = &kit::image(e, hud, r.bottom ? "Player_01" : "Player_02", clockAt, clockSize,
                          "Texture/ui/clock", {0.95f, 0.78f, 0.25f, 1});
    r.clock->fillMethod = FillMethod::Radial360;
    // Empty at first; the fill runs from 0 for none of the ring to 1 for the whole.
    r.clock->fillAmount = 0;
    r.punk = &kit::image(e, hud, r.bottom ? "PunkofPlayerW" : "PunkofPlayerB", clockAt,
                         {ml::kPunkSize, ml::kPunkSize}, "");
    columnText(e, hud, r.bottom, "Player name", ml::kNameDy, ml::kNameHeight,
               r.bottom ? "Player 1" : "Player 2", ml::kNameFont);
    r.count = &columnText(e, hud, r.bottom, r.bottom ? "WhiteNumtxt" : "BlackNumtxt", ml::kCountDy,
                          ml::kCountHeight, "0", ml::kCountFont);
    r.score = &columnText(e, hud, r.bottom, r.bottom ? "Player1ScoreText" : "Player2ScoreText", ml::kScoreDy,
                          ml::kScoreHeight, "0", ml::kScoreFont);
    r.men = &columnText(e, hud, r.bottom, r.bottom ? "Player1MenText" : "Player2MenText", ml::kMenDy,
                        ml::kMenHeight, "0 men", ml::kMenFont);
    // The points stand at the height of the score, and the dues below at that of the men's number.
    // Two texts sharing a place would print over each other if both were active.
    r.points = &columnText(e, hud, r.bottom, r.bottom ? "Player1PointsText" : "Player2PointsText",
                           ml::kScoreDy, ml::kScoreHeight, "0 points", ml::kScoreFont);
    r.dues = &columnText(e, hud, r.bottom, r.bottom ? "Player1DuesText" : "Player2DuesText", ml::kMenDy,
                         ml::kMenHeight, "", ml::kMenFont);

    Vec2 trayAt = r.bottom ? ml::kTray1 : ml::kTray2;
    Image& tray = kit::image(e, hud, r.bottom ? "White tray" : "Black tray", trayAt, ml::kTraySize,
                             "Texture/ui/panel", {1, 1, 1, 0.6f});
    // The view lives on the tray's own object and fills the slots made below; its side must agree
    // with the row's, or it would show the other player's men.
    TrayView& view = tray.object().add<TrayView>();
    view.player1Side = r.bottom;
    // Two lines of kTrayColumns slots, filled from left to right and then the second line.
    // TrayView uses the same index for the men, so this order is the order of arrival.
    for (int i = 0; i < 2 * ml::kTrayColumns; ++i) {
        int col = i % ml::kTrayColumns, line = i / ml::kTrayColumns;
        // Centres the grid on the tray: with five columns the offsets would be -2, -1, 0, 1 and 2
        // pitches, and the two lines lie half a pitch above and below the middle.
        Vec2 at{trayAt.x + (col - (ml::kTrayColumns - 1) * 0.5f) * ml::kTrayManPitch,
                trayAt.y + (line - 0.5f) * ml::kTrayManPitch};
        Image& slot = kit::image(e, tray.object(), "Tray man", at, {ml::kTrayManSize, ml::kTrayManSize}, "");
        // The slots show state and must not catch clicks.
        slot.raycastTarget = false;
        // Hidden until TrayView::update() finds a man for it.
        slot.object().setActive(false);
        view.slots.push_back(&slot);
    }

    r.marker = &kit::image(e, hud, r.bottom ? "QueenOfPlayerW" : "QueenOfPlayerB",
                           r.bottom ? ml::kQueenMarker1 : ml::kQueenMarker2,
                           {ml::kQueenMarkerSize, ml::kQueenMarkerSize}, "Texture/ui/queen_marker");
    // Keeps the place across the board given by the reference position and changes the height
    // alone, to the one that the tray anchors have.
    Vec3 m = r.marker->object().position();
    r.marker->object().setPosition({m.x, ml::kTrayHeight, m.z});
    r.marker->object().setActive(false);
}

// A notice on the board's frame: at `x` on player 1's edge or on player 2's.
Object& bandNotice(Engine& e, Object& hud, const std::string& name, float x, float width, bool top,
                   const std::string& value, Text** textOut = nullptr) {
    // Both frame bands use the same height and font, so a notice can move from one to the other by
    // its position alone.
    Vec2 at{x, top ? ml::kFrameBand2Y : ml::kFrameBand1Y};
    Object& o = kit::notice(e, hud, name, at, {width, ml::kBandHeight}, value, ml::kBandFont, textOut);
    o.setActive(false);
    return o;
}

}  // namespace

// Fills the manager's widget pointers, row by row. The lists follow the order of Row's members:
// side, clock, men's picture, queen marker, count, score, men, points, dues.
void buildHud(Engine& e, Object& hud, GameManager3D& gm) {
    playerRow(e, hud,
              {true, gm.Player_01, gm.PunkofPlayerW, gm.QueenOfPlayerW, gm.WhiteNumtxt, gm.Player1ScoreText,
               gm.Player1MenText, gm.Player1PointsText, gm.Player1DuesText});
    playerRow(e, hud,
              {false, gm.Player_02, gm.PunkofPlayerB, gm.QueenOfPlayerB, gm.BlackNumtxt, gm.Player2ScoreText,
               gm.Player2MenText, gm.Player2PointsText, gm.Player2DuesText});
    gm.BoardNumText = &kit::text(e, hud, "BoardNumText", ml::kBoardNumAt, ml::kBoardNumSize, "Board 1",
                                 ml::kBoardNumFont, kCream);
    // The button holds a reference to the manager, which must therefore live as long as the HUD
    // does.
    kit::button(
        e, hud, "Back", ml::kBackButton, {ml::kBackButtonSize, ml::kBackButtonSize}, "",
        [&gm] { gm.btnBack(); }, "Texture/ui/back");
}

// Makes the notices and hands them to the manager and the striker's controller, which must both
// exist by now. Apart from the first player's hint, they all start hidden.
void buildNotices(Engine& e, Object& hud, GameManager3D& gm, StikerControllerFor23D& sc) {
    // The turn text on the edge of the player it names; the foul on the shooter's edge.
    sc.TurnOfPlayer =
        &bandNotice(e, hud, "TurnOfPlayer", ml::kTurnTextX, ml::kTurnTextWidth, false, "Turn Of Player1");
    // Places the notice again when it is enabled and on each update, so the bottom edge given
    // above is just where it starts.
    EdgeNotice& turn = sc.TurnOfPlayer->add<EdgeNotice>();
    turn.bottomAt = {ml::kTurnTextX, ml::kFrameBand1Y};
    turn.topAt = {ml::kTurnTextX, ml::kFrameBand2Y};
    Text* turnText = sc.TurnOfPlayer->findInSubtree<Text>();
    // Reads the text at each placement, so changing the words is enough to move the notice. The
    // match is on "Player2" without a space: "Turn Of Player1" stays at the bottom, and a text
    // written as "Player 2" would stay there as well.
    turn.atTop = [turnText] { return turnText->text.find("Player2") != std::string::npos; };

    gm.faulPanel =
        &bandNotice(e, hud, "faulPanel", ml::kFoul1X, ml::kFoulWidth, false, "Foul!", &gm.faulText);
    // Unlike the turn text, the foul also changes its x from one edge to the other.
    EdgeNotice& foul = gm.faulPanel->add<EdgeNotice>();
    foul.bottomAt = {ml::kFoul1X, ml::kFrameBand1Y};
    foul.topAt = {ml::kFoul2X, ml::kFrameBand2Y};
    // Looks the controller up at each placement instead of keeping a pointer; while there is none,
    // the notice goes to the bottom edge.
    foul.atTop = [] {
        auto* s = StikerControllerFor23D::InstanceFor23D;
        return s && s->strikeDirection == Direction::Up;
    };

    // The edge tells whose cover it was.
    gm.QueenBannerPlayer1 = &bandNotice(e, hud, "QueenBannerPlayer1", ml::kQueenBanner1X,
                                        ml::kQueenBannerWidth, false, "Queen covered!");
    // These two banners need no EdgeNotice: each has its own fixed edge, and the one to show is
    // picked by player.
    gm.QueenBannerPlayer2 = &bandNotice(e, hud, "QueenBannerPlayer2", ml::kQueenBanner2X,
                                        ml::kQueenBannerWidth, true, "Queen covered!");

    gm.HintPlayer1 = &kit::notice(e, hud, "HintPlayer1", ml::kHint1At, ml::kHintSize,
                                  "Slide to place the striker, pull back to shoot", ml::kHintFont);
    gm.HintPlayer2 = &kit::notice(e, hud, "HintPlayer2", ml::kHint2At, ml::kHintSize,
                                  "Player 2 shoots from the top", ml::kHintFont);
    // The first player's hint is left active, so it is on screen from the start.
    gm.HintPlayer2->setActive(false);

    Text* winnerTitle = nullptr;
    Object& winner = kit::notice(e, hud, "winnerPanel", ml::kWinnerAt, ml::kWinnerSize, "Winner",
                                 ml::kWinnerTitleFont, &winnerTitle);
    // Moves the title away from the place kit::notice() gave it, to make room for the name and the
    // reason, which are children of the panel and so appear and vanish with it.
    uiRect(winnerTitle->object()).setReferencePosition(ml::kWinnerTitleAt);
    gm.WinnerText = &kit::text(e, winner, "WinnerText", ml::kWinnerNameAt, ml::kWinnerNameSize, "",
                               ml::kWinnerNameFont, {1, 0.85f, 0.3f, 1});
    gm.WinnerReason = &kit::text(e, winner, "WinnerReason", ml::kWinnerReasonAt, ml::kWinnerReasonSize, "",
                                 ml::kWinnerReasonFont, kCream);
    gm.winnerPanel = &winner;
    winner.setActive(false);

    // Tournament: between boards, who won the board and what it was worth.
    Text* boardTitle = nullptr;
    // Shares its centre with the winner panel but has its own size; with both active, this one,
    // made later, would be drawn on top.
    Object& board = kit::notice(e, hud, "boardPanel", ml::kWinnerAt, ml::kBoardPanelSize, "Board won",
                                ml::kWinnerTitleFont, &boardTitle);
    uiRect(boardTitle->object()).setReferencePosition(ml::kBoardPanelTitleAt);
    gm.BoardSummaryText = &kit::text(e, board, "BoardSummaryText", ml::kBoardSummaryAt, ml::kBoardSummarySize,
                                     "", ml::kBoardSummaryFont, {1, 0.85f, 0.3f, 1});
    gm.BoardScoreText = &kit::text(e, board, "BoardScoreText", ml::kBoardScoreAt, ml::kBoardScoreSize, "",
                                   ml::kBoardScoreFont, kCream);
    // The manager gets the panel as well as its two texts: it can fill in the words while the
    // panel is hidden and then show it all at once.
    gm.boardPanel = &board;
    board.setActive(false);
}

}  // namespace irorov::match_scene
