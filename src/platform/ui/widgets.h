// SPDX-License-Identifier: MIT
#pragma once
// UI elements. An element is an object with a UiRect under an object with a Canvas. The object's
// world position is the element's position: the main camera maps it to the screen, so an element
// can sit on a board point, and code can read where a slider's handle is on the board. Sizes are
// reference pixels of the 720 x 1280 portrait view; the object's scale x, y scales the element
// and its Euler z turns it counter-clockwise on screen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"

namespace irorov {

// The root of a UI tree; canvases draw over the board world, lower sortOrder first.
class Canvas : public Component {
  public:
    int sortOrder = 0;
    // A sheet that the back key closes, as the phone's own sheets do: set, the topmost such
    // canvas takes the back key before the game sees it.
    std::function<void()> onBack;
};

class UiRect : public Component {
  public:
    Vec2 size{100, 100};     // reference pixels
    Vec2 pivot{0.5f, 0.5f};  // 0-1 within the rect, y up; the object's position is this point

    // The pivot in reference pixels (y down). Without a main camera, reference pixels are the
    // world x and y directly.
    Vec2 referencePosition() const;
    // Moves the object so that its pivot shows at `ref`; keeps its height above the board.
    void setReferencePosition(Vec2 ref);

    // A point of the rect (0-1 from its bottom-left corner) in window pixels, and back.
    Vec2 toWindow(Vec2 unit) const;
    bool windowToUnit(Vec2 window, Vec2& unit) const;
    bool containsWindow(Vec2 window) const;
    // Counter-clockwise on screen, degrees.
    float screenAngle() const;
};

// An alpha cross-fade towards a target over a duration; starting a new one replaces it.
struct AlphaFade {
    float value = 1;
    void start(float target, float duration, bool ignoreTimeScale);
    void advance(double dt, double unscaledDt);
    bool running() const { return running_; }
    // Moves on whenever any fade starts running.
    static std::uint64_t startCount();

  private:
    float from_ = 1, to_ = 1, duration_ = 0, elapsed_ = 0;
    bool running_ = false, unscaled_ = true;
};

// Multiplies the alpha of everything below it; its alpha can be cross-faded as well.
class CanvasGroup : public Component {
  public:
    CanvasGroup() { tweens_ = true; }
    float alpha = 1;
    bool blocksRaycasts = true;
    // Fades `alpha` itself, like the group's alpha property in an animation.
    void fadeAlphaTo(float target, float duration, bool ignoreTimeScale = true);
    AlphaFade fade;  // internal state of fadeAlphaTo
    bool tweening() const override { return fade.running(); }
    void stepTweens(double dt, double unscaledDt) override {
        if (!fade.running()) return;
        fade.advance(dt, unscaledDt);
        alpha = fade.value;
    }
};

// Something drawn in a UiRect.
class Graphic : public Component {
  public:
    Graphic() { tweens_ = true; }
    Color color = Color::white();
    bool raycastTarget = true;

    // Fades the displayed alpha (a factor on top of color.a) from its current value to `alpha`.
    void fadeAlphaTo(float alpha, float durationSeconds, bool ignoreTimeScale);
    float displayedAlpha() const { return fade_.value; }
    void setDisplayedAlpha(float a);
    AlphaFade& fade() { return fade_; }
    bool tweening() const override { return fade_.running(); }
    void stepTweens(double dt, double unscaledDt) override { fade_.advance(dt, unscaledDt); }

    // `tint` carries the button/slider state and the groups' alpha.
    virtual void draw(Painter& p, const UiRect& rect, Color tint) const = 0;

  private:
    AlphaFade fade_;
};

enum class FillMethod { None, Radial360, Horizontal };

class Image : public Graphic {
  public:
    Sprite sprite;  // no texture: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0-1; radial fills clockwise from the top
    bool fillClockwise = true;
    void draw(Painter& p, const UiRect& rect, Color tint) const override;
};

class RawImage : public Graphic {
  public:
    const Texture* texture = nullptr;
    Rect uvRect{0, 0, 1, 1};
    void draw(Painter& p, const UiRect& rect, Color tint) const override;
};

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 32;  // reference pixels
    TextAlign alignment = TextAlign::Center;
    // Breaks the text into lines that fit the rect's width (and at each '\n'), the block
    // centred in the rect's height.
    bool wrap = false;
    float lineSpacing = 1.3f;  // line height in font sizes
    void draw(Painter& p, const UiRect& rect, Color tint) const override;
};

// A widget that takes the pointer.
class Selectable : public Component {
  public:
    bool interactable = true;
    bool pressedNow() const { return pressed_; }

  private:
    friend class UiSystem;
    bool pressed_ = false;  // held down with the pointer over it
};

class Button : public Selectable {
  public:
    std::vector<std::function<void()>> onClick;
    bool round = false;       // a disc: the keyboard focus is a ring round it
    bool focusFirst = false;  // where the first key lands on its canvas (a dialogue's safe answer)
    void click();             // runs every listener, as a click does
};

// A horizontal slider. Its `handle` object moves between world x `minX` (value 0) and `maxX`
// (value 1), keeping its y and z.
class Slider : public Selectable {
  public:
    Slider() { tweens_ = true; }
    Object* handle = nullptr;
    float minX = 0, maxX = 1;

    float value() const { return value_; }
    // Clamped to 0-1; fires onValueChanged only when the value changes.
    void setValue(float v);
    void setValueQuietly(float v);
    // The value that puts the handle at world x.
    float valueAtWorldX(float x) const;
    void syncHandle();
    bool dragging() const { return dragging_; }
    void stepTweens(double, double) override { syncHandle(); }

    std::vector<std::function<void(float)>> onValueChanged;
    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;
    // Every frame while the slider is the selected widget (from a press on it until a press
    // elsewhere).
    std::vector<std::function<void()>> onSelectedUpdate;

  private:
    friend class UiSystem;
    float value_ = 0;
    bool dragging_ = false;
};

// Lays cells out in rows: the first centred at `firstCell` (reference pixels), `columns` to a
// row, `step` apart (y grows down the screen).
class GridLayout : public Component {
  public:
    Vec2 firstCell{0, 0};
    Vec2 step{100, 100};
    int columns = 4;
    void arrange(const std::vector<Object*>& cells) const;
};

// Gets the object's UiRect, adding one of `size` when there is none.
UiRect& uiRect(Object& o, Vec2 size = {100, 100});

}  // namespace irorov
