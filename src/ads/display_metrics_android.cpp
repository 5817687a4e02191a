// SPDX-License-Identifier: MIT
#include "ads/display_metrics_android.h"

#include "platform/device/display.h"

namespace irorov {
namespace {
// Answers every getter from one copy of the platform's display metrics, taken by whichever getter
// is called first. Later calls read that copy, so a change of display goes unseen until
// resetForTests clears the flag.
struct Filled {
    bool done = false;
    DisplayMetrics m;
};
Filled& filled() {
    static Filled f;
    return f;
}
const DisplayMetrics& metrics() {
    Filled& f = filled();
    if (!f.done) {
        f.m = Display::metrics();
        // Set after the copy, so a read that throws is tried again on the next call.
        f.done = true;
    }
    return f.m;
}
}  // namespace

float DisplayMetricsAndroid::Density() {
    return metrics().density;
}
int DisplayMetricsAndroid::DensityDPI() {
    return metrics().densityDpi;
}
int DisplayMetricsAndroid::HeightPixels() {
    return metrics().heightPixels;
}
int DisplayMetricsAndroid::WidthPixels() {
    return metrics().widthPixels;
}
float DisplayMetricsAndroid::ScaledDensity() {
    return metrics().scaledDensity;
}
float DisplayMetricsAndroid::XDPI() {
    return metrics().xdpi;
}
float DisplayMetricsAndroid::YDPI() {
    return metrics().ydpi;
}
void DisplayMetricsAndroid::resetForTests() {
    filled().done = false;
}

}  // namespace irorov
