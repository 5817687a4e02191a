// SPDX-License-Identifier: MIT
#include "screens/scale_width_camera.h"

#include "platform/render/camera.h"

namespace irorov {

float ScaleWidthCamera::widened(float size, float aspect, float target) {
    if (target <= 0) return size;
    float candidate = size + (size - size * aspect / target);
    return candidate >= size ? candidate : size;
}

// The desktop letterboxes the game to the layout's 9:16, so the view's own shape is the screen
// the camera fills.
void ScaleWidthCamera::start() {
    targetAspect = CanvasScaler.y / CanvasScaler.x;
    Camera* cam = Camera::main();
    if (!cam) return;
    targetSize = cam->orthographicSize;
    Rect view = Screen::view();
    if (view.h <= 0) return;
    cam->orthographicSize = widened(targetSize, view.w / view.h, targetAspect);
}

}  // namespace irorov
