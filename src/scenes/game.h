// SPDX-License-Identifier: MIT
#pragma once
// The game as the program starts it: its scenes, and what the command line asks of a match.
#include <functional>
#include <string>

#include "platform/core/engine.h"

namespace irorov {

class UImanager;

struct GameSetup {
    std::string mode;       // count, score, robot, tournament, tournament-robot; empty: as the menus set it
    std::string boardFile;  // --board
    std::string dumpStateFile;  // --dump-state
    bool mute = false;
    // Runs whenever the home screen opens; a run that plays on by itself picks the next mode here.
    std::function<void(UImanager&)> homeOpened = nullptr;
    bool robotsBoth = false;          // --robots both
    std::string shotStatesFile = "";  // --shot-states
};

// Registers every scene. Returns false with a message (file and line) for a bad board file.
bool setupGame(Engine& engine, const GameSetup& setup, std::string& error);
// The scene the program starts in when none is asked for.
std::string startScene(Engine& engine);
// The state at exit as JSON: the scene, the exit dialogue, the stored "HasPlayed", the scenes
// loaded so far and, when a match is loaded, the match.
std::string gameStateJson(Engine& engine);
// Once the run is accepted: creates the match's outputs (--shot-states).
bool openGameOutputs(Engine& engine, const GameSetup& setup, std::string& error);
// At exit: writes the dump-state file when asked. False with "FILE: reason" when it cannot.
bool finishGame(Engine& engine, const GameSetup& setup, std::string& error);

}  // namespace irorov
