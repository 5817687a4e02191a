// SPDX-License-Identifier: MIT
#include "platform/render/camera.h"

#include <algorithm>

namespace irorov {
namespace {
struct ScreenState {
    Vec2 window{720, 1280};
    Rect view{0, 0, 720, 1280};
    float dpi = 320;
};
ScreenState& screen() {
    static ScreenState s;
    return s;
}
// Not owned: the camera sets it in its constructor and clears it in its destructor.
Camera* gMain = nullptr;
}  // namespace

Vec2 Screen::windowSize() {
    return screen().window;
}
Rect Screen::view() {
    return screen().view;
}
float Screen::dpi() {
    return screen().dpi;
}
void Screen::setDpi(float d) {
    screen().dpi = d;
}

void Screen::setWindowSize(Vec2 size) {
    ScreenState& s = screen();
    s.window = size;
    float aspect = kReferenceWidth / kReferenceHeight;
    float w = size.x, h = size.y;
    // Wider than 9:16: the view takes the full height, with bars left and right. A 1000 x 1280
    // window gives a view 720 wide starting at x 140.
    if (w / h > aspect) {
        float vw = h * aspect;
        s.view = {(w - vw) * 0.5f, 0, vw, h};
    } else {
        // Taller or exactly 9:16: full width, with bars above and below. 720 x 1600 gives a view
        // 1280 high starting at y 160.
        float vh = w / aspect;
        s.view = {0, (h - vh) * 0.5f, w, vh};
    }
}

float Screen::referenceScale() {
    // The width alone is enough, since the view keeps the reference's proportions.
    return screen().view.w / kReferenceWidth;
}

Vec2 Screen::referenceToWindow(Vec2 ref) {
    Rect v = screen().view;
    float k = referenceScale();
    return {v.x + ref.x * k, v.y + ref.y * k};
}

Vec2 Screen::windowToReference(Vec2 win) {
    Rect v = screen().view;
    float k = referenceScale();
    return {(win.x - v.x) / k, (win.y - v.y) / k};
}

Camera::Camera(bool isMain) {
    if (isMain) gMain = this;
}
Camera::~Camera() {
    // A main camera created later keeps its place when an older one goes.
    if (gMain == this) gMain = nullptr;
}
Camera* Camera::main() {
    return gMain;
}

float Camera::halfWidth() const {
    Rect v = Screen::view();
    return orthographicSize * v.w / v.h;
}

float Camera::pixelsPerUnit() const {
    return Screen::view().h / (2 * orthographicSize);
}

Vec3 Camera::windowToWorld(Vec2 win, float depth) const {
    Rect v = Screen::view();
    Vec3 c = object().position();
    float k = pixelsPerUnit();
    // Offsets are taken from the view's centre, where the camera's position shows. Window y grows
    // downwards and world z up the screen, hence the minus; worldToWindow() undoes the same steps.
    return {c.x + (win.x - (v.x + v.w * 0.5f)) / k, c.y - depth, c.z - (win.y - (v.y + v.h * 0.5f)) / k};
}

Vec2 Camera::worldToWindow(Vec3 w) const {
    Rect v = Screen::view();
    Vec3 c = object().position();
    float k = pixelsPerUnit();
    return {v.x + v.w * 0.5f + (w.x - c.x) * k, v.y + v.h * 0.5f - (w.z - c.z) * k};
}

}  // namespace irorov
