// SPDX-License-Identifier: MIT
#include "support/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace irorov::testing {

// Reads whole files in binary mode, so bytes arrive unchanged, and runs shell commands by sending
// their output through a temporary file that is read back the same way.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string dataFile(const std::string& name) {
    return readFile(std::string(IROROV_SOURCE_DIR) + "/tests/data/" + name);
}

int shell(const std::string& command, std::string& output) {
    // The process id keeps test processes running side by side from sharing one capture file.
    std::string file = ::testing::TempDir() + "irorov_shell_" + std::to_string(::getpid()) + ".txt";
    int rc = std::system((command + " >" + file + " 2>&1").c_str());
    output = readFile(file);
    std::remove(file.c_str());
    // A shell that did not exit normally has no exit code and gives -1.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace irorov::testing
