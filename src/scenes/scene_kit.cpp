// SPDX-License-Identifier: MIT
#include "scenes/scene_kit.h"

#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "scenes/match_layout.h"

namespace irorov::kit {
namespace {
// Builds the camera, canvases and widgets that screens are put together from. Every builder but
// camera and canvas starts from element(), directly or through image(), which parents, sizes and
// places the object. The builder then adds its component and returns a reference, so the caller
// can go on setting fields. A child's position is given in the same reference pixels as its
// parent's, not as an offset from it.
Object& element(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    Object& o = e.create(name, &parent);
    uiRect(o, size).setReferencePosition(at);
    return o;
}
}  // namespace

Object& camera(Engine& e) {
    Object& o = e.create("Main Camera");
    o.setPosition({0, match_layout::kCameraHeight, 0});
    o.add<Camera>().orthographicSize = match_layout::kCameraSize;
    return o;
}

Canvas& canvas(Engine& e, const std::string& name, int sortOrder, Object* parent) {
    Object& o = e.create(name, parent);
    Canvas& c = o.add<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

Image& image(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
             const std::string& texture, Color color) {
    Object& o = element(e, parent, name, at, size);
    Image& img = o.add<Image>();
    if (!texture.empty()) img.sprite = Sprite::whole(Textures::load(texture));
    img.color = color;
    return img;
}

RawImage& rawImage(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
                   const Texture* texture) {
    Object& o = element(e, parent, name, at, size);
    RawImage& img = o.add<RawImage>();
    img.texture = texture;
    img.raycastTarget = false;
    return img;
}

Text& text(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& value,
           float fontSize, Color color) {
    Object& o = element(e, parent, name, at, size);
    Text& t = o.add<Text>();
    t.text = value;
    t.fontSize = fontSize;
    t.color = color;
    // A label lies over the whole of its button, so text must not take the pointer in the button's
    // place.
    t.raycastTarget = false;
    return t;
}

Button& button(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
               const std::string& label, std::function<void()> onClick, const std::string& texture) {
    Image& img = image(e, parent, name, at, size, texture);
    Button& b = img.object().add<Button>();
    b.onClick.push_back(std::move(onClick));
    // An empty label creates no text object, which leaves the caller free to add its own. The font
    // is 42% of the button's height, so a height of 88 gives about 37.
    if (!label.empty())
        text(e, img.object(), name + " label", at, size, label, size.y * 0.42f, {0.25f, 0.12f, 0.05f, 1});
    return b;
}

// The travel range is not set here: the caller gives minX and maxX, in world x and not in
// reference pixels.
Slider& slider(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size, float handleSize) {
    Object& o = element(e, parent, name, at, size);
    Image& track = o.add<Image>();
    track.color = {0, 0, 0, 0};  // the track takes the pointer; its picture is drawn behind
    Slider& s = o.add<Slider>();
    Object& handle = element(e, o, "Handle", at, {handleSize, handleSize});
    Image& knob = handle.add<Image>();
    knob.color = {0, 0, 0, 0};
    s.handle = &handle;
    return s;
}

Object& notice(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size,
               const std::string& value, float fontSize, Text** textOut) {
    Image& panel = image(e, parent, name, at, size, "Texture/ui/panel", {1, 1, 1, 0.92f});
    // Neither the panel nor its text takes the pointer, so a notice does not block what lies under
    // it.
    panel.raycastTarget = false;
    Text& t = text(e, panel.object(), name + " text", {at.x, at.y}, size, value, fontSize,
                   {0.98f, 0.93f, 0.82f, 1});
    if (textOut) *textOut = &t;
    return panel.object();
}

}  // namespace irorov::kit
