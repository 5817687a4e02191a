// Every bad input the program can be given, against the real binary: each is refused with a
// message that names the file (or option) and a non-zero exit, and nothing runs on with it.
#include <gtest/gtest.h>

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

struct BadInput {
    const char* name;
    std::string args;     // '@' is the case's own file, '%' a folder
    std::string content;  // written to '@' first (may hold NUL bytes)
    int code;
    std::string message;  // expected in standard error, with '@' and '%' filled in
};

std::string fill(std::string s, const std::string& file, const std::string& folder) {
    for (size_t at; (at = s.find('@')) != std::string::npos;) s.replace(at, 1, file);
    for (size_t at; (at = s.find('%')) != std::string::npos;) s.replace(at, 1, folder);
    return s;
}

TEST(Program, BadInputsAreRefusedNamingTheFile) {
    using namespace std::string_literals;
    const std::string play = "--headless --scene Play_screen --seconds 1 ";
    const BadInput cases[] = {
        {"DumpToMissingFolder", play + "--dump-state %/no/such/state.json", "", 2,
         "%/no/such/state.json: cannot write"},
        {"DumpToAFolder", play + "--dump-state %", "", 2, "%: is a folder, not a file"},
        {"DumpToUnwritableFolder", play + "--dump-state /proc/irorov_state.json", "", 2,
         "/proc/irorov_state.json: cannot write"},
        {"DumpToFullDisk", play + "--dump-state /dev/full", "", 1, "/dev/full: cannot write"},
        {"ShotStatesToFullDisk", "--headless --robots both --seconds 15 --shot-states /dev/full", "", 1,
         "/dev/full: cannot write"},
        {"ShotStatesToAFolder", "--headless --robots both --seconds 1 --shot-states %", "", 2,
         "%: is a folder, not a file"},
        {"RecordToFullDisk", play + "--record /dev/full", "", 1, "/dev/full: cannot write"},
        {"LogToFullDisk", play + "--seconds 3 --log /dev/full", "", 1, "/dev/full: cannot write the log"},
        {"ScreenshotToFullDisk", play + "--screenshot 0.5 /dev/full", "", 1,
         "no screenshot was saved to /dev/full"},
        {"ScreenshotWithoutName", play + "--screenshot 0.5 ''", "", 2, "--screenshot: empty file name"},
        {"ScreenshotToUnwritableFolder", "--headless --seconds 30 --screenshot 29 /proc/irorov_shot.png", "",
         2, "/proc/irorov_shot.png: cannot write"},
        {"InputIsAFolder", play + "--input %", "", 2, "%: is a folder, not a file"},
        {"BoardIsAFolder", play + "--board %", "", 2, "%: is a folder, not a file"},
        {"TrayCountOverflowsAnInt", play + "--board @", "tray White 3e9\n", 2, "@:1: bad count '3e9'"},
        {"SeedTooLarge", play + "--seed 18446744073709551616", "", 2, "--seed: larger than"},
        {"NulInsideAnInputToken", play + "--input @", "0.5 press -3.45\0junk 1\n"s, 2,
         "@:1: NUL byte in the line"},
        {"NulInsideABoardToken", play + "--board @", "White 0 0\nBlack -3.45\0junk 1\n"s, 2,
         "@:2: NUL byte in the line"},
        {"PointBeyondTheView", play + "--input @", "0.1 move 0 0\n0.5 press 3e38 1\n", 2,
         "@:2: point outside the view's reach"},
        {"ClickOutsideTheLayout", play + "--input @", "0.5 click 360 1e9\n", 2,
         "@:1: click outside the 720 x 1280"},
        {"TimeBeyondAnyRun", play + "--input @", "1e300 back\n", 2, "@:1: time 1e300 beyond"},
        {"EndlessInput", play + "--input /dev/zero", "", 2, "/dev/zero:1: line longer than 4096 bytes"},
        {"EndlessBoard", play + "--board /dev/zero", "", 2, "/dev/zero:1: line longer than 4096 bytes"},
        {"HugeInput", play + "--input @", "", 2, "@: input file larger than 64 MB"},  // made sparse below
        {"EmptySceneName", "--headless --scene ''", "", 2, "--scene: empty scene name"},
        {"RecordOverTheInput", play + "--input @ --record @", "0.5 back\n", 2,
         "@: --input and --record name the same file"},
        {"DumpOverTheBoard", play + "--board @ --dump-state @", "White 0 0\n", 2,
         "@: --board and --dump-state name the same file"},
    };
    fs::path folder = fs::path(::testing::TempDir()) / ("irorov_bad_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const BadInput& c : cases) {
        std::string file = (folder / (std::string(c.name) + ".txt")).string();
        {
            std::ofstream out(file, std::ios::binary);
            out << c.content;
        }
        if (std::string(c.name) == "HugeInput") fs::resize_file(file, (64u << 20) + 1);
        std::string errFile = (folder / "stderr.txt").string();
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + IROROV_BINARY + " " +
                          fill(c.args, file, folder.string()) + " >/dev/null 2>" + errFile;
        int rc = std::system(cmd.c_str());
        std::string err = readFile(errFile);
        EXPECT_TRUE(WIFEXITED(rc)) << c.name;
        EXPECT_EQ(WEXITSTATUS(rc), c.code) << c.name << "\n" << err;
        EXPECT_NE(err.find(fill(c.message, file, folder.string())), std::string::npos) << c.name << "\n"
                                                                                       << err;
        if (c.content.size()) {
            EXPECT_EQ(readFile(file), c.content) << c.name << ": the input was touched";
        }
    }
    EXPECT_FALSE(fs::exists("/proc/irorov_state.json"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace irorov
