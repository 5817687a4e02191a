// SPDX-License-Identifier: MIT
#pragma once
// Where things are in the match scene: the board's points in world units and the HUD's in
// reference pixels (720 x 1280, portrait).
#include "platform/math/vec.h"

namespace irorov::match_layout {

constexpr float kCameraHeight = 20;
constexpr float kCameraSize = 10.35f;  // half the view's height in world units
constexpr float kBaselineZ = 3.45f;
constexpr float kBaselineHalfLength = 3.18f;
constexpr float kDisplayStrikerY = 0.3f;
// Trays and queen markers sit above the board, so that a pocketed piece gliding there rises out
// of its pocket and passes over the other pockets instead of dropping into them.
constexpr float kTrayHeight = 1.0f;
constexpr float kTurnTime = 15;  // seconds for a stroke, as in tournaments
constexpr int kTrajectoryDots = 10;
// As wide as a man: every piece that a man returned onto the spot would overlap touches the spot's
// volume, so the spot is seen as taken.
constexpr float kReturnSpotRadius = 0.21f;
constexpr float kRosetteSpacing = 0.43f;  // centre to centre of touching men, with a hair of room

// The board picture: a square a little larger than the playing surface, to show the frame.
constexpr float kBoardPictureSize = 11.2f;
constexpr float kBoardPictureY = -0.2f;

// Physics layers, for the robot's casts.
constexpr int kPieceLayer = 8;
constexpr int kPocketLayer = 9;
constexpr int kRimLayer = 10;

// Drawing order of the world: the board, the men, the striker, the gliding display strikers.
constexpr int kBoardOrder = -10;
constexpr int kManOrder = 1;
constexpr int kStrikerOrder = 2;
constexpr int kDisplayStrikerOrder = 3;

// HUD, reference pixels (centres). The board's frame spans y 294-986 (the playing surface
// 331-949, the pockets' holes 332-372 and 908-948); the strip from kAdStripTop to the bottom
// belongs to the ad banner and holds nothing of the match.
constexpr float kAdStripTop = 1170;
constexpr Vec2 kCentre{360, 640};
constexpr Vec2 kDownSlider{360, 1022};
constexpr Vec2 kUpSlider{360, 258};
constexpr Vec2 kSliderSize{520, 56};
constexpr float kHandleSize = 52;

// Each player's row beside the board: the clock disc with the men picture at the outer edge,
// then a column of name, count or score, and men; the tray box; the queen marker at the other
// edge. Player 1's row sits above the ad strip, player 2's row mirrors it at the top.
constexpr float kRow1Y = 1112;
constexpr float kRow2Y = 168;
constexpr float kClockSize = 92;
constexpr float kPunkSize = 60;
constexpr float kClock1X = 66;
constexpr float kClock2X = 654;
constexpr float kColumn1X = 126;  // left edge of player 1's column
constexpr float kColumn2X = 594;  // right edge of player 2's column
constexpr float kColumnWidth = 190;
constexpr float kNameDy = -30;  // from the row's centre
constexpr float kNameHeight = 28;
constexpr float kNameFont = 22;
constexpr float kCountDy = 10;
constexpr float kCountHeight = 52;
constexpr float kCountFont = 44;
constexpr float kScoreDy = 4;
constexpr float kScoreHeight = 40;
constexpr float kScoreFont = 34;
constexpr float kMenDy = 36;
constexpr float kMenHeight = 24;
constexpr float kMenFont = 20;
constexpr Vec2 kTray1{520, kRow1Y};
constexpr Vec2 kTray2{200, kRow2Y};
constexpr Vec2 kTraySize{228, 76};
// Pocketed men shown small in the tray box, in rows.
constexpr int kTrayColumns = 9;
constexpr float kTrayManSize = 22;
constexpr float kTrayManPitch = 24;
constexpr Vec2 kQueenMarker1{676, kRow1Y};
constexpr Vec2 kQueenMarker2{44, kRow2Y};
constexpr float kQueenMarkerSize = 52;
constexpr Vec2 kBackButton{44, 56};
constexpr float kBackButtonSize = 64;

// The aim.
constexpr float kAimRingSize = 84;
constexpr float kPowerCircleSize = 60;
constexpr Vec2 kArrowSize{16, 70};
constexpr float kDotSize = 14;

// Notices that come and go during play sit on the board's frame, where they hide no piece, no
// striker and no pocket, each on the edge of the player it speaks to and each in its own part
// of that edge, so that none covers another: the turn text in the middle, the foul towards the
// player's clock, the queen banner towards his queen marker. The start hint, shown while player
// 1 takes his first shot, has player 2's edge to itself then; the winner, shown when play is
// over, lies in the middle.
constexpr float kFrameBand1Y = 968;
constexpr float kFrameBand2Y = 312;
constexpr float kBandHeight = 36;
constexpr float kBandFont = 22;
constexpr float kTurnTextX = 360;
constexpr float kTurnTextWidth = 240;
constexpr float kFoul1X = 110;
constexpr float kFoul2X = 610;
constexpr float kFoulWidth = 110;
constexpr float kQueenBanner1X = 584;
constexpr float kQueenBanner2X = 136;
constexpr float kQueenBannerWidth = 196;
constexpr Vec2 kHint1At{360, kFrameBand2Y};
constexpr Vec2 kHint2At{360, kFrameBand1Y};
constexpr Vec2 kHintSize{540, kBandHeight};
constexpr float kHintFont = kBandFont;
constexpr Vec2 kWinnerAt = kCentre;
constexpr Vec2 kWinnerSize{520, 280};
constexpr Vec2 kWinnerTitleAt{360, 560};
constexpr float kWinnerTitleFont = 36;
constexpr Vec2 kWinnerNameAt{360, 632};
constexpr Vec2 kWinnerNameSize{480, 80};
constexpr float kWinnerNameFont = 64;
constexpr Vec2 kWinnerReasonAt{360, 708};
constexpr Vec2 kWinnerReasonSize{480, 40};
constexpr float kWinnerReasonFont = 30;
// Tournament: the board's number at the top, the summary between boards.
constexpr Vec2 kBoardNumAt{360, 56};
constexpr Vec2 kBoardNumSize{300, 44};
constexpr float kBoardNumFont = 30;
constexpr Vec2 kBoardPanelSize{600, 190};
constexpr Vec2 kBoardPanelTitleAt{360, 588};
constexpr Vec2 kBoardSummaryAt{360, 640};
constexpr Vec2 kBoardSummarySize{560, 44};
constexpr float kBoardSummaryFont = 26;
constexpr Vec2 kBoardScoreAt{360, 688};
constexpr Vec2 kBoardScoreSize{560, 36};
constexpr float kBoardScoreFont = 24;

}  // namespace irorov::match_layout
