// SPDX-License-Identifier: MIT
#pragma once
// The orthographic camera looking straight down (-y) on the board, and the screen it shows on.
// World x runs right, world z runs up the screen. UI reference pixels are 720 x 1280, portrait.
#include "platform/core/object.h"
#include "platform/math/vec.h"

namespace irorov {

// The window and the letterboxed 9:16 view inside it, in window pixels.
struct Screen {
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;
    static Vec2 windowSize();
    static Rect view();
    static void setWindowSize(Vec2 size);  // recomputes the view
    // Dots per inch of the reference layout as a phone's screen (its pixels are reference pixels).
    static float dpi();
    static void setDpi(float d);
    static Vec2 referenceToWindow(Vec2 ref);
    static Vec2 windowToReference(Vec2 win);
    // Pixels of the view per reference pixel.
    static float referenceScale();
};

class Camera : public Component {
  public:
    float orthographicSize = 10.35f;  // half the view's height, world units
    // The camera drawing the match; the last one created with isMain.
    static Camera* main();
    explicit Camera(bool isMain = true);
    ~Camera() override;

    float halfWidth() const;
    // Window pixels to a world point at `depth` below the camera (depth 0: on the camera).
    Vec3 windowToWorld(Vec2 window, float depth = 0) const;
    Vec2 worldToWindow(Vec3 world) const;
    Vec2 worldToReference(Vec3 world) const { return Screen::windowToReference(worldToWindow(world)); }
    Vec3 referenceToWorld(Vec2 ref, float depth = 0) const {
        return windowToWorld(Screen::referenceToWindow(ref), depth);
    }
    // Window pixels per world unit.
    float pixelsPerUnit() const;
};

}  // namespace irorov
