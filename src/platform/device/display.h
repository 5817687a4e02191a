// SPDX-License-Identifier: MIT
#pragma once
// The display as a phone reports it. On the desktop the phone is the game's reference layout:
// 720 x 1280 pixels at density 2 (a 360 x 640 unit phone, the one the layout is made for), which
// the window shows scaled; the physical dots per inch are the monitor's, when SDL knows them.
namespace irorov {

struct DisplayMetrics {
    float density = 0;  // pixels per density-independent unit
    int densityDpi = 0;
    int heightPixels = 0;
    int widthPixels = 0;
    float scaledDensity = 0;
    float xdpi = 0;
    float ydpi = 0;
};

class Display {
  public:
    static const DisplayMetrics& metrics();
    // The video backends fill it when they open; tests may set it.
    static void setMetrics(const DisplayMetrics& m);
    // The reference phone on a monitor of that physical dpi (0: unknown).
    static DisplayMetrics referencePhone(float xdpi, float ydpi);
};

}  // namespace irorov
