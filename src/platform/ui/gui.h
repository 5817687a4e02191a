// SPDX-License-Identifier: MIT
#pragma once
// Immediate-mode boxes and labels: behaviours call these from onImmediateGui; they are drawn
// after the UI in the same frame, in call order. Rectangles are reference pixels.
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace irorov {

class Painter;
class Texture;

class Gui {
  public:
    struct Command {
        enum class Kind { Box, Label } kind;
        Rect rect;
        std::string text;
        const Texture* background = nullptr;
    };
    // How boxes look: with a background texture, a box is that texture stretched over it.
    struct Style {
        const Texture* background = nullptr;
    };
    static Style boxStyle;
    // A box with its text centred at the top: the style's background, or dark translucent.
    static void box(Rect refPx, const std::string& text);
    // Plain white text at the rect's top-left.
    static void label(Rect refPx, const std::string& text);
    static float fontSize;  // reference pixels

    // Draws (when `painter` is given) and clears this frame's commands.
    static void flush(Painter* painter);
    // What the last flushed frame held (tests read it).
    static const std::vector<Command>& lastFrame();
};

}  // namespace irorov
