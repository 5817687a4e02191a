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
constexpr float kReturnSpotRadius = 0.2f;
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

// HUD, reference pixels (centres).
constexpr Vec2 kDownSlider{360, 1040};
constexpr Vec2 kUpSlider{360, 240};
constexpr Vec2 kSliderSize{520, 60};
constexpr float kHandleSize = 52;
constexpr Vec2 kClock1{92, 1170};
constexpr Vec2 kClock2{628, 110};
constexpr float kClockSize = 120;
constexpr float kPunkSize = 78;
constexpr Vec2 kCount1{178, 1150};
constexpr Vec2 kCount2{542, 90};
constexpr Vec2 kCountSize{120, 60};
constexpr float kCountFont = 48;
constexpr Vec2 kScoreSize{160, 60};
constexpr float kScoreFont = 40;
constexpr float kPlayerNameBelow = 80;  // from the clock's centre, away from the board
constexpr Vec2 kPlayerNameSize{200, 36};
constexpr float kPlayerNameFont = 24;
constexpr Vec2 kTray1{590, 1170};
constexpr Vec2 kTray2{130, 110};
constexpr Vec2 kTraySize{110, 80};
constexpr Vec2 kQueenMarker1{670, 1170};
constexpr Vec2 kQueenMarker2{50, 110};
constexpr float kQueenMarkerSize = 56;
constexpr Vec2 kBackButton{44, 196};
constexpr float kBackButtonSize = 64;
constexpr Vec2 kCentre{360, 640};

// The aim.
constexpr float kAimRingSize = 84;
constexpr float kPowerCircleSize = 60;
constexpr Vec2 kArrowSize{16, 70};
constexpr float kDotSize = 14;

// Notices: centre, size and font.
constexpr Vec2 kTurnTextAt{360, 470};
constexpr Vec2 kTurnTextSize{440, 96};
constexpr float kTurnTextFont = 40;
constexpr Vec2 kHint1At{360, 905};
constexpr Vec2 kHint2At{360, 375};
constexpr Vec2 kHintSize{600, 70};
constexpr float kHintFont = 24;
constexpr Vec2 kFoulAt = kCentre;
constexpr Vec2 kFoulSize{360, 120};
constexpr float kFoulFont = 56;
constexpr Vec2 kQueenBanner1At{360, 860};
constexpr Vec2 kQueenBanner2At{360, 420};
constexpr Vec2 kQueenBannerSize{520, 110};
constexpr float kQueenBannerFont = 32;
constexpr Vec2 kWinnerAt = kCentre;
constexpr Vec2 kWinnerSize{520, 260};
constexpr Vec2 kWinnerTitleAt{360, 585};
constexpr float kWinnerTitleFont = 36;
constexpr Vec2 kWinnerNameAt{360, 665};
constexpr Vec2 kWinnerNameSize{480, 80};
constexpr float kWinnerNameFont = 64;

}  // namespace irorov::match_layout
