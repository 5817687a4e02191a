// SPDX-License-Identifier: MIT
// Every bad input the program can be given, against the real binary: each is refused with a
// message that names the file (or option) and a non-zero exit, and nothing runs on with it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/files.h"

namespace irorov {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

// Drives the built program through the shell and judges it by exit status, standard error and the
// files left on disk. A table of cases is walked in one loop: each case gets its own input file,
// links and pipe, the marks in its arguments become real paths, and the run's outcome is compared
// with the expected code and message. Runs expected to end in 2 are held to more: outputs added to
// the command line must keep their bytes, and a dangling link must stay dangling. A second test
// covers the accepted side, where outputs given as links reach their targets.
struct BadInput {
    const char* name;
    // '@' is the case's own file, '%' a folder, '!' the case's file by another path, '^' a link to
    // it, '~' a dangling link (to %/NAME.target), '|' a named pipe with nobody at the other end.
    std::string args;
    std::string content;  // written to '@' first (may hold NUL bytes)
    // 2 is a run refused at the start, which also turns on the kept-output and dangling-link
    // checks; 1 is a run whose output hits the file size limit.
    int code;
    std::string message;     // expected in standard error, with the marks filled in
    // Sharing the shell matters: an ignored signal and a ulimit are both inherited by the program.
    // With XFSZ ignored, a write past the limit returns "File too large" to the program instead of
    // killing it before it can report.
    std::string shell = "";  // run before the program, in the same shell (limits)
};

// Holds paths only; the loop creates what they point to. The spelling in other goes through "/./",
// so it names the same file as the first path while differing as text.
struct CaseFiles {
    std::string file, folder, other, link, dangling, pipe;
};

// Used for the arguments and for the expected message, so both carry the same path: with folder
// /tmp/x, "%/shots.txt" becomes "/tmp/x/shots.txt". Replaced text is not scanned again, so a mark
// character inside a path does no harm. A mark cannot be written literally in a case.
std::string fill(std::string s, const CaseFiles& f) {
    const std::pair<char, const std::string*> marks[] = {{'@', &f.file}, {'%', &f.folder},   {'!', &f.other},
                                                         {'^', &f.link}, {'~', &f.dangling}, {'|', &f.pipe}};
    std::string out;
    for (char ch : s) {
        const std::string* with = nullptr;
        for (auto& [mark, file] : marks)
            if (ch == mark) with = file;
        out += with ? *with : std::string(1, ch);
    }
    return out;
}

// The outputs a refused run is also given, each holding bytes that must stay as they are.
const std::pair<const char*, const char*> kKeptOutputs[] = {{"--log", "kept.log"},
                                                            {"--shot-states", "kept.states"},
                                                            {"--record", "kept.rec"},
                                                            {"--dump-state", "kept.json"},
                                                            {"--screenshot", "kept.png"}};
const char kKept[] = "written before the run\n";

TEST(Program, BadInputsAreRefusedNamingTheFile) {
    using namespace std::string_literals;
    const std::string play = "--headless --scene Play_screen --seconds 1 ";
    // A write that fails half way: the file may grow by no more than one 512-byte block.
    const std::string full = "trap '' XFSZ; ulimit -f 1;";
    // 2001 bytes, well past the single 512-byte block that the limit allows.
    const std::string big = std::string(2000, '#') + "\n";
    // Names must be unique, because they become file names and creating a link or pipe that exists
    // fails. Contents with a NUL need the s suffix; a plain literal would end at the NUL. The
    // large seed is 2^64, one more than an unsigned 64-bit number holds. "@.target" spells out the
    // path that "~" links to, so that case gives one file under two names before it exists.
    const BadInput cases[] = {
        {"DumpToMissingFolder", play + "--dump-state %/no/such/state.json", "", 2,
         "%/no/such/state.json: cannot write"},
        {"DumpToAFolder", play + "--dump-state %", "", 2, "%: is a folder, not a file"},
        {"DumpToUnwritableFolder", play + "--dump-state /proc/irorov_state.json", "", 2,
         "/proc/irorov_state.json: cannot write"},
        {"DumpToFullDisk", play + "--board @ --dump-state %/state.json", "White 0 2\n", 1,
         "%/state.json: cannot write: File too large", full},
        {"ShotStatesToFullDisk", "--headless --robots both --seconds 15 --shot-states %/shots.txt", "", 1,
         "%/shots.txt: cannot write: File too large", full},
        {"ShotStatesToAFolder", "--headless --robots both --seconds 1 --shot-states %", "", 2,
         "%: is a folder, not a file"},
        {"RecordToFullDisk", play + "--input @ --record %/rec.txt", big, 1, "%/rec.txt: cannot write", full},
        {"LogToFullDisk", "--headless --robots both --seconds 15 --log %/log.txt", "", 1,
         "%/log.txt: cannot write the log", full},
        {"ScreenshotToFullDisk", play + "--screenshot 0.5 %/shot.png", "", 1,
         "no screenshot was saved to %/shot.png", full},
        {"ScreenshotWithoutName", play + "--screenshot 0.5 ''", "", 2, "--screenshot: empty file name"},
        {"ScreenshotToUnwritableFolder", "--headless --seconds 30 --screenshot 29 /proc/irorov_shot.png", "",
         2, "/proc/irorov_shot.png: cannot write"},
        {"InputIsAFolder", play + "--input %", "", 2, "%: is a folder, not a file"},
        {"BoardIsAFolder", play + "--board %", "", 2, "%: is a folder, not a file"},
        {"TrayCountOverflowsAnInt", play + "--board @", "tray White 3e9\n", 2, "@:1: bad count '3e9'"},
        {"BoardOutsideTheSurface", play + "--board @", "White 4.8 0\n", 2, "@:1: position outside"},
        {"SeedTooLarge", play + "--seed 18446744073709551616", "", 2, "--seed: larger than"},
        {"SeedWithALeadingSpace", play + "--seed ' -1'", "", 2, "--seed: not a whole number: ' -1'"},
        {"SecondsWithTrailingGarbage", "--headless --seconds 1x", "", 2,
         "--seconds: not a number of seconds"},
        {"NulInsideAnInputToken", play + "--input @", "0.5 press -3.45\0junk 1\n"s, 2,
         "@:1: NUL byte in the line"},
        {"NulInsideABoardToken", play + "--board @", "White 0 0\nBlack -3.45\0junk 1\n"s, 2,
         "@:2: NUL byte in the line"},
        {"PointBeyondTheView", play + "--input @", "0.1 move 0 0\n0.5 press 3e38 1\n", 2,
         "@:2: point outside the view's reach"},
        {"ClickOutsideTheLayout", play + "--input @", "0.5 click 360 1e9\n", 2,
         "@:1: click outside the 720 x 1280"},
        {"TimeBeyondAnyRun", play + "--input @", "1e300 back\n", 2, "@:1: time 1e300 beyond"},
        {"InputFromADevice", play + "--input /dev/zero", "", 2, "/dev/zero: is a device, not a regular file"},
        {"BoardFromADevice", play + "--board /dev/zero", "", 2, "/dev/zero: is a device, not a regular file"},
        {"HugeInput", play + "--input @", "", 2, "@: input file larger than 64 MB"},  // made sparse below
        {"EmptySceneName", "--headless --scene ''", "", 2, "--scene: empty scene name"},
        {"UnknownScene", "--headless --scene Nowhere", "", 2, "unknown scene: Nowhere"},
        {"RecordOverTheInput", play + "--input @ --record @", "0.5 back\n", 2,
         "@: --input and --record name the same file"},
        {"DumpOverTheBoard", play + "--board @ --dump-state @", "White 0 0\n", 2,
         "@: --board and --dump-state name the same file"},
        {"LogOverTheBoardThroughALink", play + "--board @ --log ^", "White 0 0\n", 2,
         "^: --board and --log name the same file"},
        {"LogAndRecordShareAFile", play + "--log @ --record @", "kept\n", 2,
         "@: --record and --log name the same file"},
        {"DumpAndScreenshotShareAFile", play + "--dump-state @ --screenshot 0.5 !", "kept\n", 2,
         "!: --dump-state and --screenshot name the same file"},
        {"ShotStatesAndLogShareANewFile", play + "--shot-states %/new.txt --log %/./new.txt", "", 2,
         "%/new.txt: --log and --shot-states name the same file"},
        {"RecordIntoTheTargetOfADanglingLink", play + "--record ~ --log @.target", "", 2,
         "--record and --log name the same file"},
        {"DanglingLinkLogOnARefusedRun", "--headless --scene Nowhere --log ~", "", 2,
         "unknown scene: Nowhere"},
        {"LogToAPipe", play + "--log |", "", 2, "|: is a named pipe, not a regular file"},
        {"InputFromAPipe", play + "--input |", "", 2, "|: is a named pipe, not a regular file"},
        {"BoardFromAPipe", play + "--board |", "", 2, "|: is a named pipe, not a regular file"},
        {"DumpToADevice", play + "--dump-state /dev/null", "", 2,
         "/dev/null: is a device, not a regular file"},
    };
    // The process id keeps test processes running side by side apart; clearing the folder first
    // removes leftovers of an earlier run with the same id.
    fs::path folder = fs::path(::testing::TempDir()) / ("irorov_bad_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const BadInput& c : cases) {
        std::string name = c.name;
        CaseFiles f{(folder / (name + ".txt")).string(),       folder.string(),
                    (folder / "." / (name + ".txt")).string(), (folder / (name + ".link")).string(),
                    (folder / (name + ".dangling")).string(),  (folder / (name + ".pipe")).string()};
        {
            // The inner block closes the stream, so the bytes are on disk before the file is
            // resized or read by the program.
            std::ofstream out(f.file, std::ios::binary);
            out << c.content;
        }
        // 64 * 1048576 + 1 = 67108865 bytes, one past the limit.
        if (name == "HugeInput") fs::resize_file(f.file, (64u << 20) + 1);
        fs::create_symlink(f.file, f.link);
        // Deliberately not created: its absence after a refused run is checked below.
        std::string target = f.file + ".target";
        fs::create_symlink(target, f.dangling);
        ASSERT_EQ(::mkfifo(f.pipe.c_str(), 0600), 0);
        // A refused run is also given every output it does not name, each already holding bytes.
        std::string kept;
        if (c.code == 2)
            for (auto& [option, keptName] : kKeptOutputs) {
                // An output the case names itself is skipped, so no option is given twice:
                // DumpToAFolder gets the other four. The added space makes the whole option name
                // match.
                if (c.args.find(std::string(option) + " ") != std::string::npos) continue;
                // Written afresh for each case, so damage done by one run does not show up as a
                // failure of the next. The temporary stream closes at the end of the statement.
                std::ofstream(folder / keptName, std::ios::binary) << kKept;
                // --screenshot takes a time before its file name, hence the extra 0.5.
                kept += std::string(" ") + option + (std::string(option) == "--screenshot" ? " 0.5 " : " ") +
                        (folder / keptName).string();
            }
        std::string errFile = (folder / "stderr.txt").string();
        // Bounded: a run that waits on a pipe fails the case instead of hanging the suite.
        std::string cmd = c.shell + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" +
                          (folder / "data").string() + " timeout 60 " + IROROV_BINARY + " " +
                          fill(c.args, f) + kept + " >/dev/null 2>" + errFile;
        int rc = std::system(("(" + cmd + ")").c_str());
        // Under the size limit this file too stops at 512 bytes, so the expected message has to
        // come early in it.
        std::string err = readFile(errFile);
        EXPECT_TRUE(WIFEXITED(rc)) << c.name;
        // timeout ends a stuck run with 124, which matches neither 1 nor 2, so a hang shows up
        // here.
        EXPECT_EQ(WEXITSTATUS(rc), c.code) << c.name << "\n" << err;
        EXPECT_NE(err.find(fill(c.message, f)), std::string::npos) << c.name << "\n" << err;
        // Cases with empty content are skipped; for HugeInput the comparison would fail, as its
        // file was grown after being written.
        if (c.content.size()) {
            EXPECT_EQ(readFile(f.file), c.content) << c.name << ": the file was touched";
        }
        for (auto& [option, keptName] : kKeptOutputs)
            if (kept.find(keptName) != std::string::npos) {
                EXPECT_EQ(readFile((folder / keptName).string()), kKept)
                    << c.name << ": " << option << " was touched";
            }
        if (c.code == 2) {
            // is_symlink looks at the link itself, so this catches a link replaced by a regular
            // file, while the next check catches a write that went through it.
            EXPECT_TRUE(fs::is_symlink(f.dangling)) << c.name << ": the dangling link is gone";
            EXPECT_FALSE(fs::exists(target)) << c.name << ": a refused run made " << target;
        }
    }
    EXPECT_FALSE(fs::exists("/proc/irorov_state.json"));
    fs::remove_all(folder);
}

// An output that is a link is written through to its target, even a dangling one; the link stays.
TEST(Program, OutputsAreWrittenThroughLinks) {
    fs::path folder = fs::path(::testing::TempDir()) / ("irorov_links_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Neither target exists yet, so both links start out dangling and the program has to create
    // the files behind them.
    fs::create_symlink(folder / "log.txt", folder / "log.link");
    fs::create_symlink(folder / "state.json", folder / "state.link");
    std::string cmd =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + (folder / "data").string() + " " +
        IROROV_BINARY + " --headless --scene Play_screen --seconds 1 --log " +
        (folder / "log.link").string() + " --dump-state " + (folder / "state.link").string() + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    // An output put in place by renaming a new file over the given path would turn the link into a
    // regular file and fail here.
    for (const char* link : {"log.link", "state.link"}) EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    // Read by the target's own path, not through the link, which proves where the bytes landed.
    EXPECT_NE(readFile((folder / "state.json").string()).find("\"scene\": \"Play_screen\""),
              std::string::npos);
    EXPECT_FALSE(readFile((folder / "log.txt").string()).empty());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace irorov
