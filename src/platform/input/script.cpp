// SPDX-License-Identifier: MIT
#include "platform/input/script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "platform/core/number_text.h"
#include "platform/core/output_file.h"
#include "platform/core/text_file.h"
#include "platform/render/camera.h"

namespace irorov {
namespace {

// Reads a text script of timed input and plays it into Input, and writes live input out in the
// same format. parse() checks the whole text and sorts the events by time; feed() then pushes
// those that are due, just before Input reads its queue. Raw lines are turned into input events
// while parsing, other lines while feeding. InputRecorder takes each frame's events from Input
// after they were read. This table serves both directions, so a recorded control name can be read
// back.
const std::pair<const char*, char> kControlNames[] = {{"place-left", controls::PlaceLeft},
                                                      {"place-right", controls::PlaceRight},
                                                      {"aim-left", controls::AimLeft},
                                                      {"aim-right", controls::AimRight},
                                                      {"pull", controls::Pull}};

const char* controlName(char c) {
    for (auto& [name, control] : kControlNames)
        if (control == c) return name;
    return "pull";
}

// A key, controller or control line: the events it stands for, through the same mapping as the
// window's keys and controller.
bool controlLine(const std::vector<std::string>& w, std::vector<InputEvent>& out, PadAxes& axes,
                 std::string& error) {
    // The caller has made sure that there is a word after the time.
    const std::string& k = w[1];
    EventSink sink = [&out](const InputEvent& e) { out.push_back(e); };
    // The time and the event count as words too: "1 padaxis leftx 0.8" has four.
    size_t want = k == "padaxis" ? 4 : 3;
    if (w.size() != want)
        return error = "'" + k + "' takes " + (want == 4 ? "an axis and a value" : "a name"), false;
    const std::string& name = w[2];
    if (k == "keydown" || k == "keyup") {
        PlayKey key;
        if (!parsePlayKey(name, key))
            return error = "unknown key '" + name + "' (left, right, up, down, space, a or d)", false;
        playKey(key, k == "keydown", sink);
    } else if (k == "pad" || k == "paddown" || k == "padup") {
        PadButton b;
        if (!parsePadButton(name, b))
            return error = "unknown button '" + name +
                           "' (a, b, x, y, start, back, lb, rb, up, down, left, right)",
                   false;
        // "pad" runs both lines, a press and a release in one event; "paddown" and "padup" run one
        // each.
        if (k != "padup") padButton(b, true, sink);
        if (k != "paddown") padButton(b, false, sink);
    } else if (k == "padaxis") {
        PadAxis a;
        double v = 0;
        if (!parsePadAxis(name, a))
            return error = "unknown axis '" + name + "' (leftx, rightx or trigger)", false;
        if (!parseDecimal(w[3], v) || v < -1 || v > 1)
            return error = "bad axis value '" + w[3] + "' (-1 to 1)", false;
        // axes remembers the sticks from line to line, so a value that changes no control adds no
        // events.
        axes.move(a, float(v), sink);
    } else {
        auto it = std::find_if(std::begin(kControlNames), std::end(kControlNames),
                               [&](const auto& n) { return name == n.first; });
        if (it == std::end(kControlNames))
            return error =
                       "unknown control '" + name + "' (place-left, place-right, aim-left, aim-right, pull)",
                   false;
        out.push_back({k == "hold" ? InputKind::Hold : InputKind::Let, {}, it->second});
    }
    return true;
}

}  // namespace

bool InputScript::load(const std::string& file, std::string& error) {
    std::string text;
    return readTextFile(file, "input file", text, error) && parse(text, file, error);
}

// Each line holds a time, an event name and its arguments. The first bad line ends the reading
// with the file name and line number in the error, and leaves no events or frames behind.
bool InputScript::parse(const std::string& text, const std::string& fileName, std::string& error) {
    events_.clear();
    frames_.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        events_.clear();
        frames_.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Looked for before the comment is cut off, so a NUL inside a comment fails as well.
        if (line.find('\0') != std::string::npos) return fail("NUL byte in the line");
        auto hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment lines are skipped but still counted, so that the numbers in errors
        // match the file.
        if (w.empty()) continue;
        double t = 0;
        if (!parseDecimal(w[0], t, false)) return fail("bad time '" + w[0] + "'");
        if (t > kMaxScriptTime)
            return fail("time " + w[0] + " beyond " + std::to_string(int(kMaxScriptTime)) + " s");
        if (w.size() < 2) return fail("missing event after the time");
        const std::string& k = w[1];
        ScriptEvent e{ScriptEvent::Press, t, 0, 0, lineNo, {}};
        // How many numbers must follow the event name; checked in one place after the chain.
        size_t want = 0;
        if (k == "press")
            e.kind = ScriptEvent::Press, want = 2;
        else if (k == "move")
            e.kind = ScriptEvent::Move, want = 2;
        else if (k == "release")
            e.kind = ScriptEvent::Release, want = 0;
        else if (k == "back")
            e.kind = ScriptEvent::Back, want = 0;
        else if (k == "click")
            e.kind = ScriptEvent::Click, want = 2;
        else if (k == "frame")
            e.kind = ScriptEvent::Frame, want = 1;
        else if (k == "keydown" || k == "keyup" || k == "pad" || k == "paddown" || k == "padup" ||
                 k == "padaxis" || k == "hold" || k == "let") {
            e.kind = ScriptEvent::Raw;
            // fail() builds the new text in full before assigning it, so error can be passed in as
            // its own reason.
            if (!controlLine(w, e.raw, axes_, error)) return fail(error);
            events_.push_back(e);
            continue;
        } else if (k == "key") {
            if (w.size() != 3) return fail("'key' takes a key name");
            const std::string& key = w[2];
            // Unlike "keydown up", "key up" only moves the focus and holds no play control.
            if (key == "tab")
                e.kind = ScriptEvent::Next;
            else if (key == "shift-tab")
                e.kind = ScriptEvent::Previous;
            else if (key == "up" || key == "down" || key == "left" || key == "right")
                e.kind = ScriptEvent::Arrow, e.a = float(std::toupper(static_cast<unsigned char>(key[0])));
            else if (key == "enter")
                e.kind = ScriptEvent::Submit;
            else if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0]))) {
                e.kind = ScriptEvent::Key;
                // The character travels as a float in the first number's place, which holds it
                // exactly: 'a' is 97 and comes back as 'a' in feed(). The unsigned cast is needed
                // because the ctype functions do not accept negative values.
                e.a = float(std::tolower(static_cast<unsigned char>(key[0])));
            } else
                return fail("unknown key '" + key +
                            "' (tab, shift-tab, up, down, left, right, enter or a letter)");
            events_.push_back(e);
            continue;
        } else
            return fail("unknown event '" + k + "'");
        // The two extra words are the time and the name, so "1 press 0 3" has four words for two
        // numbers.
        if (w.size() != want + 2)
            return fail("'" + k + "' takes " + std::to_string(want) + " number" + (want == 1 ? "" : "s"));
        double a = 0, b = 0;
        if (want >= 1 && !parseDecimal(w[2], a)) return fail("bad number '" + w[2] + "'");
        if (want >= 2 && !parseDecimal(w[3], b)) return fail("bad number '" + w[3] + "'");
        // Frame lines hold step lengths, not input. They go to their own list in file order,
        // outside the sort below.
        if (e.kind == ScriptEvent::Frame) {
            if (a <= 0 || a > 1) return fail("frame time must be above 0 and at most 1 s");
            frames_.push_back(a);
            continue;
        }
        // A click is given in layout coordinates and may lie on the edge; press and move are given
        // in world units and have their own limit.
        if (e.kind == ScriptEvent::Click &&
            (a < 0 || a > Screen::kReferenceWidth || b < 0 || b > Screen::kReferenceHeight))
            return fail("click outside the 720 x 1280 layout");
        if ((e.kind == ScriptEvent::Press || e.kind == ScriptEvent::Move) &&
            (std::fabs(a) > kMaxWorldReach || std::fabs(b) > kMaxWorldReach))
            return fail("point outside the view's reach (at most " + std::to_string(int(kMaxWorldReach)) +
                        " units from the centre)");
        e.a = float(a);
        e.b = float(b);
        events_.push_back(e);
    }
    // Events with equal times keep their file order; otherwise a release could come before its
    // press.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.time < y.time; });
    return true;
}

// The hook keeps a pointer to this script, so the script must outlive its use by the input. It
// replaces any hook set before.
void InputScript::attach(Input& input) {
    input.beforeRead = [this](Engine& engine, Input& in) { feed(engine, in); };
}

void InputScript::feed(Engine& engine, Input& input) {
    // Comes before any event that is due, so that the click ends before the next input starts.
    if (releaseAfterClick_) {
        input.push({InputKind::Release, last_});
        releaseAfterClick_ = false;
    }
    // The small margin absorbs rounding in summed frame times: ten steps of 0.1 give
    // 0.9999999999999999, which must still reach an event at 1.
    double now = (clock ? clock() : engine.time().time) + 1e-9;
    Camera* cam = Camera::main();
    // Takes every event that is due, so a long frame catches up on several at once. next_ moves on
    // before the event is handled, so the early return for a click does not repeat it.
    while (next_ < events_.size() && events_[next_].time <= now) {
        const ScriptEvent& e = events_[next_++];
        // The two numbers are x and z on the ground plane, y = 0, and are converted with the
        // camera as it stands now. Without a camera they are taken as window pixels.
        auto world = [&]() { return cam ? cam->worldToWindow({e.a, 0, e.b}) : Vec2{e.a, e.b}; };
        switch (e.kind) {
            case ScriptEvent::Press:
                last_ = world();
                input.push({InputKind::Press, last_});
                break;
            case ScriptEvent::Move:
                last_ = world();
                input.push({InputKind::Move, last_});
                break;
            case ScriptEvent::Release:
                // A release line has no point of its own and uses that of the last press, move or
                // click.
                input.push({InputKind::Release, last_});
                break;
            case ScriptEvent::Back:
                input.push({InputKind::Back, {}});
                break;
            case ScriptEvent::Click:
                last_ = Screen::referenceToWindow({e.a, e.b});
                input.push({InputKind::Press, last_});
                releaseAfterClick_ = true;  // released in the next frame
                // Later events wait a frame even when they are due, so the pointer is seen down
                // before anything else happens.
                return;
            case ScriptEvent::Next:
                input.push({InputKind::Next, {}});
                break;
            case ScriptEvent::Arrow:
                // Restores the letter that parse() stored: "left" became 'L'.
                input.push({InputKind::Arrow, {}, char(e.a)});
                break;
            case ScriptEvent::Previous:
                input.push({InputKind::Previous, {}});
                break;
            case ScriptEvent::Submit:
                input.push({InputKind::Submit, {}});
                break;
            case ScriptEvent::Key:
                input.push({InputKind::Key, {}, char(e.a)});
                break;
            case ScriptEvent::Raw:
                for (const InputEvent& r : e.raw) input.push(r);
                break;
            // Frame lines never enter events_; the case only completes the switch.
            case ScriptEvent::Frame:
                break;
        }
    }
}

// Closes a file that is still open, with no way to report a failure; close() passes one on.
InputRecorder::~InputRecorder() {
    if (out_) std::fclose(out_);
}

bool InputRecorder::open(const std::string& file, std::string& error) {
    file_ = file;
    // If opening fails, out_ stays null and both the hook and frame() do nothing.
    out_ = openOutput(file, error);
    if (!out_) return false;
    // Starts with #, so the parser skips it as a comment.
    std::fprintf(out_, "# irorov input recording\n");
    return true;
}

// Like the script's hook, this one holds a pointer to its owner, which must live as long as the
// input can call it.
void InputRecorder::attach(Input& input) {
    input.recorder = [this](Engine& engine, const std::vector<InputEvent>& events) {
        if (!out_) return;
        Camera* cam = Camera::main();
        // All events of a frame get the same time; the parser's stable sort keeps their order on
        // replay.
        double t = engine.time().time;
        for (const InputEvent& e : events) {
            // Stored in world units, so a replay does not depend on the window's size. With no
            // camera the pixels are written as x and z, which feed() turns back the same way.
            Vec3 w = cam ? cam->windowToWorld(e.screen) : Vec3{e.screen.x, 0, e.screen.y};
            switch (e.kind) {
                case InputKind::Press:
                    // 17 digits bring a double back exactly and 9 do so for a float, so the replay
                    // gets the same values.
                    std::fprintf(out_, "%.17g press %.9g %.9g\n", t, w.x, w.z);
                    break;
                case InputKind::Move:
                    std::fprintf(out_, "%.17g move %.9g %.9g\n", t, w.x, w.z);
                    break;
                case InputKind::Release:
                    std::fprintf(out_, "%.17g release\n", t);
                    break;
                case InputKind::Back:
                    std::fprintf(out_, "%.17g back\n", t);
                    break;
                case InputKind::Next:
                    std::fprintf(out_, "%.17g key tab\n", t);
                    break;
                case InputKind::Previous:
                    std::fprintf(out_, "%.17g key shift-tab\n", t);
                    break;
                case InputKind::Submit:
                    std::fprintf(out_, "%.17g key enter\n", t);
                    break;
                case InputKind::Key:
                    std::fprintf(out_, "%.17g key %c\n", t, e.key);
                    break;
                // Play controls are written by control, not by key: pressing the Up key gives "key
                // up" and "hold aim-left".
                case InputKind::Hold:
                case InputKind::Let:
                    std::fprintf(out_, "%.17g %s %s\n", t, e.kind == InputKind::Hold ? "hold" : "let",
                                 controlName(e.key));
                    break;
                case InputKind::Arrow:
                    std::fprintf(out_, "%.17g key %s\n", t,
                                 e.key == 'U'   ? "up"
                                 : e.key == 'D' ? "down"
                                 : e.key == 'L' ? "left"
                                                : "right");
                    break;
            }
        }
        // Hands the lines to the system after each frame that had input, so they survive if the
        // program later crashes.
        std::fflush(out_);
    };
}

bool InputRecorder::close(std::string& error) {
    return closeChecked(out_, file_, error);
}

// Writes the step length in full, so that a replay can use the same frame times.
void InputRecorder::frame(double time, double dt) {
    if (out_) std::fprintf(out_, "%.17g frame %.17g\n", time, dt);
}

}  // namespace irorov
