// SPDX-License-Identifier: MIT
#pragma once
// The keys and the game controller's buttons, sticks and trigger that play a shot and work the
// menus, turned into input events. The window and scripted input both go through here, so that a
// script presses exactly what a player does.
#include <string>

#include "platform/core/input_event.h"

namespace irorov {

// Keys that hold a play control: the arrows (which also move the button focus), A and D (aim),
// Space (pull back while held, shoot when let go).
enum class PlayKey { Left, Right, Up, Down, Space, A, D };
void playKey(PlayKey key, bool down, const EventSink& out);

// A controller's buttons by their place (south A, east B, west X, north Y).
enum class PadButton { A, B, X, Y, Start, Back, LeftShoulder, RightShoulder, Up, Down, Left, Right };
void padButton(PadButton button, bool down, const EventSink& out);

// The left stick's x places, the right stick's x aims, the right trigger pulls. Values run from
// -1 to 1 (the trigger from 0 to 1); past half way a control is held, back under a third it is
// let go.
enum class PadAxis { LeftX, RightX, RightTrigger };
class PadAxes {
  public:
    void move(PadAxis axis, float value, const EventSink& out);

  private:
    int side_[3] = {0, 0, 0};  // -1, 0 or +1: which of the axis' controls is held
};

// The names scripts use: left right up down space a d; a b x y start back lb rb up down left
// right; leftx rightx trigger.
bool parsePlayKey(const std::string& name, PlayKey& out);
bool parsePadButton(const std::string& name, PadButton& out);
bool parsePadAxis(const std::string& name, PadAxis& out);

}  // namespace irorov
