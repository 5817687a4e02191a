// SPDX-License-Identifier: MIT
// A look at the UI layer and the piece materials on one screen: a canvas with an image, a radial
// clock, a slider, a button, text, a ring brought in by its animator, and two pieces on the
// board, one metallic and one matte.
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace irorov {
namespace {

constexpr float kBoardSize = 10.0f;
constexpr float kPieceDiameter = 1.4f;
constexpr float kRingTurnPerSecond = 90.0f;

// Turns the ring about its own forward axis and brings it in with its animator.
class DemoRing : public Behaviour {
  public:
    void start() override {
        if (Animator* a = object().get<Animator>()) a->setTrigger("On");
    }
    void update() override {
        object().rotateLocal({0, 0, 1}, kRingTurnPerSecond * float(engine().time().deltaTime));
    }
};

// Shows the slider's value and the button's clicks, and an immediate-mode box.
class DemoReadout : public Behaviour {
  public:
    Slider* slider = nullptr;
    Text* text = nullptr;
    int clicks = 0;
    void update() override {
        if (!text || !slider) return;
        text->text = "slider " + std::to_string(int(slider->value() * 100 + 0.5f)) + " %   clicks " +
                     std::to_string(clicks);
    }
    void onImmediateGui() override { Gui::box({470, 130, 220, 80}, "immediate box"); }
};

Object& element(Engine& e, const std::string& name, Object& parent, Vec2 ref, Vec2 size) {
    Object& o = e.create(name, &parent);
    uiRect(o, size).setReferencePosition(ref);
    return o;
}

Sprite sprite(const std::string& path) {
    return Sprite::whole(Textures::load(path));
}

}  // namespace

void buildWidgetsDemoScene(Engine& engine) {
    Object& cam = engine.create("Main Camera");
    cam.setPosition({0, 20, 0});
    cam.add<Camera>();

    Object& board = engine.create("Board");
    Renderer& br = board.add<Renderer>();
    br.shape = Renderer::Shape::Quad;
    br.size = {kBoardSize, kBoardSize};
    br.material.mainTexture = Textures::load("Texture/board");
    br.sortingOrder = -10;

    auto piece = [&](const std::string& name, const char* texture, float metallic, Vec3 at,
                     float heading) -> Object& {
        Object& o = engine.create(name);
        o.setPosition(at);
        o.setEulerDegrees({0, heading, 0});
        Renderer& r = o.add<Renderer>();
        r.size = {kPieceDiameter, kPieceDiameter};
        r.material.mainTexture = Textures::load(texture);
        r.material.metallic = metallic;
        return o;
    };
    Object& metal = piece("Metallic", "Texture/p_1", 0.5f, {-1.6f, 0.1f, 0.4f}, 30);
    piece("Matte", "Texture/p_2", 0.0f, {1.6f, 0.1f, 0.4f}, 0);

    // The aim arrow as a camera-facing sprite, turned 30 degrees.
    Object& arrow = engine.create("Arrow");
    arrow.setPosition({-1.6f, 0.2f, -1.8f});
    arrow.setLocalEulerDegrees({0, 0, 30});
    Renderer& ar = arrow.add<Renderer>();
    ar.shape = Renderer::Shape::Sprite;
    ar.size = {0.5f, 2.0f};
    ar.material.mainTexture = Textures::load("Texture/ui/arrow");
    ar.sortingOrder = 5;

    Object& canvas = engine.create("Canvas");
    canvas.add<Canvas>();

    Object& panel = element(engine, "Panel", canvas, {170, 150}, {300, 200});
    panel.add<Image>().sprite = sprite("Texture/ui/panel");
    Object& title = element(engine, "Title", panel, {170, 90}, {280, 40});
    Text& tt = title.add<Text>();
    tt.text = "Widgets";
    tt.fontSize = 34;
    tt.color = {1, 0.95f, 0.8f, 1};

    Object& clock = element(engine, "Clock", panel, {170, 175}, {110, 110});
    Image& ci = clock.add<Image>();
    ci.sprite = sprite("Texture/ui/clock");
    ci.fillMethod = FillMethod::Radial360;
    ci.fillAmount = 0.6f;
    ci.color = {0.3f, 0.85f, 0.35f, 1};

    // The ring sits on the metallic piece's board position.
    Object& ring = engine.create("Ring", &canvas);
    uiRect(ring, {150, 150});
    ring.setPosition({metal.position().x, 1, metal.position().z});
    ring.setLocalScale({0, 0, 1});
    Image& ri = ring.add<Image>();
    ri.sprite = sprite("Texture/ui/ring");
    ri.color = Color::yellow();
    ri.raycastTarget = false;
    Animator& anim = ring.add<Animator>();
    anim.bindTrigger("On", {"RingOn", {{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.25f}}});
    ring.add<DemoRing>();

    Object& readoutObj = element(engine, "Readout", canvas, {360, 960}, {600, 50});
    Text& readout = readoutObj.add<Text>();
    readout.fontSize = 30;

    Object& button = element(engine, "Button", canvas, {360, 1050}, {256, 96});
    button.add<Image>().sprite = sprite("Texture/ui/button");
    Button& b = button.add<Button>();
    Object& label = element(engine, "Label", button, {360, 1050}, {240, 80});
    label.add<Text>().text = "Button";
    label.get<Text>()->raycastTarget = false;

    Object& sliderObj = element(engine, "Slider", canvas, {360, 1170}, {600, 64});
    sliderObj.add<Image>().sprite = sprite("Texture/ui/slider_bg_enable");
    Slider& slider = sliderObj.add<Slider>();
    Object& handle = element(engine, "Handle", sliderObj, {360, 1170}, {84, 84});
    handle.add<RawImage>().texture = Textures::load("Texture/s_1");
    Camera* c = cam.get<Camera>();
    slider.minX = c->referenceToWorld({90, 1170}).x;
    slider.maxX = c->referenceToWorld({630, 1170}).x;
    slider.handle = &handle;
    slider.setValueQuietly(0.3f);

    DemoReadout& ro = canvas.add<DemoReadout>();
    ro.slider = &slider;
    ro.text = &readout;
    b.onClick.push_back([&ro] { ++ro.clicks; });

    // A fader over everything that clears in half a second of real time.
    Object& faderCanvas = engine.create("Fader");
    faderCanvas.add<Canvas>().sortOrder = 100;
    Object& fader = element(engine, "FaderImage", faderCanvas, {360, 640}, {720, 1280});
    RawImage& fi = fader.add<RawImage>();
    fi.color = Color::black();
    fi.fadeAlphaTo(0, 0.5f, true);
}

}  // namespace irorov
