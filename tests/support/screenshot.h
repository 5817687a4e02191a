// SPDX-License-Identifier: MIT
#pragma once
// What the window shows, read back from a real frame: a capture of the current frame, and the
// pixels one change makes differ between two captures.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

namespace irorov::testing {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// Draws one frame in which no game time passes and returns it.
Picture capture(Engine& e);

// The bounding box, in window pixels, of the pixels that differ.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool empty() const { return x1 < x0; }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};
Box difference(const Picture& a, const Picture& b);
std::ostream& operator<<(std::ostream& os, const Box& b);

// The window box of an element's rect.
Box windowBox(const Object& element);

}  // namespace irorov::testing
