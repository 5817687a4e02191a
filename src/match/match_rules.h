// SPDX-License-Identifier: MIT
#pragma once
// The names by which the match tells its objects apart (pieces are always told apart by tag and
// object name), and the numbers its rules count with.
#include <string>

namespace irorov {

// Tags.
inline constexpr char kCarromManTag[] = "Carrommen";
inline constexpr char kQueenTag[] = "Queen";
inline constexpr char kStrikerTag[] = "Player";
inline constexpr char kPocketTag[] = "Pocket";  // a pocket's opening
inline constexpr char kRimTag[] = "boundry";

// Object names: the men by colour, the queen, and the tray anchors (player 1's side is white's).
inline constexpr char kWhiteName[] = "White";
inline constexpr char kBlackName[] = "Black";
inline constexpr char kQueenName[] = "Queen";
inline constexpr char kWhiteTrayName[] = "WhitePlayer";
inline constexpr char kBlackTrayName[] = "BlackPlayer";

// A carrom man or the queen, by its tag.
inline bool isPieceTag(const std::string& tag) {
    return tag == kCarromManTag || tag == kQueenTag;
}
// A carrom man, by its object name.
inline bool isManName(const std::string& name) {
    return name == kWhiteName || name == kBlackName;
}

namespace rules {
constexpr int kMenPerColour = 9;
constexpr int kMen = 2 * kMenPerColour;  // every carrom man of the board
// Points of the score game.
constexpr int kWhitePoints = 200;
constexpr int kBlackPoints = 100;
constexpr int kQueenPoints = 500;
// Squared speeds (units^2/s^2): below kRestSpeedSquared a body is at rest; a man's rotation is
// frozen from kFastManSquared on; a striker slower than kSlowStrikerSquared may rotate again.
constexpr double kRestSpeedSquared = 0.015;
constexpr float kFastManSquared = 0.09f;
constexpr double kSlowStrikerSquared = 0.07;
// Squared length of the pull (world units) that a release needs to be a shot.
constexpr float kShotPullSquared = 0.15f;

// Points of a piece by its object name: white, black, and anything else (the queen).
inline int pointsOf(const std::string& name) {
    return name == kWhiteName ? kWhitePoints : name == kBlackName ? kBlackPoints : kQueenPoints;
}
}  // namespace rules

}  // namespace irorov
