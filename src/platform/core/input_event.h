// SPDX-License-Identifier: MIT
#pragma once
// One raw input event as a backend (the window) or a script produces it. Shared by the input
// system that reads them and the video backends that make them, so that neither includes the
// other.
#include <functional>

#include "platform/math/vec.h"

namespace irorov {

// Next and Previous move the button focus in order (Tab), Arrow towards a side (key 'U', 'D', 'L'
// or 'R'); Submit presses the focused button (Enter); Key is a letter key. Hold and Let: a play
// control (key one of `controls`) went down or came up; the game reads which are held.
enum class InputKind { Press, Move, Release, Back, Next, Previous, Submit, Key, Arrow, Hold, Let };

// The controls of a shot played without the pointer, held down as long as their key, button,
// stick or trigger is.
namespace controls {
constexpr char PlaceLeft = '<', PlaceRight = '>';  // slide the striker along the baseline
constexpr char AimLeft = '(', AimRight = ')';      // turn the aim anticlockwise / clockwise
constexpr char Pull = '!';                         // pull back while held, shoot when let go
}  // namespace controls

// One raw event in window pixels (the backend's or the script's).
struct InputEvent {
    InputKind kind;
    Vec2 screen{};
    char key = 0;  // Key: a lower-case letter; Arrow: U, D, L or R
};

// Where a backend hands its events.
using EventSink = std::function<void(const InputEvent&)>;

}  // namespace irorov
