#pragma once
#include <string>
#include <vector>

namespace irorov {
// Runs the program with its arguments (without argv[0]); returns the exit code.
int runProgram(const std::vector<std::string>& args);
}  // namespace irorov
