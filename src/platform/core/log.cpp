// SPDX-License-Identifier: MIT
#include "platform/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "platform/core/output_file.h"

namespace irorov {
namespace {
// Sends each diagnostic line to one current target and, while capturing, copies it into a buffer,
// all from one shared state. While the target is Held, lines collect in memory until a switch to
// another target replays them through Log::line. A failed write to the file or to standard output
// is remembered, not reported at once, and Log::close hands it back. Log::open begins with a
// close, so a caller who wants the previous log's error has to call close first.
struct LogState {
    Log::Target target = Log::Target::StandardError;
    std::FILE* file = nullptr;
    std::string where;   // the --log value, for messages
    int writeError = 0;  // the first failed write's errno
    bool capturing = false;
    std::vector<std::string> lines;
    struct HeldLine {
        std::string text;
        bool onStandardError;  // a notice, shown there already
    };
    std::vector<HeldLine> held;
    std::set<std::string> onceKeys;
    AssertHandler assertHandler;
    std::mutex mutex;  // lines may come from the phone's UI thread too
};
// Built on the first call, so a line logged during static initialisation finds it ready.
LogState& state() {
    static LogState s;
    return s;
}
// The lines held so far, to where the log goes now.
void releaseHeld() {
    std::vector<LogState::HeldLine> held;
    {
        // Taken out under the lock and written after it is let go: Log::line locks the same mutex,
        // which cannot be locked twice.
        std::lock_guard<std::mutex> lock(state().mutex);
        held.swap(state().held);
    }
    bool capturing = state().capturing;
    state().capturing = false;  // captured when first written
    for (const LogState::HeldLine& l : held)
        if (!(l.onStandardError && state().target == Log::Target::StandardError)) Log::line(l.text);
    state().capturing = capturing;
}
}  // namespace

void Log::line(std::string_view text) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.capturing) s.lines.emplace_back(text);
    std::FILE* out = nullptr;
    switch (s.target) {
        case Target::StandardError:
            out = stderr;
            break;
        case Target::StandardOutput:
            out = stdout;
            break;
        case Target::File:
            out = s.file;
            break;
        case Target::None:
            break;
        case Target::Held:
            // Once the limit is reached the earliest lines stay and later ones are dropped.
            if (s.held.size() < 100000) s.held.push_back({std::string(text), false});
            break;
    }
    if (!out) return;
    // Cleared so that an older error is not taken for this write's; EIO stands in when the library
    // sets none.
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The call comes before `&& ok`, so the newline is written and the stream flushed even after a
    // failure.
    ok = std::fputc('\n', out) != EOF && ok;
    if (out == stderr) return;
    ok = std::fflush(out) == 0 && ok;
    if (!ok && !s.writeError) s.writeError = errno ? errno : EIO;
}

bool Log::open(const std::string& where) {
    close();
    state().where = where == "-" ? "standard output" : where;
    state().writeError = 0;
    if (where.empty()) {
        setTarget(Target::StandardError);
        return true;
    }
    if (where == "-") {
        setTarget(Target::StandardOutput);
        return true;
    }
    std::string why;
    std::FILE* f = openOutput(where, why);
    if (!f) {
        setTarget(Target::StandardError);
        return false;
    }
    state().file = f;
    state().target = Target::File;
    // Needs the file and the target in place, as Log::line reads both for each replayed line.
    releaseHeld();
    return true;
}

// Leaves an open file open; only close gives it up. Choosing None discards the held lines, since
// their replay goes nowhere.
void Log::setTarget(Target t) {
    state().target = t;
    if (t != Target::Held) releaseHeld();
}

Log::Target Log::target() {
    return state().target;
}

std::string Log::stateFile() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    std::string base;
    // A relative XDG_STATE_HOME is ignored. With HOME=/home/player the result is
    // /home/player/.local/state/irorov/irorov.log.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/state";
    }
    return base + "/irorov/irorov.log";
}

bool Log::openStateFile() {
    std::string file = stateFile();
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is missing, open fails and reports
    // it.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    return open(file);
}

void Log::notice(std::string_view text) {
    line(text);
    LogState& s = state();
    if (s.target == Target::StandardError) return;
    if (s.target == Target::Held) {
        // Shown now; the log it is held for gets it later, standard error not a second time.
        std::lock_guard<std::mutex> lock(s.mutex);
        // The text is compared because another thread may have added a line since, or a full
        // buffer may have taken none.
        if (!s.held.empty() && s.held.back().text == text) s.held.back().onStandardError = true;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

bool Log::close(std::string* error) {
    LogState& s = state();
    if (s.target == Target::StandardOutput && std::fflush(stdout) != 0 && !s.writeError)
        s.writeError = errno ? errno : EIO;
    if (s.file && std::fclose(s.file) != 0 && !s.writeError) s.writeError = errno ? errno : EIO;
    s.file = nullptr;
    // Without its file the log falls back to standard error; other targets, Held included, stay as
    // they are.
    if (s.target == Target::File) s.target = Target::StandardError;
    bool ok = s.writeError == 0;
    if (!ok && error) *error = s.where + ": cannot write the log: " + std::strerror(s.writeError);
    s.writeError = 0;
    return ok;
}

void Log::startCapture() {
    state().capturing = true;
    state().lines.clear();
}
// Empties the buffer but leaves capturing on, so the next call returns only newer lines.
std::vector<std::string> Log::takeCaptured() {
    std::vector<std::string> out;
    out.swap(state().lines);
    return out;
}
const std::vector<std::string>& Log::captured() {
    return state().lines;
}
void Log::stopCapture() {
    state().capturing = false;
    state().lines.clear();
}

void logOnce(const std::string& key, std::string_view text) {
    // insert reports true only for a new key, so a different text under a known key is dropped
    // too.
    if (state().onceKeys.insert(key).second) Log::line(text);
}

void setAssertHandler(AssertHandler handler) {
    state().assertHandler = std::move(handler);
}

void assertFailed(const char* file, int line, const std::string& message) {
    if (state().assertHandler) {
        // A handler that returns lets the program run on past the failed assert.
        state().assertHandler(file, line, message);
        return;
    }
    std::fprintf(stderr, "assertion failed at %s:%d: %s\n", file, line, message.c_str());
    std::abort();
}

}  // namespace irorov
