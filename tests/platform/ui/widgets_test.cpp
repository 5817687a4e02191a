// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "support/headless.h"

namespace irorov {
namespace {

using testing::Headless;

// Keeps the triangles it is given, to measure what a widget covers.
class RecordingPainter : public Painter {
  public:
    // A flat list in which each three consecutive vertices make one triangle. Draw calls append
    // and nothing here empties it, so a test that measures one drawing needs a fresh painter.
    std::vector<Vertex> vertices;
    Vec2 size() const override { return {720, 1280}; }
    void clear(Color) override {}
    void triangles(const Texture*, const std::vector<Vertex>& v) override {
        vertices.insert(vertices.end(), v.begin(), v.end());
    }
    // Text adds no vertices, so areas and colour checks concern only the triangles.
    void text(const std::string&, Vec2, float, Color, TextAlign) override {}
    Vec2 measureText(const std::string&, float px) override { return {0, px}; }
    // Sums half the absolute cross product of two edges of each triangle, so winding order does
    // not matter, but overlapping triangles count twice. A triangle with legs of 100 and 60 adds
    // 3000, and the two that fill a 100 x 60 rect add up to 6000.
    float area() const {
        float a = 0;
        // Written as i + 2 < size() because size() - 2 would wrap around for an empty list, which
        // a fill of 0 may produce.
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            Vec2 p = vertices[i].position, q = vertices[i + 1].position, r = vertices[i + 2].position;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
};

// A camera over the board and one canvas; headless windows are 720 x 1280, so window pixels
// are reference pixels.
struct UiScene {
    Headless h;
    Object* canvas;
    // The camera has to exist before anything converts between reference and world coordinates;
    // SliderScene asks for Camera::main() as soon as this constructor is done.
    UiScene() {
        Object& cam = h.engine().create("Main Camera");
        cam.setPosition({0, 20, 0});
        cam.add<Camera>();
        canvas = &h.engine().create("Canvas");
        canvas->add<Canvas>();
    }
    // `ref` is the centre of the element, so {200, 300} with size {100, 60} spans x 150 to 250 and
    // y 270 to 330. Without a parent the element goes directly on the canvas.
    Object& element(const std::string& name, Vec2 ref, Vec2 size, Object* parent = nullptr) {
        Object& o = h.engine().create(name, parent ? parent : canvas);
        uiRect(o, size).setReferencePosition(ref);
        return o;
    }
    Input& input() { return *h.engine().system<Input>(); }
    // The three pointer helpers only queue an event; widgets react when the next frame runs.
    // Events pushed without a frame between them are handled in the same frame, in order.
    void press(Vec2 p) { input().push({InputKind::Press, p}); }
    void move(Vec2 p) { input().push({InputKind::Move, p}); }
    void release(Vec2 p) { input().push({InputKind::Release, p}); }
};

UiSystem& ui(UiScene& s) {
    return *s.h.engine().system<UiSystem>();
}

// The track is 600 wide around x 360, so it runs from 60 to 660 and a pointer at x gives the value
// (x - 60) / 600: 210 is 0.25, 360 is 0.5, 510 is 0.75. The callbacks capture `this` and append to
// `trace`, so a scene must stay where it was built and not be copied.
struct SliderScene : UiScene {
    Slider* slider;
    Object* handle;
    std::vector<std::string> trace;
    SliderScene() {
        Object& s = element("Slider", {360, 1100}, {600, 60});
        s.add<Image>();
        slider = &s.add<Slider>();
        handle = &element("Handle", {360, 1100}, {80, 80}, &s);
        handle->add<RawImage>();
        Camera* cam = Camera::main();
        // minX and maxX are world coordinates, since the handle is placed by its world position;
        // the track's two ends are therefore converted from reference pixels.
        slider->minX = cam->referenceToWorld({60, 1100}).x;
        slider->maxX = cam->referenceToWorld({660, 1100}).x;
        slider->handle = handle;
        // Values are logged as rounded whole percents, so float noise cannot change the expected
        // strings: 0.25 becomes "value 25".
        slider->onValueChanged.push_back(
            [this](float v) { trace.push_back("value " + std::to_string(int(std::lround(v * 100)))); });
        slider->onBeginDrag.push_back([this] { trace.push_back("begin"); });
        slider->onEndDrag.push_back([this] { trace.push_back("end"); });
        slider->onSelectedUpdate.push_back([this] { trace.push_back("selected"); });
    }
};

TEST(Slider, DragFiresEventsInOrderAndTheHandleFollowsTheValue) {
    SliderScene s;
    s.press({210, 1100});  // a quarter along the track
    s.h.frames(1);
    s.move({360, 1100});
    s.h.frames(1);
    // (700 - 60) / 600 is about 1.07, which the slider clamps to 1.
    s.move({700, 1100});  // past the end
    s.h.frames(1);
    s.h.frames(1);  // held still: selected-update only
    s.release({700, 1100});
    s.h.frames(1);
    s.h.frames(1);  // still selected after the release
    // Each frame first sends selected-update to the widget selected before it, then handles the
    // pointer. Hence the press frame logs only "value 25", the next one "selected", "begin",
    // "value 50", and the release frame "selected", "end". "begin" waits for the first move; a
    // press alone sets the value without starting a drag.
    EXPECT_EQ(s.trace, (std::vector<std::string>{"value 25", "selected", "begin", "value 50", "selected",
                                                 "value 100", "selected", "selected", "end", "selected"}));
    EXPECT_FLOAT_EQ(s.slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(s.handle->position().x, s.slider->maxX);

    // A press elsewhere ends the selection.
    s.trace.clear();
    s.press({360, 300});
    s.h.frames(1);
    s.release({360, 300});
    s.h.frames(3);
    // The one entry comes from the frame of the press, whose selected-update runs before the press
    // clears the selection. The three later frames add nothing.
    EXPECT_EQ(s.trace, (std::vector<std::string>{"selected"}));
    EXPECT_EQ(s.h.engine().system<UiSystem>()->selected(), nullptr);
}

// A move and the release in one frame: the move counts, as a drag.
TEST(Slider, AMoveInTheFrameOfTheReleaseCounts) {
    SliderScene s;
    s.press({210, 1100});
    s.h.frames(1);
    s.move({510, 1100});
    s.release({510, 1100});
    s.h.frames(1);
    // Everything after "value 25" belongs to the second frame: the drag begins, takes (510 - 60) /
    // 600 = 0.75 and ends before that frame is over.
    EXPECT_EQ(s.trace, (std::vector<std::string>{"value 25", "selected", "begin", "value 75", "end"}));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.75f);
}

// While its scene is held, a slider pressed before the hold neither moves nor hears of frames.
TEST(Slider, AHeldScenesSliderStaysPut) {
    SliderScene s;
    s.press({210, 1100});
    s.h.frames(1);
    // The condition stays true, so the hold lasts for the rest of the test. Without it the next
    // frame would log "selected", "begin" and "value 75".
    s.h.engine().holdSceneWhile([] { return true; });
    s.move({510, 1100});
    s.h.frames(2);
    EXPECT_EQ(s.trace, (std::vector<std::string>{"value 25"}));
    EXPECT_FLOAT_EQ(s.slider->value(), 0.25f);
}

TEST(Slider, SetValueClampsAndNotifiesOnlyOnChange) {
    SliderScene s;
    struct Case {
        float set, expected;
        bool fires;
    };
    // The order matters, because each case starts from the value the one before left: 0.4 is new,
    // 0.4 again is silent, -3 clamps to 0 and 5 to 1, which both differ from the value held, and
    // the final 1 is silent again.
    for (Case c : {Case{0.4f, 0.4f, true}, Case{0.4f, 0.4f, false}, Case{-3, 0, true}, Case{5, 1, true},
                   Case{1, 1, false}}) {
        s.trace.clear();
        s.slider->setValue(c.set);
        EXPECT_FLOAT_EQ(s.slider->value(), c.expected) << c.set;
        EXPECT_EQ(s.trace.size(), c.fires ? 1u : 0u) << c.set;
        // The handle is checked in the silent cases too: it must stand at the linear point between
        // minX and maxX whether or not a callback fired.
        float x = s.slider->minX + (s.slider->maxX - s.slider->minX) * c.expected;
        EXPECT_NEAR(s.handle->position().x, x, 1e-5) << c.set;
    }
}

TEST(Slider, NonInteractableSliderIgnoresThePointerAndIsDrawnDimmer) {
    SliderScene s;
    s.slider->interactable = false;
    s.press({210, 1100});
    s.h.frames(1);
    s.move({500, 1100});
    s.h.frames(1);
    s.release({500, 1100});
    s.h.frames(2);
    EXPECT_TRUE(s.trace.empty());
    EXPECT_FLOAT_EQ(s.slider->value(), 0);

    // Every vertex of the slider is darker than when it takes the pointer.
    RecordingPainter dim, normal;
    ui(s).drawCanvases(s.h.engine(), dim);
    s.slider->interactable = true;
    ui(s).drawCanvases(s.h.engine(), normal);
    // The same widgets drawn in both states must give the same number of vertices, or comparing
    // them index by index would pair unrelated ones.
    ASSERT_EQ(dim.vertices.size(), normal.vertices.size());
    ASSERT_FALSE(dim.vertices.empty());
    for (size_t i = 0; i < dim.vertices.size(); ++i) {
        EXPECT_LT(dim.vertices[i].color.r, normal.vertices[i].color.r);
        EXPECT_LT(dim.vertices[i].color.a, normal.vertices[i].color.a);
    }
}

TEST(Button, ClicksOnReleaseOverItselfAndLooksDarkerWhilePressed) {
    UiScene s;
    Object& o = s.element("Button", {360, 640}, {200, 80});
    o.add<Image>();
    Button& b = o.add<Button>();
    int clicks = 0;
    b.onClick.push_back([&] { ++clicks; });

    s.press({360, 640});
    s.h.frames(1);
    EXPECT_TRUE(s.input().pointerPressed());  // the game still sees the raw pointer
    EXPECT_TRUE(s.input().pointerConsumed());
    RecordingPainter pressed;
    ui(s).drawCanvases(s.h.engine(), pressed);
    ASSERT_FALSE(pressed.vertices.empty());
    EXPECT_LT(pressed.vertices[0].color.r, 1.0f);
    // 20 right and 10 below the press, but still inside the button's rect of x 260 to 460 and y
    // 600 to 680, so it counts as a click.
    s.release({380, 650});
    s.h.frames(2);
    EXPECT_EQ(clicks, 1);

    // Dragged off before the release: no click.
    s.press({360, 640});
    s.h.frames(1);
    s.move({360, 200});
    s.h.frames(1);
    s.release({360, 200});
    s.h.frames(2);
    EXPECT_EQ(clicks, 1);

    // A graphic drawn over the button takes the press instead.
    Object& cover = s.element("Dimmer", {360, 640}, {720, 1280});
    cover.add<Image>().color = {0, 0, 0, 0.5f};
    s.press({360, 640});
    s.h.frames(1);
    s.release({360, 640});
    s.h.frames(2);
    EXPECT_EQ(clicks, 1);
    // ...unless it has faded out, as the scene fader rests.
    cover.get<Image>()->setDisplayedAlpha(0);
    s.press({360, 640});
    s.h.frames(1);
    s.release({360, 640});
    s.h.frames(2);
    EXPECT_EQ(clicks, 2);
}

TEST(Image, RadialFillCoversItsShareClockwiseFromTheTop) {
    UiScene s;
    Object& o = s.element("Clock", {200, 300}, {100, 60});
    Image& img = o.add<Image>();
    img.fillMethod = FillMethod::Radial360;
    UiRect& r = *o.get<UiRect>();
    // The fill is a share of the turn; at each eighth it is also that share of the area.
    for (float fill : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 1.0f, 1.5f}) {
        RecordingPainter p;
        img.fillAmount = fill;
        img.draw(p, r, Color::white());
        EXPECT_NEAR(p.area(), std::min(fill, 1.0f) * 100 * 60, 0.5f) << fill;
    }
    // A quarter is the top-right quarter of the rect: right of the centre and above it.
    RecordingPainter q;
    img.fillAmount = 0.25f;
    img.draw(q, r, Color::white());
    for (const Vertex& v : q.vertices) {
        EXPECT_GE(v.position.x, 200 - 1e-3f);
        // Window y grows downwards, so above the centre means at most 300.
        EXPECT_LE(v.position.y, 300 + 1e-3f);
    }
    // Horizontal fills from the left.
    RecordingPainter hz;
    img.fillMethod = FillMethod::Horizontal;
    img.fillAmount = 0.3f;
    img.draw(hz, r, Color::white());
    EXPECT_NEAR(hz.area(), 0.3f * 100 * 60, 0.5f);
    // The rect's left edge is at 150, and 0.3 of its width of 100 is 30, so nothing may reach past
    // 180.
    for (const Vertex& v : hz.vertices) EXPECT_LE(v.position.x, 150 + 30 + 1e-3f);
}

TEST(UiRect, WorldPositionScaleAndTurnPlaceTheElement) {
    UiScene s;
    Object& o = s.element("Ring", {0, 0}, {100, 100});
    o.setPosition({1.5f, 1, -2});  // on a board point
    // The element stands at height 1 but the expected point is taken at height 0: its height must
    // not shift it on the screen.
    Vec2 at = Camera::main()->worldToReference({1.5f, 0, -2});
    EXPECT_NEAR(o.get<UiRect>()->referencePosition().x, at.x, 1e-3);
    EXPECT_NEAR(o.get<UiRect>()->referencePosition().y, at.y, 1e-3);
    o.setLocalScale({0.5f, 0.5f, 1});
    o.setLocalEulerDegrees({0, 0, 90});  // a quarter turn counter-clockwise
    UiRect& r = *o.get<UiRect>();
    // The argument is a fraction of the rect, {1, 0.5} being the middle of its right edge. At half
    // scale that lies 25 from the centre, and after the turn it is at y - 25, which is up.
    Vec2 right = r.toWindow({1, 0.5f});  // the right edge's middle now points up
    EXPECT_NEAR(right.x, at.x, 1e-3);
    EXPECT_NEAR(right.y, at.y - 25, 1e-3);
    // 24 and 26 straddle the scaled half size of 25. A hit test that ignored the scale would reach
    // 50 and accept both points.
    EXPECT_TRUE(r.containsWindow({at.x, at.y - 24}));
    EXPECT_FALSE(r.containsWindow({at.x, at.y - 26}));
}

TEST(Fade, CrossFadeRunsInUnscaledTime) {
    UiScene s;
    Object& o = s.element("Fader", {360, 640}, {720, 1280});
    RawImage& img = o.add<RawImage>();
    // The last argument selects unscaled time, which frame() takes as its second number; the first
    // is game time.
    img.fadeAlphaTo(0, 0.5f, true);
    // Game time stands still; real time moves on.
    s.h.engine().frame(0, 0.25);
    EXPECT_NEAR(img.displayedAlpha(), 0.5f, 1e-5);
    img.fadeAlphaTo(1, 0.5f, true);  // replaces the running fade, from where it stands
    s.h.engine().frame(0, 0.125);
    // The new fade starts at 0.5, and 0.125 s is a quarter of its 0.5 s: 0.5 + 0.5 x 0.25 = 0.625.
    EXPECT_NEAR(img.displayedAlpha(), 0.625f, 1e-5);
    s.h.engine().frame(0, 1);
    EXPECT_FLOAT_EQ(img.displayedAlpha(), 1);
    // In scaled time a fade waits for game time.
    img.fadeAlphaTo(0, 0.5f, false);
    s.h.engine().frame(0, 0.5);
    EXPECT_FLOAT_EQ(img.displayedAlpha(), 1);
}

TEST(Animator, TriggerPlaysItsClipOnceTheObjectIsLive) {
    UiScene s;
    Object& ring = s.element("Ring", {360, 640}, {100, 100});
    ring.add<Image>();
    // The same scale as the clip's start, so the object looks right while the trigger is still
    // waiting.
    ring.setLocalScale({0, 0, 1});
    Animator& a = ring.add<Animator>();
    a.bindTrigger("On", {"RingOn", {{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.25f}}});
    ring.setActive(false);
    a.setTrigger("On");
    s.h.frames(3, 0.05);
    EXPECT_EQ(ring.localScale(), (Vec3{0, 0, 1}));  // an inactive animator waits
    EXPECT_TRUE(a.getTrigger("On"));
    ring.setActive(true);
    // The clip starts and advances within this one frame: 0.125 s of 0.25 s is half of the way
    // from 0 to 1.
    s.h.frames(1, 0.125);
    EXPECT_NEAR(ring.localScale().x, 0.5f, 1e-5);
    EXPECT_FALSE(a.getTrigger("On"));  // used up
    // This brings the clip to 0.375 s, past its length, so it rests on its end values and stops.
    s.h.frames(2, 0.125);
    EXPECT_EQ(ring.localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(a.playing());
}

TEST(Animator, BoolPlaysTheClipOfItsNewValue) {
    UiScene s;
    Object& panel = s.element("Dialogue", {360, 640}, {400, 300});
    panel.add<Image>().color.a = 0;
    Animator& a = panel.add<Animator>();
    // Both tracks of a clip run together. An Alpha track uses only the first component of its
    // vectors.
    AnimClip open{"open",
                  {{AnimProperty::LocalScale, {0.5f, 0.5f, 1}, {1, 1, 1}, 0.2f},
                   {AnimProperty::Alpha, {0, 0, 0}, {1, 0, 0}, 0.2f}}};
    AnimClip close{"close",
                   {{AnimProperty::LocalScale, {1, 1, 1}, {0, 0, 1}, 0.2f},
                    {AnimProperty::Alpha, {1, 0, 0}, {0, 0, 0}, 0.2f}}};
    a.bindBool("isopen", open, close);
    a.setBool("isopen", false);  // no change: nothing plays
    s.h.frames(1);
    EXPECT_EQ(a.currentClip(), "");
    a.setBool("isopen", true);
    s.h.frames(1, 0.1);
    EXPECT_EQ(a.currentClip(), "open");
    EXPECT_NEAR(panel.get<Image>()->color.a, 0.5f, 1e-5);
    s.h.frames(1, 0.1);
    EXPECT_FLOAT_EQ(panel.get<Image>()->color.a, 1);
    a.setBool("isopen", false);
    s.h.frames(3, 0.1);
    // After 0.3 s the 0.2 s clip is over, yet its name is still reported: currentClip() names the
    // clip last started, not one that is still running.
    EXPECT_EQ(a.currentClip(), "close");
    EXPECT_EQ(panel.localScale(), (Vec3{0, 0, 1}));
}

class BoxMaker : public Behaviour {
  public:
    // Called in each frame and needs no canvas or element; the calls themselves are what Gui
    // records.
    void onImmediateGui() override {
        Gui::box({10, 20, 200, 50}, "score");
        Gui::label({10, 80, 200, 30}, "hello");
    }
};

TEST(Gui, BoxesAreRecordedForTheFrameInCallOrder) {
    UiScene s;
    s.h.engine().create("gui").add<BoxMaker>();
    s.h.frames(2);
    const auto& cmds = Gui::lastFrame();
    // Two frames ran with two calls each, so a list that was not emptied between them would hold
    // four.
    ASSERT_EQ(cmds.size(), 2u);  // each frame starts afresh
    EXPECT_EQ(cmds[0].kind, Gui::Command::Kind::Box);
    EXPECT_EQ(cmds[0].text, "score");
    EXPECT_EQ(cmds[1].kind, Gui::Command::Kind::Label);
    EXPECT_FLOAT_EQ(cmds[1].rect.y, 80);
}

}  // namespace
}  // namespace irorov
