// SPDX-License-Identifier: MIT
#include "platform/input/controls.h"

#include <cmath>

namespace irorov {
namespace {

// Turns key, button and axis changes into input events and passes them to the sink at once, in
// order. Play controls become a Hold when they go down and a Let when they come up, while menu
// actions are sent once, on the way down. The directional buttons go through playKey(), so they
// act just like the arrow keys. Keys and buttons keep no state here; only PadAxes remembers what
// it holds, so each stick or trigger needs its own lasting slot in one object.
void hold(char control, bool down, const EventSink& out) {
    out({down ? InputKind::Hold : InputKind::Let, {}, control});
}

// An arrow moves the focus when it goes down and holds its play control while it is down.
void arrow(char side, char control, bool down, const EventSink& out) {
    if (down) out({InputKind::Arrow, {}, side});
    hold(control, down, out);
}

}  // namespace

void playKey(PlayKey key, bool down, const EventSink& out) {
    switch (key) {
        case PlayKey::Left:
            return arrow('L', controls::PlaceLeft, down, out);
        case PlayKey::Right:
            return arrow('R', controls::PlaceRight, down, out);
        case PlayKey::Up:
            // Up and Down aim left and right, the same controls that A and D hold.
            return arrow('U', controls::AimLeft, down, out);
        case PlayKey::Down:
            return arrow('D', controls::AimRight, down, out);
        case PlayKey::Space:
            return hold(controls::Pull, down, out);
        case PlayKey::A:
        case PlayKey::D:
            // The letter is sent once for whoever reads keys, before the control is held; letting
            // go sends only the Let.
            if (down) out({InputKind::Key, {}, key == PlayKey::A ? 'a' : 'd'});
            return hold(key == PlayKey::A ? controls::AimLeft : controls::AimRight, down, out);
    }
}

void padButton(PadButton button, bool down, const EventSink& out) {
    switch (button) {
        // The menu buttons ignore their release, so one push gives one event.
        case PadButton::A:
            if (down) out({InputKind::Submit, {}});
            return;
        case PadButton::B:
        case PadButton::Start:
            if (down) out({InputKind::Back, {}});
            return;
        case PadButton::Back:
            if (down) out({InputKind::Next, {}});
            return;
        case PadButton::X:
            if (down) out({InputKind::Key, {}, 't'});  // the traced line
            return;
        case PadButton::Y:
            if (down) out({InputKind::Key, {}, 'h'});  // the coach
            return;
        case PadButton::LeftShoulder:
            return hold(controls::AimLeft, down, out);
        case PadButton::RightShoulder:
            return hold(controls::AimRight, down, out);
        case PadButton::Up:
            // One push of Up gives an Arrow 'U' and a Hold of AimLeft; its release gives only the
            // Let.
            return playKey(PlayKey::Up, down, out);
        case PadButton::Down:
            return playKey(PlayKey::Down, down, out);
        case PadButton::Left:
            return playKey(PlayKey::Left, down, out);
        case PadButton::Right:
            return playKey(PlayKey::Right, down, out);
    }
}

void PadAxes::move(PadAxis axis, float value, const EventSink& out) {
    // Both tables and side_ are indexed by PadAxis, so their order must follow the enum. The 0 is
    // never sent, because the trigger has no low side.
    static const char low[] = {controls::PlaceLeft, controls::AimLeft, 0};
    static const char high[] = {controls::PlaceRight, controls::AimRight, controls::Pull};
    // Rules out a negative side for the trigger.
    if (axis == PadAxis::RightTrigger) value = std::fmax(value, 0.0f);
    int i = int(axis);
    int& side = side_[i];
    int want = side;
    // Two thresholds keep a control from flickering around one value. From rest, 0.4 does nothing
    // and 0.6 holds; going back, 0.4 still holds and 0.3 lets go.
    if (std::fabs(value) > 0.5f) want = value < 0 ? -1 : 1;
    if (std::fabs(value) < 1.0f / 3) want = 0;
    // Axis values come in streams, so an unchanged side sends nothing.
    if (want == side) return;
    // The old side is let go before the new one is held: a jump from -0.8 to 0.8 on the left stick
    // gives Let PlaceLeft, then Hold PlaceRight.
    if (side != 0) hold(side < 0 ? low[i] : high[i], false, out);
    if (want != 0) hold(want < 0 ? low[i] : high[i], true, out);
    side = want;
}

// Matches the whole name in lower case and leaves out as it was when nothing fits.
bool parsePlayKey(const std::string& n, PlayKey& out) {
    static const std::pair<const char*, PlayKey> names[] = {
        {"left", PlayKey::Left},   {"right", PlayKey::Right}, {"up", PlayKey::Up}, {"down", PlayKey::Down},
        {"space", PlayKey::Space}, {"a", PlayKey::A},         {"d", PlayKey::D}};
    for (auto& [name, key] : names)
        if (n == name) return out = key, true;
    return false;
}

// Some names, such as "a" and "left", are also key names, so the caller must know which kind it is
// reading.
bool parsePadButton(const std::string& n, PadButton& out) {
    static const std::pair<const char*, PadButton> names[] = {{"a", PadButton::A},
                                                              {"b", PadButton::B},
                                                              {"x", PadButton::X},
                                                              {"y", PadButton::Y},
                                                              {"start", PadButton::Start},
                                                              {"back", PadButton::Back},
                                                              {"lb", PadButton::LeftShoulder},
                                                              {"rb", PadButton::RightShoulder},
                                                              {"up", PadButton::Up},
                                                              {"down", PadButton::Down},
                                                              {"left", PadButton::Left},
                                                              {"right", PadButton::Right}};
    for (auto& [name, button] : names)
        if (n == name) return out = button, true;
    return false;
}

bool parsePadAxis(const std::string& n, PadAxis& out) {
    if (n == "leftx") return out = PadAxis::LeftX, true;
    if (n == "rightx") return out = PadAxis::RightX, true;
    if (n == "trigger") return out = PadAxis::RightTrigger, true;
    return false;
}

}  // namespace irorov
