// SPDX-License-Identifier: MIT
// --ads as the real program reads it: which network's banner the home screen gets, told from the log.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace irorov {
namespace {

// Runs the built binary through a shell and returns the text of its log. The arguments go in
// unquoted, so one string can carry several --ads options.
std::string logOf(const std::string& args) {
    // The process id keeps test processes running side by side apart; cases within one process
    // reuse the name, so the file is removed after each read.
    std::string log = ::testing::TempDir() + "irorov_ads_" + std::to_string(::getpid()) + ".log";
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(IROROV_BINARY) +
                      " --headless --scene home_screen --seconds 3 --log " + log + " " + args +
                      " 2>/dev/null";
    // The result is a wait status, not an exit code, hence the macros. A failed run doesn't stop
    // here: a log that was never written reads as an empty string.
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    std::remove(log.c_str());
    return ss.str();
}

TEST(AdsOption, TellsTheNetworksHowToAnswer) {
    struct Case {
        const char* args;
        // Guards the absent check, which an empty log would pass. Rows where no banner answers use
        // a set-up line instead.
        const char* present;
        const char* absent;
    } cases[] = {
        {"", "HandleOnAdLoadedBanner", "fb Banner loaded."},
        {"--ads google=fail --ads fb=fill", "fb Banner loaded.", "HandleOnAdLoadedBanner"},
        {"--ads first=fb", "fb Banner loaded.", "HandleOnAdLoadedBanner"},
        {"--ads first=none --ads google=fail", "HandleOnAdFailedToLoadBanner", "fb Banner loaded."},
        {"--ads google=slow", "pos y = 325", "HandleOnAdLoadedBanner"},  // not within 3 s
        {"--ads off", "pos y = 325", "HandleOnAdLoadedInterstial.................."},
    };
    for (const Case& c : cases) {
        std::string log = logOf(c.args);
        EXPECT_NE(log.find(c.present), std::string::npos) << c.args << "\n" << log;
        EXPECT_EQ(log.find(c.absent), std::string::npos) << c.args << "\n" << log;
    }
}

}  // namespace
}  // namespace irorov
