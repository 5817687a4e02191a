// SPDX-License-Identifier: MIT
#pragma once
// The look shared by the screens around the match: the wood background, title bars, the gold
// buttons with an icon, round icon buttons. Layout in reference pixels; the strip below
// kAdStripTop is left free for the banner.
#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace irorov {

class Button;
class Image;
class Text;

namespace menu {

constexpr float kAdStripTop = 1170;
const Color kWood{0.86f, 0.70f, 0.47f, 1};
const Color kInk{0.25f, 0.11f, 0.04f, 1};
const Color kSoftInk{0.42f, 0.24f, 0.11f, 1};
const Color kCream{0.98f, 0.93f, 0.82f, 1};

// The camera, the process-wide objects and a full-screen canvas on the wood background.
Object& screen(Engine& e, const std::string& name);
// A heading at the top, with a round back button at the left when `onBack` is given.
void titleBar(Engine& e, Object& root, const std::string& title, std::function<void()> onBack);
// A wide gold button: icon at the left, label beside it.
Button& wideButton(Engine& e, Object& parent, const std::string& name, Vec2 at, const std::string& label,
                   const std::string& icon, std::function<void()> onClick, Vec2 size = {500, 112});
// A gold disc with an icon and a caption below it. The icon image is returned in `iconOut`.
Button& roundButton(Engine& e, Object& parent, const std::string& name, Vec2 at, float diameter,
                    const std::string& icon, const std::string& caption, std::function<void()> onClick,
                    Image** iconOut = nullptr);
// A dark rounded panel.
Image& panel(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size);

}  // namespace menu

// The objects that live for the whole process, made by the first scene that needs them.
void ensurePersistentObjects(Engine& e);

}  // namespace irorov
