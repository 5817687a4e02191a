// SPDX-License-Identifier: MIT
#pragma once
// The one sink for the game's diagnostic lines. Lines are plain text, one per call.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace irorov {

class Log {
  public:
    // Held: lines are kept until the next open or setTarget, which writes them there first (the
    // start of a run, before its log file may be created).
    enum class Target { StandardError, StandardOutput, File, None, Held };
    // Writes one line to the current target and to the capture buffer when capturing.
    static void line(std::string_view text);
    // Routes lines: "-" is standard output, any other value a file (truncated); empty: stderr.
    // Returns false when the file cannot be opened; the log then stays on standard error.
    static bool open(const std::string& where);
    static void setTarget(Target t);
    static Target target();
    // $XDG_STATE_HOME/irorov/irorov.log, or ~/.local/state/irorov/irorov.log.
    static std::string stateFile();
    // Opens stateFile() (making its folder); false when it cannot be written.
    static bool openStateFile();
    // A line the player should see: into the log, and on standard error unless the log is there.
    static void notice(std::string_view text);
    // Flushes and closes the log file. Returns false with "FILE: reason" when a line written to
    // the file or to standard output since `open` did not arrive.
    static bool close(std::string* error = nullptr);
    // Tests read what the game logged.
    static void startCapture();
    static std::vector<std::string> takeCaptured();
    static const std::vector<std::string>& captured();
    static void stopCapture();
};

// Reports a runtime problem once per key, then stays quiet about it.
void logOnce(const std::string& key, std::string_view text);

// Programmer errors. The handler may be replaced by tests to turn asserts into failures.
using AssertHandler = std::function<void(const char* file, int line, const std::string& message)>;
void setAssertHandler(AssertHandler handler);
void assertFailed(const char* file, int line, const std::string& message);

}  // namespace irorov

#define IROROV_ASSERT(cond, msg)                                        \
    do {                                                                \
        if (!(cond)) ::irorov::assertFailed(__FILE__, __LINE__, (msg)); \
    } while (0)
