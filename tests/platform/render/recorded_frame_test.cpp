// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/texture.h"
#include "platform/sdl/sdl_recorded_frame.h"

namespace irorov {
namespace {

// A target that writes down what reaches it.
class Trace : public Painter {
  public:
    std::vector<std::string> calls;
    Vec2 size() const override { return {720, 1280}; }
    void clear(Color) override { calls.push_back("clear"); }
    void triangles(const Texture* t, const std::vector<Vertex>& v) override {
        calls.push_back((t ? "picture " : "shape ") + std::to_string(v.size()));
    }
    void text(const std::string& s, Vec2, float, Color, TextAlign) override { calls.push_back("text " + s); }
    Vec2 measureText(const std::string& s, float px) override { return {float(s.size()) * px, px}; }
};

// A frame like a menu's: a background, a picture, a button's label.
void menu(Painter& p, const Texture& t, Vec2 at = {100, 200}, const std::string& label = "Play",
          Color c = {}) {
    p.clear(Color::black());
    p.fillRect({0, 0, 720, 1280}, c);
    p.image(t, {at.x, at.y, 64, 64});
    p.text(label, {360, 640}, 32, Color::white(), TextAlign::Center);
}

// A still window shows its last frame: a frame is only drawn again when anything in it differs,
// however little (a tween's step, a clock's digit, a picture changed in place).
TEST(RecordedFrame, OnlyAFrameThatDiffersIsDrawnAgain) {
    Trace target;
    Texture t("dot", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    RecordedFrame shown(target), next(target);
    shown.restart();
    menu(shown, t);
    struct Case {
        const char* name;
        std::function<void(Painter&)> draw;
        bool same;
    } cases[] = {
        {"TheSameAgain", [&](Painter& p) { menu(p, t); }, true},
        {"APictureMovedATenthOfAPixel",
         [&](Painter& p) {
             menu(p, t, {100.1f, 200});
         },
         false},
        {"AnotherLabel",
         [&](Painter& p) {
             menu(p, t, {100, 200}, "Play!");
         },
         false},
        {"AnotherColour",
         [&](Painter& p) {
             menu(p, t, {100, 200}, "Play", {1, 1, 1, 0.99f});
         },
         false},
        {"OneMoreShape",
         [&](Painter& p) {
             menu(p, t);
             p.fillCircle({5, 5}, 2, Color::red());
         },
         false},
        {"ThePictureChangedInPlace",
         [&](Painter& p) {
             t.setPixels(std::vector<uint32_t>(4, 0xFFFF0000u));
             menu(p, t);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        next.restart();
        c.draw(next);
        EXPECT_EQ(next.sameAs(shown), c.same);
    }
    target.calls.clear();
    shown.replay();
    EXPECT_EQ(target.calls, (std::vector<std::string>{"clear", "shape 6", "picture 6", "text Play"}));
}

}  // namespace
}  // namespace irorov
