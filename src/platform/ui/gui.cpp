// SPDX-License-Identifier: MIT
#include "platform/ui/gui.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/texture.h"

namespace irorov {
namespace {
// Boxes and labels are queued in call order during the frame, and flush draws them all in one
// pass. The queue then becomes the list that lastFrame returns. Rectangles stay in reference
// pixels until flush turns them into window pixels.
std::vector<Gui::Command>& pending() {
    static std::vector<Gui::Command> v;
    return v;
}
std::vector<Gui::Command>& last() {
    static std::vector<Gui::Command> v;
    return v;
}
}  // namespace

float Gui::fontSize = 24;
Gui::Style Gui::boxStyle;

void Gui::box(Rect r, const std::string& text) {
    // The background is taken now, so a later change of boxStyle leaves this box alone; the
    // texture must live until flush.
    pending().push_back({Command::Kind::Box, r, text, boxStyle.background});
}
void Gui::label(Rect r, const std::string& text) {
    pending().push_back({Command::Kind::Label, r, text});
}
const std::vector<Gui::Command>& Gui::lastFrame() {
    return last();
}

void Gui::flush(Painter* p) {
    if (p) {
        float k = Screen::referenceScale();
        for (const Command& c : pending()) {
            Vec2 tl = Screen::referenceToWindow({c.rect.x, c.rect.y});
            Rect w{tl.x, tl.y, c.rect.w * k, c.rect.h * k};
            if (c.kind == Command::Kind::Box && c.background) {
                p->image(*c.background, w);
                p->text(c.text, {w.x + w.w * 0.5f, w.y + 4 * k}, fontSize * k, Color::white(),
                        TextAlign::Center);
            } else if (c.kind == Command::Kind::Box) {
                p->fillRect(w, {0, 0, 0, 0.55f});
                // The edge is at least one window pixel wide: at k = 0.5 it is still 1.
                float b = std::max(1.0f, k);
                Color edge{1, 1, 1, 0.25f};
                p->fillRect({w.x, w.y, w.w, b}, edge);
                p->fillRect({w.x, w.y + w.h - b, w.w, b}, edge);
                p->fillRect({w.x, w.y, b, w.h}, edge);
                p->fillRect({w.x + w.w - b, w.y, b, w.h}, edge);
                p->text(c.text, {w.x + w.w * 0.5f, w.y + 4 * k}, fontSize * k, Color::white(),
                        TextAlign::Center);
            } else {
                p->text(c.text, {w.x, w.y}, fontSize * k, Color::white(), TextAlign::Left);
            }
        }
    }
    // Done without a painter too, or the queue would grow. The swap brings back the older frame's
    // commands, hence the clear.
    last().swap(pending());
    pending().clear();
}

}  // namespace irorov
