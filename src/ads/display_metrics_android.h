// SPDX-License-Identifier: MIT
#pragma once
// The display's metrics, read once from the platform on first use. Only the density is used.
namespace irorov {

class DisplayMetricsAndroid {
  public:
    static float Density();
    static int DensityDPI();
    static int HeightPixels();
    static int WidthPixels();
    static float ScaledDensity();
    static float XDPI();
    static float YDPI();
    // Reads the platform again on the next use (tests change the display).
    static void resetForTests();
};

}  // namespace irorov
