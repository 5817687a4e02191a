// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "platform/core/number_text.h"
#include "robot/robot_level.h"

namespace irorov {

// Turns the argument words into an Options, or into one error message, in a single pass from left
// to right followed by checks between options. Each word picks a branch of one long chain, which
// takes its values through a local helper that serves both '--opt value' and '--opt=value'. The
// first fault ends the parse, and nothing is opened or started here. The help text is kept by hand
// apart from the chain, so an option added, renamed or given other values has to be changed in
// both.
std::string usage() {
    return "usage: irorov [options]\n"
           "  -h, --help             show this help\n"
           "  --version              show the version\n"
           "  --verbose              the debug log on standard error\n"
           "  --headless             no window, no audio device, fixed frame time (1/60 s)\n"
           "  --seconds S            stop after S seconds of game time\n"
           "  --scene NAME           start in a scene (e.g. Play_screen)\n"
           "  --mode count|score|robot  the match mode for --scene Play_screen; tournament (two\n"
           "                         players) or tournament-robot: a match of boards and points\n"
           "  --robots both          the robot plays player 1 too; matches follow one another (also\n"
           "                         with --mode score or tournament, for simulation)\n"
           "  --robot-level L        easy, classic (the default) or hard; P1,P2 (e.g. hard,classic)\n"
           "                         gives player 1's and player 2's with --robots both\n"
           "  --input FILE           scripted input: 'T press X Z', 'T move X Z', 'T release', 'T back',\n"
           "                         'T click X Y', 'T key K' (T game seconds; X Z world units; X Y\n"
           "                         reference pixels; K tab, shift-tab, up, down, left, right, enter\n"
           "                         or a letter); 'T keydown K', 'T keyup K', 'T pad B', 'T padaxis A V'\n"
           "                         play by keys and a game controller (see the README)\n"
           "  --record FILE          write the input and frame times so that --input replays the session\n"
           "  --board FILE           start a match with the pieces at the given positions\n"
           "  --log FILE             the debug log ('-' for standard output); by default the window\n"
           "                         writes it to $XDG_STATE_HOME/irorov/irorov.log\n"
           "  --dump-state FILE      at exit, the match state as JSON\n"
           "  --shot-states FILE     after every shot, the match state as one line of JSON\n"
           "  --screenshot T FILE    a PNG of the frame at game time T\n"
           "  --seed N               seed of the game's randomness\n"
           "  --mute                 no sound\n"
           "  --look standard|colour-blind  the pieces' and traced line's colours (as in the settings)\n"
           "  --fullscreen           start in fullscreen (F11 toggles)\n"
           "  --ads fill|fail|slow|off  how the offline ad networks answer (default fill); google=...\n"
           "                         or fb=... for one network (may repeat); first=google|fb|none: the\n"
           "                         network asked first\n"
           "  --online host [CODE]   create a room on the room server (CODE: ask for that code) and\n"
           "                         play its guest from another device\n"
           "  --online join CODE     join the room CODE\n"
           "  --server URL           the room server, ws://HOST:PORT (see ./scripts/server.sh), for\n"
           "                         --online and the Play Online screen\n"
           "  --speed F              headless online runs play F game seconds per second (default 1)\n"
           "  --input-turns          --input's times count only the time this device's striker waits\n"
           "                         for its shot (scripted online matches, and the same played here)\n"
           "A value follows its option as the next word or after '=' (--seconds=5); -- ends the options.\n"
           "Exit status: 0 done, 1 the window or an output failed, 2 a bad argument or input file,\n"
           "3 no font found.\n"
           "\n"
           "Report bugs to: " +
           std::string(IROROV_BUG_URL) + "\n3V Irorov home page: " + IROROV_HOMEPAGE_URL + "\n";
}

const char* version() {
    return IROROV_VERSION;
}

namespace {
// "-" alone is a value (standard output); a word starting with "--" is the next option.
bool isOption(const std::string& s) {
    // More than two characters are needed, so "--" by itself doesn't count. A word with one dash,
    // such as "-5", doesn't count either: after --seconds it is taken as the value and refused as
    // a bad number, which tells the user more than a missing value would.
    return (s.size() > 2 && s.compare(0, 2, "--") == 0) || s == "-h";
}

// Times and durations: never negative, so no sign either.
bool toNumber(const std::string& s, double& out) {
    return parseDecimal(s, out, false);
}
}  // namespace

// `args` starts after the program's name. Help and version are only recorded, so a bad word after
// --help still fails the parse.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    // Lives outside the loop because the helper returns a pointer to it, which the branch reads
    // after the helper has returned.
    std::string valueSlot;  // the value of an --opt=value word
    // Starts from the defaults in the header. Most options simply assign, so when one is repeated
    // the last value wins.
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--" ends the options; the program takes no other arguments.
        if (args[i] == "--") {
            // The comma sets `error` first and then yields nullopt as the value returned; the
            // other one-line refusals below work the same way.
            if (i + 1 < args.size()) return error = "unexpected argument: " + args[i + 1], std::nullopt;
            break;
        }
        // --opt=value gives the value in the same word; it may then start with "--".
        std::string a = args[i];
        std::optional<std::string> inlineValue;
        // Only words starting with "--" are split, and only at the first '='. '--ads=google=fail'
        // becomes the option '--ads' with the value 'google=fail', while 'x=1' stays whole and
        // ends as an unexpected argument.
        if (size_t eq = a.find('='); a.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            // The value is copied out before the word is cut at the '='. For '--seconds=5' the '='
            // is at index 9, giving "5" and then "--seconds".
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        // Hands the branch its next value, or null with `error` set. The pointer leads into `args`
        // or to `valueSlot`; the slot is filled at most once per word, so a second call doesn't
        // disturb the first result.
        auto value = [&](const char* what) -> const std::string* {
            if (inlineValue) {
                valueSlot = std::move(*inlineValue);
                // Clearing it marks the value as taken. A second call then goes on to the
                // following word, so '--online=join CODE' works, and the check at the end of the
                // loop finds nothing left over.
                inlineValue.reset();
                return &valueSlot;
            }
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Catches a forgotten value: '--scene --mute' is refused here instead of starting a
            // scene called "--mute".
            if (isOption(args[i + 1])) {
                error = a + " needs " + what + ", not the option " + args[i + 1];
                return nullptr;
            }
            // Moving `i` forward here keeps the loop from reading the value again as an argument
            // of its own.
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--input-turns") {
            o.inputTurns = true;
        } else if (a == "--online") {
            auto v = value("host or join");
            if (!v) return std::nullopt;
            if (*v != "host" && *v != "join")
                return error = "--online: expected host or join, got " + *v, std::nullopt;
            o.online = *v;
            // The code: required after join, optional after host.
            if (o.online == "join" || (i + 1 < args.size() && !isOption(args[i + 1]))) {
                // With '--online host' this is reached only if the next word isn't an option, so
                // any plain word there is taken as the code. After join it is always called, and a
                // missing code becomes the error.
                auto c = value("a room code");
                if (!c) return std::nullopt;
                o.onlineCode = *c;
            }
        } else if (a == "--server") {
            auto v = value("a server address");
            if (!v) return std::nullopt;
            // An empty value can come from '--server=' or from a quoted empty word. It has to be
            // refused because an empty string in Options means that the option wasn't given.
            if (v->empty()) return error = "--server: empty address", std::nullopt;
            o.server = *v;
        } else if (a == "--speed") {
            auto v = value("a number");
            double f;
            if (!v) return std::nullopt;
            // toNumber has to be tested first, since `f` holds nothing until it succeeds. The
            // lower limit also keeps the speed above zero, which matters because the pacing of
            // online runs divides by it.
            if (!toNumber(*v, f) || f < 0.1 || f > 20)
                return error = "--speed: a number from 0.1 to 20: '" + *v + "'", std::nullopt;
            o.speed = f;
        } else if (a == "--seconds") {
            auto v = value("a number of seconds");
            double s;
            if (!v) return std::nullopt;
            // Zero is accepted and differs from the default of -1, which means no time limit.
            if (!toNumber(*v, s) || s < 0)
                return error = "--seconds: not a number of seconds: '" + *v + "'", std::nullopt;
            o.seconds = s;
        } else if (a == "--scene") {
            auto v = value("a scene name");
            if (!v) return std::nullopt;
            if (v->empty()) return error = "--scene: empty scene name", std::nullopt;
            o.scene = *v;
        } else if (a == "--mode") {
            auto v = value("count, score or robot");
            if (!v) return std::nullopt;
            if (*v != "count" && *v != "score" && *v != "robot" && *v != "tournament" &&
                *v != "tournament-robot")
                return error = "--mode: expected count, score or robot, got " + *v, std::nullopt;
            o.mode = *v;
        } else if (a == "--look") {
            auto v = value("standard or colour-blind");
            if (!v) return std::nullopt;
            if (*v != "standard" && *v != "colour-blind")
                return error = "--look: expected standard or colour-blind, got " + *v, std::nullopt;
            o.colourBlind = *v == "colour-blind";
        } else if (a == "--robots") {
            auto v = value("both");
            if (!v) return std::nullopt;
            if (*v != "both") return error = "--robots: expected both, got " + *v, std::nullopt;
            o.robotsBoth = true;
        } else if (a == "--robot-level") {
            auto v = value("easy, classic or hard");
            if (!v) return std::nullopt;
            RobotLevel p1, p2;
            // The parser words its own error. One level or a pair both end up as two levels here.
            if (!RobotLevels::parse(*v, p1, p2, error)) return std::nullopt;
            // Filled only when the option is given, so the caller can tell a chosen level from no
            // choice and leave its own setting alone.
            o.robotLevels = {p1, p2};
        } else if (a == "--input" || a == "--record" || a == "--board" || a == "--log" ||
                   a == "--dump-state" || a == "--shot-states") {
            auto v = value("a file name");
            if (!v) return std::nullopt;
            if (v->empty()) return error = a + ": empty file name", std::nullopt;
            // The six file options share the checks above, and the name in `a` decides which field
            // receives the file.
            if (a == "--input") o.inputFile = *v;
            if (a == "--record") o.recordFile = *v;
            if (a == "--board") o.boardFile = *v;
            if (a == "--log") o.logFile = *v;
            if (a == "--dump-state") o.dumpStateFile = *v;
            if (a == "--shot-states") o.shotStatesFile = *v;
        } else if (a == "--screenshot") {
            auto t = value("a time and a file name");
            if (!t) return std::nullopt;
            // Both words are fetched before either is checked, so '--screenshot abc' alone
            // complains of the missing file name, not of the time. '--screenshot=2 shot.png' works
            // too, with the time inline and the file from the next word.
            auto f = value("a file name after the time");
            if (!f) return std::nullopt;
            double s;
            if (!toNumber(*t, s) || s < 0)
                return error = "--screenshot: not a time in seconds: '" + *t + "'", std::nullopt;
            if (f->empty()) return error = "--screenshot: empty file name", std::nullopt;
            o.screenshotTime = s;
            o.screenshotFile = *f;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            uint64_t n = 0;
            bool tooLarge = false;
            // The flag separates a number that doesn't fit 64 bits from text that isn't a whole
            // number, so each gets its own message.
            if (!parseWholeNumber(*v, n, &tooLarge))
                return error = tooLarge ? "--seed: larger than 18446744073709551615: " + *v
                                        : "--seed: not a whole number: '" + *v + "'",
                       std::nullopt;
            o.seed = n;
        } else if (a == "--ads") {
            auto v = value("fill, fail, slow or off");
            if (!v) return std::nullopt;
            // Either for both networks or for one: google=fail, fb=fill.
            if (!o.ads.apply(*v, error)) return std::nullopt;
        } else if (a.compare(0, 1, "-") == 0 && a != "-") {
            // One dash is enough to be called an option, so '-x' ends here, while a lone '-' falls
            // through to the next branch.
            error = "unknown option: " + a;
            return std::nullopt;
        } else {
            error = "unexpected argument: " + a;
            return std::nullopt;
        }
        // A switch given "=value" (--mute=yes): the value was never taken.
        if (inlineValue) return error = a + " takes no value", std::nullopt;
    }
    // The checks between options wait until the loop is done, so the order on the command line
    // doesn't matter. --server without --online is accepted, since the Play Online screen uses the
    // address as well.
    if (!o.online.empty() && o.server.empty()) return error = "--online needs --server URL", std::nullopt;
    // No mode at all passes, just like an explicit count.
    if (!o.online.empty() && (o.robotsBoth || (!o.mode.empty() && o.mode != "count")))
        return error = "--online plays the count game between two people", std::nullopt;
    // Only an explicit count clashes; '--robots both' without --mode is accepted.
    if (o.robotsBoth && o.mode == "count")
        return error = "--robots both plays the robot mode, the score game or a tournament, not --mode count",
               std::nullopt;
    return o;
}

}  // namespace irorov
