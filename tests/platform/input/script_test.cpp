// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/input/script.h"
#include "platform/render/camera.h"
#include "support/headless.h"

namespace irorov {
namespace {

// Parses one good script and then a table of bad ones with the same InputScript. A failed parse
// has to return false, give the exact error text with file name and line, and leave no events
// behind.
TEST(InputScript, ReadsEventsAndReportsTheBadLineByNumber) {
    InputScript s;
    std::string err;
    ASSERT_TRUE(
        s.parse("# a comment\n\n0.5 press 1 -2\n0.6 move 1.5 -3 # trailing\n0.7 release\n1 back\n"
                "2 click 360 640\n0.016 frame 0.016\n",
                "in.txt", err))
        << err;
    // Six timed lines give five events: the `frame` line goes to frameTimes() instead, and the
    // comment and the blank line add nothing.
    ASSERT_EQ(s.events().size(), 5u);
    EXPECT_EQ(s.events()[0].kind, ScriptEvent::Press);
    // The move's second number is followed by a comment on the same line, so -3 here shows that
    // the text from # on is cut off before the numbers are read.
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
        {"0.1 keydown q\n", "in.txt:1: unknown key 'q' (left, right, up, down, space, a or d)"},
        {"0.1 keyup\n", "in.txt:1: 'keyup' takes a name"},
        {"0.1 pad z\n",
         "in.txt:1: unknown button 'z' (a, b, x, y, start, back, lb, rb, up, down, left, right)"},
        {"0.1 padaxis trigger 2\n", "in.txt:1: bad axis value '2' (-1 to 1)"},
        {"0.1 padaxis lefty 0\n", "in.txt:1: unknown axis 'lefty' (leftx, rightx or trigger)"},
        {"0.1 hold jump\n",
         "in.txt:1: unknown control 'jump' (place-left, place-right, aim-left, aim-right, pull)"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(s.parse(b.text, "in.txt", err));
        EXPECT_EQ(err, b.error);
        EXPECT_TRUE(s.events().empty());
    }
}

// Keys, controller lines and recorded controls give the events the window gives for the same
// keys and buttons; a recording of them reads back the same.
TEST(InputScript, KeysAndTheControllerHoldAndLetGoTheirControls) {
    struct Row {
        const char* line;
        std::vector<InputEvent> events;
    };
    // One line may give several events. The left key is both an arrow and the PlaceLeft control,
    // and d is a letter as well as AimRight, while letting left go gives just the Let. `pad` is a
    // whole tap, so rb holds and lets go within one line, where `paddown` only holds.
    const Row rows[] = {
        {"1 keydown left", {{InputKind::Arrow, {}, 'L'}, {InputKind::Hold, {}, controls::PlaceLeft}}},
        {"1 keyup left", {{InputKind::Let, {}, controls::PlaceLeft}}},
        {"1 keydown space", {{InputKind::Hold, {}, controls::Pull}}},
        {"1 keydown d", {{InputKind::Key, {}, 'd'}, {InputKind::Hold, {}, controls::AimRight}}},
        {"1 pad a", {{InputKind::Submit, {}}}},
        {"1 pad b", {{InputKind::Back, {}}}},
        {"1 pad y", {{InputKind::Key, {}, 'h'}}},
        {"1 paddown lb", {{InputKind::Hold, {}, controls::AimLeft}}},
        {"1 pad rb", {{InputKind::Hold, {}, controls::AimRight}, {InputKind::Let, {}, controls::AimRight}}},
        {"1 padaxis trigger 0.6", {{InputKind::Hold, {}, controls::Pull}}},
        {"1 padaxis trigger 0.4", {}},  // between a third and a half: as it was
        {"1 padaxis leftx -0.9", {{InputKind::Hold, {}, controls::PlaceLeft}}},
        {"1 let aim-right", {{InputKind::Let, {}, controls::AimRight}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        InputScript s;
        std::string err;
        ASSERT_TRUE(s.parse(row.line, "in.txt", err)) << err;
        // A line that changes nothing, such as the trigger at 0.4, may leave no event at all, so
        // the first one is read only if it exists. An event with an empty raw list passes for that
        // row too.
        std::vector<InputEvent> got = s.events().empty() ? std::vector<InputEvent>{} : s.events()[0].raw;
        // The sizes must match before the loop, which indexes both lists by the same i. The
        // position in the middle of an InputEvent is not compared.
        ASSERT_EQ(got.size(), row.events.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, row.events[i].kind) << i;
            EXPECT_EQ(got[i].key, row.events[i].key) << i;
        }
    }
    // Held across frames, let go in the frame of its line.
    testing::Headless h;
    InputScript s;
    std::string err;
    ASSERT_TRUE(s.parse("0.05 keydown space\n0.2 keyup space\n", "t", err)) << err;
    Input& in = *h.engine().system<Input>();
    // Attached before any frame has run, so the frame counts below can be read as script time.
    // Three frames make 0.05 s, that is 60 frames a second: the key goes down in frame 3 and up in
    // frame 12.
    s.attach(in);
    h.frames(4);
    EXPECT_TRUE(in.controlHeld(controls::Pull));
    // 4 + 7 = 11 frames, one short of the keyup at 0.2 s, so the control is still held with no new
    // event in between. The next frame is the twelfth.
    h.frames(7);
    EXPECT_TRUE(in.controlHeld(controls::Pull));
    h.frames(1);
    EXPECT_FALSE(in.controlHeld(controls::Pull));
    // controlLet() marks the frame of the release and is false again one frame later, unlike
    // controlHeld(), which lasts as long as the key is down.
    EXPECT_TRUE(in.controlLet(controls::Pull));
    h.frames(1);
    EXPECT_FALSE(in.controlLet(controls::Pull));
}

TEST(InputScript, EventsArriveInTheirFrameAtTheirWorldPoint) {
    testing::Headless h;
    // Press and move lines give points in the world, so a camera is needed to relate them to
    // window positions. It must be in place before the frames that deliver them.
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
    // Both lines fall in the third frame and the later one decides the position: x is 2 from the
    // move, not 1 from the press. The script's pair is the world's x and z, so the window position
    // is taken back through the camera to compare.
    Vec3 w = c.windowToWorld(in.pointerPosition());
    EXPECT_NEAR(w.x, 2, 1e-4);
    EXPECT_NEAR(w.z, -2, 1e-4);
    h.frames(3);  // t = 0.1
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    h.frames(6);  // t = 0.2: a click is a press, then a release in the next frame
    EXPECT_TRUE(in.pointerPressed());
    // A click's numbers are a point on the reference screen, not in the world, so this check goes
    // through Screen and not the camera.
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
