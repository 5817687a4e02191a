// SPDX-License-Identifier: MIT
#pragma once
// How the board plays: every physical value of the match scene in one place.
// Units: world units (1 unit = 7.4 cm of a tournament board), seconds, mass units.
// Restitution of a contact is the smaller of the two materials' values, so each piece keeps its
// own figure and the rim caps every bounce on it.

namespace irorov::board_feel {

// Stepping.
constexpr float kPhysicsStep = 1.0f / 120.0f;
constexpr int kMaxStepsPerFrame = 8;

// The board: a powdered surface. g is our own choice for the board's scale, so that a full-power
// shot runs about five lengths of the board and settles in about three seconds.
constexpr float kGravity = 50.0f;
constexpr float kBoardFriction = 0.2f;          // Coulomb mu; deceleration mu * g = 10 units/s^2
constexpr float kRestitutionThreshold = 0.05f;  // hits slower than this (units/s) do not bounce

// Pieces (the real ratio 15 g : 5.3 g). A full-power shot is 30 * 2 / 0.017 ≈ 3529 in
// continuous-force mode: 3529 * step / kStrikerMass ≈ 49 units/s.
constexpr float kStrikerMass = 0.6f;
constexpr float kManMass = kStrikerMass * 5.3f / 15.0f;  // 0.212
constexpr float kStrikerLinearDrag = 0.05f;
constexpr float kManLinearDrag = 0.05f;
constexpr float kAngularDrag = 0.5f;
constexpr float kStrikerRadius = 0.28f;
constexpr float kManRadius = 0.21f;
constexpr float kPieceHeight = 0.1f;
constexpr float kPieceRestY = 0.05f;  // body height on the board: the piece's bottom on y = 0

// Materials.
constexpr float kManRestitution = 0.9f;       // man on man 0.9
constexpr float kStrikerRestitution = 0.85f;  // striker on man 0.85
constexpr float kRimRestitution = 0.8f;       // anything on the rim 0.8
// Powdered discs slide on one another and on the rim (a contact's friction is the geometric mean
// of the two): a piece leaves along the line of centres, as the robot and the coach trace it (a
// friction of 0.1 threw cut men off that line by degrees, and most of Classic's pots missed).
constexpr float kManFriction = 0.0f;
constexpr float kStrikerFriction = 0.0f;
constexpr float kRimFriction = 0.2f;

// The rim: four boxes from |x| or |z| = 5.0 out to 5.6, each running the full 11.2 length so the
// corners overlap.
constexpr float kBoardHalf = 5.0f;
constexpr float kRimThickness = 0.6f;
constexpr float kRimHeight = 0.4f;

// Pockets. A body whose centre is over a hole falls; once it has dropped kHoleCaptureDepth it can no
// longer come out. The frame behind a hole is its back wall: a piece that reaches it with its centre
// over the hole drops, however fast. One that only clips the hole's inner edge fast stays out.
// The striker keeps its own pocket rule (its brake in the opening): the frame throws it back.
constexpr bool kStrikerDropsAtBackWall = false;
constexpr float kPocketCentre = 4.66f;
constexpr float kPocketRadius = 0.32f;
constexpr float kHoleDepth = 0.5f;
constexpr float kHoleCaptureDepth = 0.05f;
// The hole's trigger volume lies wholly below the capture depth of a piece, so a piece enters it
// once and only after it has been captured.
constexpr float kHoleVolumeTop = -0.06f;
constexpr float kHoleVolumeBottom = -0.6f;
// The pocket's opening (tag "Pocket"), where pieces lose half their speed and a striker above 20
// units/s is braked: a board-level volume over the hole, just small enough that a man touches it
// only when its centre reaches the hole's edge. So the brake takes men that are going in (a soft
// pot is not stopped at the lip) and leaves alone those that roll past the pocket.
constexpr float kPocketOpeningRadius = kPocketRadius - kManRadius;
constexpr float kPocketOpeningHeight = 0.2f;
constexpr float kPocketOpeningY = 0.05f;

}  // namespace irorov::board_feel
