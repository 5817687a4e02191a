// SPDX-License-Identifier: MIT
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace irorov::testing {

namespace {

// Compares a test's output with a stored golden file, or rewrites that file when the environment
// asks for it. Updating returns before the comparison, so a difference cannot fail such a run. The
// line-by-line search runs only after the whole strings differ, to word the failure.
std::string goldenPath(const std::string& name) {
    return std::string(IROROV_SOURCE_DIR) + "/tests/data/golden/" + name;
}

bool updating() {
    const char* v = std::getenv("IROROV_UPDATE_GOLDEN");
    // Unset, empty and exactly "0" mean off; any other value, even "false", turns updating on.
    return v && *v && std::string(v) != "0";
}

// The first line where the two differ, for a failure message a reader can act on.
std::string firstDifference(const std::string& want, const std::string& got) {
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
        // The caller passes unequal strings, so reaching both ends together means getline hid the
        // difference: "a\n" and "a" both read as one line "a".
        if (!ha && !hb) return "they differ only in the final line break";
        if (!ha || !hb || la != lb) {
            return "line " + std::to_string(line) + ":\n  golden: " + (ha ? la : "<end>") +
                   "\n  actual: " + (hb ? lb : "<end>");
        }
    }
}

}  // namespace

void expectGolden(const std::string& name, const std::string& actual) {
    std::string path = goldenPath(name);
    if (updating()) {
        std::ofstream(path, std::ios::binary) << actual;
        std::printf("golden written: %s\n", path.c_str());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT_TRUE returns from this function only; the calling test carries on.
    ASSERT_TRUE(in) << path << " is missing; see tests/data/README.md to make it";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string want = ss.str();
    if (want != actual)
        ADD_FAILURE()
            << name << " differs from its golden file, " << firstDifference(want, actual)
            << "\nIf the change is meant, regenerate it (tests/data/README.md) and say why in the commit.";
}

std::string hashHex(const void* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    // Sixteen zero-padded hex digits and the terminating null.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace irorov::testing
