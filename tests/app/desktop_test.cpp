// SPDX-License-Identifier: MIT
// The program as a desktop user and a packager meet it: a quiet terminal, --version, options
// that refuse another option as their value, and an installed tree that finds its assets.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "support/files.h"

namespace irorov {
namespace {

namespace fs = std::filesystem;

std::string tmp(const std::string& name) {
    return ::testing::TempDir() + "irorov_desktop_" + std::to_string(::getpid()) + "_" + name;
}

using testing::readFile;

struct Outcome {
    int code;
    std::string out, err;
};

// Runs `program args` with the dummy video driver and a state folder of its own.
Outcome run(const std::string& args, const std::string& audio = "dummy",
            const std::string& program = IROROV_BINARY) {
    std::string out = tmp("stdout.txt"), err = tmp("stderr.txt");
    std::string cmd = "XDG_STATE_HOME=" + tmp("state") + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=" + audio +
                      " " + program + " " + args + " >" + out + " 2>" + err;
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(out), readFile(err)};
}

TEST(CommandLine, AnOptionIsNoValueOfTheOneBefore) {
    std::string err;
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--screenshot", "1", "--headless"},
         "--screenshot needs a file name after the time, not the option --headless"},
        {{"--screenshot", "--headless", "a.png"},
         "--screenshot needs a time and a file name, not the option --headless"},
        {{"--log", "--verbose"}, "--log needs a file name, not the option --verbose"},
        {{"--scene", "--mode", "score"}, "--scene needs a scene name, not the option --mode"},
        {{"--seconds", "-h"}, "--seconds needs a number of seconds, not the option -h"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(parseCommandLine(b.args, err)) << b.message;
        EXPECT_EQ(err, b.message);
    }
    // "-" alone is standard output, not an option.
    auto o = parseCommandLine({"--log", "-", "--verbose", "--version"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->logFile, "-");
    EXPECT_TRUE(o->verbose);
    EXPECT_TRUE(o->version);
}

// GNU conventions: --opt=value as well as --opt value, and "--" ends the options.
TEST(CommandLine, ValuesAfterAnEqualsSign) {
    std::string err;
    auto o = parseCommandLine({"--seconds=2.5", "--log=--odd name", "--screenshot=1", "a.png",
                               "--ads=google=fail", "--robot-level=hard", "--mute", "--"},
                              err);
    ASSERT_TRUE(o) << err;
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->logFile, "--odd name");  // after '=' a value may look like an option
    EXPECT_DOUBLE_EQ(o->screenshotTime, 1);
    EXPECT_EQ(o->screenshotFile, "a.png");
    EXPECT_EQ(o->ads.google, AdAnswer::Fail);
    EXPECT_EQ(o->robotLevels->first, RobotLevel::Hard);
    EXPECT_TRUE(o->mute);
    struct Bad {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--help="}, "--help takes no value"},
        {{"--seconds="}, "--seconds: not a number of seconds: ''"},
        {{"--log="}, "--log: empty file name"},
        {{"--frob=1"}, "unknown option: --frob"},
        {{"--", "--headless"}, "unexpected argument: --headless"},
        {{"--headless", "stray"}, "unexpected argument: stray"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(parseCommandLine(b.args, err)) << b.message;
        EXPECT_EQ(err, b.message);
    }
}

TEST(Program, VersionAndRefusedValues) {
    Outcome r = run("--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, std::string("irorov ") + version() + "\n");
    EXPECT_EQ(r.err, "");
    fs::remove("--headless");
    r = run("--screenshot 1 --headless --seconds 1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--screenshot needs a file name after the time, not the option --headless"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists("--headless"));
    r = run("--seconds=1 --headless");
    EXPECT_EQ(r.code, 0) << r.err;
    r = run("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("Report bugs to: http"), std::string::npos) << r.out;
}

// A normal start and end says nothing; the window's log goes to the state folder, and to the
// terminal only when asked for.
TEST(Program, QuietByDefaultWithTheLogInTheStateFolder) {
    std::string stateLog = tmp("state") + "/irorov/irorov.log";
    fs::remove(stateLog);
    Outcome r = run("--seconds 4.5");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(readFile(stateLog).find("Load google ad"), std::string::npos) << readFile(stateLog);
    r = run("--headless --scene Play_screen --seconds 3");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out + r.err, "");
    r = run("--headless --seconds 4.5 --verbose");
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Load google ad"), std::string::npos) << r.err;
    r = run("--headless --seconds 4.5 --log -");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Load google ad"), std::string::npos) << r.out;
}

// Without a sound card the window plays on, silent, and says so in one line, also when the
// whole log goes to the terminal or into a file.
TEST(Program, NoAudioDeviceIsOneLine) {
    const std::string notice = "no audio device: the game runs silent";
    std::string log = tmp("silent.log");
    for (const std::string& extra : std::vector<std::string>{"", " --verbose", " --log " + log}) {
        Outcome r = run("--scene Play_screen --seconds 1" + extra, "no_such_driver");
        EXPECT_EQ(r.code, 0) << extra;
        EXPECT_EQ(r.out, "") << extra;
        if (extra.empty()) {
            EXPECT_EQ(r.err, notice + "\n");
        }
        size_t first = r.err.find(notice);
        EXPECT_NE(first, std::string::npos) << extra << ": " << r.err;
        EXPECT_EQ(r.err.find(notice, first + 1), std::string::npos) << extra << " shows it twice: " << r.err;
    }
    EXPECT_NE(readFile(log).find(notice), std::string::npos);
    fs::remove(log);
}

// `cmake --install` into a fresh prefix: the launcher, the metainfo and the icons are there, and
// the installed program plays from its own share/irorov, not from the source tree.
TEST(Install, TheInstalledProgramFindsItsAssets) {
    std::string prefix = tmp("prefix");
    fs::remove_all(prefix);
    std::string cmd = "cmake --install " + std::string(IROROV_BUILD_DIR) + " --prefix " + prefix + " >" +
                      tmp("install.txt") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(tmp("install.txt"));
    for (const char* f :
         {"bin/irorov", "share/applications/" IROROV_APP_ID ".desktop",
          "share/metainfo/" IROROV_APP_ID ".metainfo.xml",
          "share/icons/hicolor/16x16/apps/" IROROV_APP_ID ".png",
          "share/icons/hicolor/256x256/apps/" IROROV_APP_ID ".png", "share/irorov/Audio/sfx_your_turn_1.mp3",
          "share/doc/irorov/README.md", "share/doc/irorov/LICENSE", "share/man/man6/irorov.6"})
        EXPECT_TRUE(fs::exists(prefix + "/" + f)) << f;
    std::string program = prefix + "/bin/irorov";
    std::string args = "--headless --scene Play_screen --seconds 2 --log -";
    Outcome r = run(args, "dummy", program);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("cannot load"), std::string::npos) << r.out;
    // Take a sound away from the installed tree only: the program must miss it.
    fs::remove(prefix + "/share/irorov/Audio/sfx_your_turn_1.mp3");
    r = run(args, "dummy", program);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("cannot load sound Audio/sfx_your_turn_1.mp3"), std::string::npos) << r.out;
    // The packagers' checkers, where they are installed.
    std::string desktop = prefix + "/share/applications/" IROROV_APP_ID ".desktop";
    if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
        EXPECT_EQ(std::system(("desktop-file-validate " + desktop).c_str()), 0);
    }
    std::string metainfo = prefix + "/share/metainfo/" IROROV_APP_ID ".metainfo.xml";
    if (std::system("command -v appstreamcli >/dev/null") == 0) {
        EXPECT_EQ(std::system(("appstreamcli validate --no-net " + metainfo + " >/dev/null").c_str()), 0);
    }
    fs::remove_all(prefix);
}

}  // namespace
}  // namespace irorov
