#pragma once
// The game as the program starts it: its scenes, and what the command line asks of a match.
#include <string>

#include "platform/core/engine.h"

namespace irorov {

struct GameSetup {
    std::string mode;           // count, score, robot; empty: as the menus set it
    std::string boardFile;      // --board
    std::string dumpStateFile;  // --dump-state
    bool mute = false;
};

// Registers every scene. Returns false with a message (file and line) for a bad board file.
bool setupGame(Engine& engine, const GameSetup& setup, std::string& error);
// The scene the program starts in when none is asked for.
std::string startScene(Engine& engine);
// At exit: writes the dump-state file when asked.
void finishGame(Engine& engine, const GameSetup& setup);

}  // namespace irorov
