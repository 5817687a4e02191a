// SPDX-License-Identifier: MIT
#pragma once
// Files the tests read whole: outputs of the program and the fixtures under tests/data/, and
// the output of shell commands.
#include <string>

namespace irorov::testing {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// A file of tests/data/, by name.
std::string dataFile(const std::string& name);
// Runs a shell command; its exit code, and its standard output and error together in `output`.
int shell(const std::string& command, std::string& output);

}  // namespace irorov::testing
