// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace irorov {

class Engine;

// One run of the program, a frame at a time, so that a host which owns the loop (a browser
// page) can drive it as well as the blocking loop of runProgram.
class Program {
  public:
    Program();
    ~Program();
    // Parses the arguments (without argv[0]) and sets everything up. Returns -1 when the run goes
    // on to its frames, else the exit code (help, version, a bad argument, no window).
    int start(const std::vector<std::string>& args);
    // Runs one frame; false once the run is over. With `mayBlock`, a hidden window sleeps here
    // until it shows again (a host loop that must return at once passes false).
    bool step(bool mayBlock = true);
    // Writes the outputs asked for and closes everything; returns the exit code.
    int finish();
    Engine& engine();

  private:
    struct Run;
    std::unique_ptr<Run> run_;
};

// Runs the program with its arguments (without argv[0]); returns the exit code.
int runProgram(const std::vector<std::string>& args);

}  // namespace irorov
