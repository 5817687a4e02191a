// SPDX-License-Identifier: MIT
#pragma once
// Widens the main camera on screens taller than the layout, so nothing is cut at the sides.
#include "platform/core/behaviour.h"
#include "platform/math/vec.h"

namespace irorov {

class ScaleWidthCamera : public Behaviour {
  public:
    // Scene-set: the reference resolution of the scene's UI scaler, as the scene gives it
    // (1280 x 720 for the portrait layout: its height over its width is the layout's aspect).
    Vec2 CanvasScaler{1280, 720};
    float targetAspect = 0;
    float targetSize = 0;
    void start() override;
    // The camera size for a screen of `aspect` (width / height): never smaller than `size`.
    static float widened(float size, float aspect, float targetAspect);
};

}  // namespace irorov
