// SPDX-License-Identifier: MIT
#pragma once
// Scripted input (--input) and recording (--record). One event a line:
//   T press X Z | T move X Z | T release | T back   (T game seconds; X Z world units)
//   T click X Y                                     (X Y reference pixels: a press and a release)
//   T key tab|shift-tab|up|down|left|right|enter    (the button focus; enter presses it)
//   T key C                                         (the letter key C goes down)
//   T keydown K | T keyup K    (K left, right, up, down, space, a or d held down and let go)
//   T pad B | T paddown B | T padup B   (a controller button pressed, held, let go: a b x y
//                                        start back lb rb up down left right)
//   T padaxis leftx|rightx|trigger V    (a stick or the right trigger at V, -1 to 1)
//   T hold C | T let C         (a play control as recorded: place-left place-right aim-left
//                               aim-right pull)
//   T frame DT                                      (a recorded frame time, replayed as is)
// '#' starts a comment.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/controls.h"
#include "platform/input/input.h"

namespace irorov {

// What a script may ask for: a pointer can reach no further than a window's width from the board
// (a letterboxed view in a wide fullscreen window stays well inside this), and a run of this many
// seconds is longer than anyone plays.
constexpr double kMaxWorldReach = 100;  // world units from the centre
constexpr double kMaxScriptTime = 1e6;  // game seconds

struct ScriptEvent {
    enum Kind { Press, Move, Release, Back, Click, Frame, Next, Previous, Submit, Key, Arrow, Raw } kind;
    double time = 0;
    float a = 0, b = 0;  // X Z (world), X Y (reference pixels) or the frame time
    int line = 0;
    std::vector<InputEvent> raw;  // Raw: the events of a key, button, axis or control
};

class InputScript {
  public:
    // Parses a whole file. On failure returns false and sets `error` to "FILE:LINE: problem".
    bool load(const std::string& file, std::string& error);
    bool parse(const std::string& text, const std::string& fileName, std::string& error);
    const std::vector<ScriptEvent>& events() const { return events_; }
    // Recorded frame times, in order; empty when the script has none.
    const std::vector<double>& frameTimes() const { return frames_; }

    // Hooks the script into `input`: due events are queued at each frame's input read.
    void attach(Input& input);
    // The script's clock in seconds; the engine's game time when unset.
    std::function<double()> clock;

  private:
    void feed(Engine& engine, Input& input);
    std::vector<ScriptEvent> events_;
    std::vector<double> frames_;
    size_t next_ = 0;
    Vec2 last_{};
    bool releaseAfterClick_ = false;
    PadAxes axes_;  // the script's controller, for its axis lines
};

// Writes the session's input and frame times so that --input replays it.
class InputRecorder {
  public:
    ~InputRecorder();
    bool open(const std::string& file, std::string& error);
    void attach(Input& input);
    // Ends the recording; false with "FILE: reason" when any of it did not reach the file.
    bool close(std::string& error);
    // Called by the runner once per frame, with the frame time about to be used.
    void frame(double time, double dt);

  private:
    std::FILE* out_ = nullptr;
    std::string file_;
};

}  // namespace irorov
