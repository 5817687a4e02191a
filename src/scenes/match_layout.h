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
constexpr Vec2 kTray1{590, 1170};
constexpr Vec2 kTray2{130, 110};
constexpr Vec2 kQueenMarker1{670, 1170};
constexpr Vec2 kQueenMarker2{50, 110};
constexpr Vec2 kBackButton{44, 196};
constexpr Vec2 kCentre{360, 640};

}  // namespace irorov::match_layout
