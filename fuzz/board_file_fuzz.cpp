// SPDX-License-Identifier: MIT
// The board file's parser on any bytes: no crash, and a board it accepts holds only pieces on the
// playing surface and counts of at most nine.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scenes/board_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    irorov::BoardFile board;
    std::string error;
    bool ok = board.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!ok && (error.rfind("fuzz:", 0) != 0 || !board.items.empty())) std::abort();
    for (const irorov::BoardItem& it : board.items) {
        if (!std::isfinite(it.x) || !std::isfinite(it.z) || std::fabs(it.x) > 4.8f || std::fabs(it.z) > 4.8f)
            std::abort();
        if (it.count < 0 || it.count > 9) std::abort();
    }
    return 0;
}
