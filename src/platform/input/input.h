// SPDX-License-Identifier: MIT
#pragma once
// The primary pointer (mouse or first touch), the back key, the keys that move the focus
// between buttons and letter keys, as seen by one frame.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/input_event.h"
#include "platform/math/vec.h"

namespace irorov {

class Input : public EngineSystem {
  public:
    // Queues an event for the next frame's input read.
    void push(InputEvent e) { queue_.push_back(e); }

    // Pointer state of the current frame. Position is in window pixels.
    bool pointerPressed() const { return pressed_; }    // went down this frame
    bool pointerHeld() const { return held_; }          // is down
    bool pointerReleased() const { return released_; }  // went up this frame
    Vec2 pointerPosition() const { return position_; }
    bool backPressed() const { return back_; }
    // The focus moves this frame: +1 forward, -1 back, 0 not at all.
    int focusStep() const { return focusStep_; }
    // The arrows pressed this frame, in reference pixels' directions (x right, y down).
    Vec2 focusDirection() const { return focusDirection_; }
    bool submitPressed() const { return submit_; }
    // The letter key `c` (lower case) went down this frame.
    bool keyPressed(char c) const { return keys_.find(c) != std::string::npos; }
    // A play control (controls::...) is held, or came up this frame.
    bool controlHeld(char c) const { return held_controls_.find(c) != std::string::npos; }
    bool controlLet(char c) const { return let_controls_.find(c) != std::string::npos; }
    // Set by a scene whose play the arrow keys drive: the arrows then move the button focus only
    // once Tab has shown it.
    bool arrowsPlay = false;

    // Called at the start of each frame with the events of that frame; scripted input and the
    // recorder hook in here.
    std::function<void(Engine&, Input&)> beforeRead;
    std::function<void(Engine&, const std::vector<InputEvent>&)> recorder;
    // Views lying over the game (the ad views) see each raw event first; one they take is gone.
    std::function<bool(const InputEvent&)> overlay;

    void readInput(Engine& engine) override;
    // A press or release that widgets have taken is hidden from the game for this frame.
    void consumePointer() { consumed_ = true; }
    // The back key, taken by a view over the game, is hidden from the game for this frame.
    void consumeBack() { back_ = false; }
    bool pointerConsumed() const { return consumed_; }

  private:
    std::deque<InputEvent> queue_;
    bool pressed_ = false, held_ = false, released_ = false, back_ = false, consumed_ = false;
    bool submit_ = false;
    int focusStep_ = 0;
    Vec2 focusDirection_{};
    bool releasePending_ = false;
    Vec2 position_{};
    std::string keys_;
    std::string held_controls_, let_controls_;
};

}  // namespace irorov
