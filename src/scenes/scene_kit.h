// SPDX-License-Identifier: MIT
#pragma once
// Small builders for scene content: UI elements laid out in reference pixels, pieces and the
// board's furniture.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace irorov {

class Button;
class Canvas;
class Image;
class RawImage;
class Slider;
class Text;

namespace kit {

Object& camera(Engine& e);
Canvas& canvas(Engine& e, const std::string& name, int sortOrder, Object* parent = nullptr);
// An image centred at `at` (reference pixels) of `size`; no texture draws the colour.
Image& image(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
             const std::string& texture, Color color = Color::white());
RawImage& rawImage(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
                   const Texture* texture);
Text& text(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& value,
           float fontSize, Color color = Color::white());
Button& button(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
               const std::string& label, std::function<void()> onClick,
               const std::string& texture = "Texture/ui/button");
// A horizontal slider whose handle's world x runs from `minX` to `maxX`.
Slider& slider(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size, float handleSize);
// A panel with a centred line of text.
Object& notice(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
               const std::string& value, float fontSize, Text** textOut = nullptr);

}  // namespace kit
}  // namespace irorov
