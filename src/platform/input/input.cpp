// SPDX-License-Identifier: MIT
#include "platform/input/input.h"

namespace irorov {

// Empties the event queue into the state that the rest of the frame reads. The hook runs first, so
// whatever it pushes counts in this same frame. One-frame flags are then cleared, while the held
// pointer, its position and the held controls carry over. The recorder runs last, with the events
// taken from the queue in this frame.
void Input::readInput(Engine& engine) {
    if (beforeRead) beforeRead(engine, *this);
    pressed_ = released_ = back_ = consumed_ = submit_ = false;
    focusStep_ = 0;
    focusDirection_ = {};
    keys_.clear();
    let_controls_.clear();
    // A press and its release in the same batch: the release waits one frame, so that the
    // press is seen with the pointer down.
    if (releasePending_) {
        releasePending_ = false;
        released_ = true;
        held_ = false;
    }
    std::vector<InputEvent> frameEvents;
    while (!queue_.empty()) {
        InputEvent e = queue_.front();
        // A taken event changes no state here but still reaches the recorder.
        if (overlay && overlay(e)) {
            queue_.pop_front();
            frameEvents.push_back(e);
            continue;
        }
        // Stops the batch here: the rest of the queue waits for the next frame, which begins with
        // this release.
        if (e.kind == InputKind::Release && pressed_) {
            releasePending_ = true;
            queue_.pop_front();
            frameEvents.push_back(e);
            break;
        }
        queue_.pop_front();
        frameEvents.push_back(e);
        switch (e.kind) {
            case InputKind::Press:
                // A second press without a release between them moves the pointer but is not a new
                // press.
                if (!held_) pressed_ = true;
                held_ = true;
                position_ = e.screen;
                break;
            case InputKind::Move:
                position_ = e.screen;
                break;
            case InputKind::Release:
                // A release with no press before it is not reported.
                if (held_) released_ = true;
                held_ = false;
                position_ = e.screen;
                break;
            case InputKind::Back:
                back_ = true;
                break;
            case InputKind::Next:
                ++focusStep_;
                break;
            case InputKind::Previous:
                --focusStep_;
                break;
            case InputKind::Submit:
                submit_ = true;
                break;
            case InputKind::Key:
                keys_ += e.key;
                break;
            case InputKind::Hold:
                // Each control is listed once, so a single Let always clears it.
                if (!controlHeld(e.key)) held_controls_ += e.key;
                break;
            case InputKind::Let:
                if (auto at = held_controls_.find(e.key); at != std::string::npos) {
                    held_controls_.erase(at, 1);
                    // Hold and Let in one batch leave the control not held, yet let in this frame.
                    let_controls_ += e.key;
                }
                break;
            case InputKind::Arrow:
                // Arrows add up, so left and right in the same frame cancel out.
                focusDirection_.x += e.key == 'R' ? 1.0f : e.key == 'L' ? -1.0f : 0.0f;
                focusDirection_.y += e.key == 'D' ? 1.0f : e.key == 'U' ? -1.0f : 0.0f;
                break;
        }
    }
    if (recorder && !frameEvents.empty()) recorder(engine, frameEvents);
}

}  // namespace irorov
