#include <gtest/gtest.h>

#include "platform/input/script.h"
#include "platform/render/camera.h"
#include "support/headless.h"

namespace irorov {
namespace {

TEST(InputScript, ReadsEventsAndReportsTheBadLineByNumber) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(
        s.parse("# a comment\n\n0.5 press 1 -2\n0.6 move 1.5 -3 # trailing\n0.7 release\n1 back\n"
                "2 click 360 640\n0.016 frame 0.016\n",
                "in.txt", err))
        << err;
    ASSERT_EQ(s.events().size(), 5u);
    EXPECT_EQ(s.events()[0].kind, ScriptEvent::Press);
    EXPECT_FLOAT_EQ(s.events()[1].b, -3);
    EXPECT_EQ(s.frameTimes(), std::vector<double>{0.016});
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"0.5 press 1\n", "in.txt:1: 'press' takes 2 numbers"},
        {"0.1 release\nsoon press 1 2\n", "in.txt:2: bad time 'soon'"},
        {"\n\n0.3 hover 1 2\n", "in.txt:3: unknown event 'hover'"},
        {"0.3 move x 2\n", "in.txt:1: bad number 'x'"},
        {"-1 back\n", "in.txt:1: bad time '-1'"},
        {"-0 back\n", "in.txt:1: bad time '-0'"},
        {"+1 back\n", "in.txt:1: bad time '+1'"},
        {"0x1 back\n", "in.txt:1: bad time '0x1'"},
        {"0.3 move 1 2cm\n", "in.txt:1: bad number '2cm'"},
        {"0.3 move inf 2\n", "in.txt:1: bad number 'inf'"},
        {"0.1 release 3\n", "in.txt:1: 'release' takes 0 numbers"},
        {"0.1 frame 0\n", "in.txt:1: frame time must be above 0 and at most 1 s"},
        {"0.1\n", "in.txt:1: missing event after the time"},
        {"0.1 key 7\n",
         "in.txt:1: unknown key '7' (tab, shift-tab, up, down, left, right, enter or a letter)"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(s.parse(b.text, "in.txt", err));
        EXPECT_EQ(err, b.error);
        EXPECT_TRUE(s.events().empty());
    }
}

TEST(InputScript, EventsArriveInTheirFrameAtTheirWorldPoint) {
    testing::Headless h;
    Object& cam = h.engine().create("cam");
    cam.setPosition({0, 20, 0});
    Camera& c = cam.add<Camera>();
    InputScript s;
    std::string err;
    ASSERT_TRUE(
        s.parse("0.05 press 1 -2\n0.05 move 2 -2\n0.1 release\n0.2 click 360 640\n0.3 key T\n", "t", err));
    Input& in = *h.engine().system<Input>();
    s.attach(in);
    h.frames(3);  // t = 0.05: press and move in one frame
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    Vec3 w = c.windowToWorld(in.pointerPosition());
    EXPECT_NEAR(w.x, 2, 1e-4);
    EXPECT_NEAR(w.z, -2, 1e-4);
    h.frames(3);  // t = 0.1
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    h.frames(6);  // t = 0.2: a click is a press, then a release in the next frame
    EXPECT_TRUE(in.pointerPressed());
    Vec2 ref = Screen::windowToReference(in.pointerPosition());
    EXPECT_NEAR(ref.x, 360, 1e-3);
    h.frames(1);
    EXPECT_TRUE(in.pointerReleased());
    h.frames(5);  // t = 0.3: a letter key, lower case, for that frame only
    EXPECT_TRUE(in.keyPressed('t'));
    h.frames(1);
    EXPECT_FALSE(in.keyPressed('t'));
}

}  // namespace
}  // namespace irorov
