// SPDX-License-Identifier: MIT
#include "platform/device/display.h"

namespace irorov {
namespace {
// Keeps one process-wide set of display metrics, zero until setMetrics replaces it whole;
// metrics() returns a reference, so its holders see later changes.
DisplayMetrics& current() {
    static DisplayMetrics m;
    return m;
}
}  // namespace

const DisplayMetrics& Display::metrics() {
    return current();
}

void Display::setMetrics(const DisplayMetrics& m) {
    current() = m;
}

DisplayMetrics Display::referencePhone(float xdpi, float ydpi) {
    DisplayMetrics m;
    m.widthPixels = 720;
    m.heightPixels = 1280;
    // 720 x 1280 pixels at 2 give 360 x 640 units.
    m.density = 2;
    m.densityDpi = 320;
    m.scaledDensity = 2;
    m.xdpi = xdpi;
    m.ydpi = ydpi;
    return m;
}

}  // namespace irorov
