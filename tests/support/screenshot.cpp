// SPDX-License-Identifier: MIT
#include "support/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace irorov::testing {

// Turns rendered frames into pixels that tests can compare. A capture goes through a temporary
// PNG, which is read back and deleted. Two captures reduce to the box around their differing
// pixels, which can be checked against the box of a UI element, as both are in window coordinates.
Picture capture(Engine& e) {
    static int n = 0;
    std::string file = ::testing::TempDir() + "irorov_capture_" + std::to_string(::getpid()) + "_" +
                       std::to_string(n++) + ".png";
    RenderSystem& rs = *e.system<RenderSystem>();
    // Requested for the current time before the frame runs, so that very frame fulfils it.
    rs.captureAt(e.time().time, file);
    e.frame(0);  // no game time passes: only what the test changed differs
    EXPECT_TRUE(rs.captureDone() && !rs.captureFailed());
    Picture p;
    std::string err;
    EXPECT_TRUE(readPng(file, p.w, p.h, p.px, err)) << err;
    std::remove(file.c_str());
    return p;
}

Box difference(const Picture& a, const Picture& b) {
    Box box;
    if (a.px.size() != b.px.size()) return box;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.px[y * a.w + x] != b.px[y * a.w + x]) {
                box.x0 = std::min(box.x0, float(x));
                box.y0 = std::min(box.y0, float(y));
                // The far edges are exclusive: a lone differing pixel at (5, 7) gives x 5-6, y
                // 7-8.
                box.x1 = std::max(box.x1, float(x + 1));
                box.y1 = std::max(box.y1, float(y + 1));
            }
    return box;
}

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "x " << b.x0 << "-" << b.x1 << " y " << b.y0 << "-" << b.y1;
}

Box windowBox(const Object& element) {
    const UiRect& r = *element.get<UiRect>();
    Vec2 a = r.toWindow({0, 1}), b = r.toWindow({1, 0});  // top-left, bottom-right
    // Sorting the corners keeps x0 <= x1 and y0 <= y1 even if the element is mirrored.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace irorov::testing
