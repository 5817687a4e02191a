// SPDX-License-Identifier: MIT
// Whole journeys of the real program through the screens, scripted with clicks and keys, read
// back from the state report: the scenes loaded in order, the dialogue, the stored HasPlayed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/files.h"

namespace irorov {
namespace {

std::string tmp(const std::string& name) {
    return ::testing::TempDir() + "irorov_journey_" + std::to_string(::getpid()) + "_" + name;
}

using testing::readFile;

struct Outcome {
    int code;
    std::string state, log;
};

// A fresh store for each run: the first score game is the first ever.
Outcome journey(const std::string& input) {
    std::string data = tmp("data");
    std::string cmd = "rm -rf " + data + " && XDG_DATA_HOME=" + data +
                      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + IROROV_BINARY +
                      " --headless --ads off --seconds 40 --input " + std::string(IROROV_SOURCE_DIR) +
                      "/tests/data/" + input + " --dump-state " + tmp("state.json") + " --log " +
                      tmp("run.log") + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(tmp("state.json")), readFile(tmp("run.log"))};
}

TEST(Journey, ClicksAndTheBackKeyReachEveryScreenAndQuitFromHome) {
    Outcome r = journey("journey_input.txt");
    ASSERT_EQ(r.code, 0);
    const char* scenes =
        "\"scenes\": [\"startup\", \"home_screen\", "
        "\"setting_screen\", \"modification_screen\", \"setting_screen\", \"modification_screen\", "
        "\"setting_screen\", \"home_screen\", "  // settings -> customisation -> back -> back
        "\"info_screen\", \"home_screen\", "     // the rules from the home menu
        "\"info_screen\", \"Play_screen\", "     // the first score game, through the rules
        "\"home_screen\", \"Play_screen\", \"home_screen\", \"Play_screen\", \"home_screen\", "
        "\"Play_screen\", \"home_screen\", "     // robot, two players, score: left each time
        "\"setting_screen\", \"home_screen\"]";  // the back key on the settings
    EXPECT_NE(r.state.find(scenes), std::string::npos) << r.state;
    EXPECT_NE(r.state.find("\"scene\": \"home_screen\""), std::string::npos);
    EXPECT_NE(r.state.find("\"dialogueOpen\": true"), std::string::npos);  // open while it closes
    EXPECT_NE(r.state.find("\"HasPlayed\": 1"), std::string::npos);
}

TEST(Journey, TheKeyboardAloneReachesTheScreensAndQuits) {
    Outcome r = journey("journey_keys.txt");
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.state.find("\"scenes\": [\"startup\", \"home_screen\", \"setting_screen\", "
                           "\"modification_screen\", \"setting_screen\", \"home_screen\"]"),
              std::string::npos)
        << r.state;
    EXPECT_NE(r.state.find("\"HasPlayed\": 0"), std::string::npos);
}

}  // namespace
}  // namespace irorov
