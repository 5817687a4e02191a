// SPDX-License-Identifier: MIT
#pragma once
// Files the tests read whole: outputs of the program and the fixtures under tests/data/.
#include <string>

namespace irorov::testing {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// A file of tests/data/, by name.
std::string dataFile(const std::string& name);

}  // namespace irorov::testing
