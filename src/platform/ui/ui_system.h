// SPDX-License-Identifier: MIT
#pragma once
// Runs the UI each frame: routes the pointer to widgets (after the input read), advances
// animators and alpha fades, and draws the canvases and the immediate-mode boxes. The keyboard
// moves a focus over the buttons of the topmost canvas that shows any (Tab in order, the arrows
// to the nearest button on their side) and presses
// the focused one (Enter); the focus is drawn as a bright frame until the pointer is used.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace irorov {

class UiSystem : public EngineSystem {
  public:
    // The widget last pressed, until a press elsewhere.
    Selectable* selected() const { return selected_; }
    // The button the keys move between and press; null until a key moves it.
    Button* focused() const { return focused_; }
    // The buttons the focus can reach now, in the order Tab visits them.
    std::vector<Button*> focusable(Engine& engine) const;
    // The topmost raycast target under a window point, or null.
    Graphic* raycast(Engine& engine, Vec2 window) const;

    // Draws every canvas with `p` (drawUi does this with the frame's painter).
    void drawCanvases(Engine& engine, Painter& p) const;

    void readInput(Engine& engine) override;
    void animate(Engine& engine, double unscaledDt) override;
    void drawUi(Engine& engine) override;
    void drawImmediate(Engine& engine) override;
    void objectRemoved(Object& o) override;

  private:
    // The objects animate() looks at (see there).
    std::vector<Object*> tweening_;
    std::uint64_t tweenStructure_ = ~std::uint64_t(0), tweenFades_ = 0;
    // Canvas roots in drawing order.
    std::vector<Object*> canvases(Engine& engine) const;
    void pressAt(Engine& engine, Vec2 window);
    void moveSlider(Slider& s, Vec2 window);
    void readKeys(Engine& engine, Input& in);
    void drawFocus(Painter& p) const;

    Selectable* selected_ = nullptr;
    Selectable* pressed_ = nullptr;
    Vec2 lastPointer_{};
    Button* focused_ = nullptr;
    bool focusShown_ = false;
    Button* keyPressed_ = nullptr;  // shown pressed for a few frames after Enter
    int keyPressFrames_ = 0;
    // A focused button that was removed (a list built afresh round a press) hands the focus to
    // the button that takes its place in the same scene.
    Vec2 refocusAt_{};
    int refocusFrames_ = 0;
    std::string focusScene_;
};

}  // namespace irorov
