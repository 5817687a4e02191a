// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/adsdk/ad_server.h"
#include "robot/robot_level.h"

namespace irorov {

struct Options {
    bool help = false;
    bool version = false;
    bool verbose = false;  // the debug log on standard error
    bool headless = false;
    double seconds = -1;  // stop after this much game time; < 0: run until closed
    std::string scene;
    std::string mode;         // count, score, robot, tournament, tournament-robot
    bool robotsBoth = false;  // --robots both: the robot plays both sides
    // --robot-level: player 1's and player 2's.
    std::optional<std::pair<RobotLevel, RobotLevel>> robotLevels;
    std::string inputFile;
    std::string recordFile;
    std::string boardFile;
    std::string logFile;
    std::string dumpStateFile;
    std::string shotStatesFile;
    double screenshotTime = -1;
    std::string screenshotFile;
    uint64_t seed = 1;
    bool mute = false;
    bool colourBlind = false;  // --look colour-blind
    bool fullscreen = false;
    AdServerSettings ads;
    // --online host [CODE] | join CODE, --server URL: a match against another device.
    std::string online;  // host, join or empty
    std::string onlineCode;
    std::string server;
    double speed = 1;  // game seconds per wall second of a headless online run
    // --input-turns: the script's times count only the time this device's striker waits for
    // its shot, so that a scripted match plays the same however long the other device takes.
    bool inputTurns = false;
};

// Parses argv. On a bad argument returns nullopt and sets `error` to a message naming it.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();
const char* version();

}  // namespace irorov
