// SPDX-License-Identifier: MIT
#include "app/runner.h"

// Passes on the words after the program's name; runProgram's result becomes the exit status.
int main(int argc, char** argv) {
    return irorov::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
