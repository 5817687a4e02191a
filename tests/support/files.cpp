// SPDX-License-Identifier: MIT
#include "support/files.h"

#include <fstream>
#include <sstream>

namespace irorov::testing {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string dataFile(const std::string& name) {
    return readFile(std::string(IROROV_SOURCE_DIR) + "/tests/data/" + name);
}

}  // namespace irorov::testing
