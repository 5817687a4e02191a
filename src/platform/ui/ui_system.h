#pragma once
// Runs the UI each frame: routes the pointer to widgets (after the input read), advances
// animators and alpha fades, and draws the canvases and the immediate-mode boxes.
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace irorov {

class UiSystem : public EngineSystem {
  public:
    // The widget last pressed, until a press elsewhere.
    Selectable* selected() const { return selected_; }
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
    // Canvas roots in drawing order.
    std::vector<Object*> canvases(Engine& engine) const;
    void pressAt(Engine& engine, Vec2 window);
    void moveSlider(Slider& s, Vec2 window);

    Selectable* selected_ = nullptr;
    Selectable* pressed_ = nullptr;
    Vec2 lastPointer_{};
};

}  // namespace irorov
