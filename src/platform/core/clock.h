// SPDX-License-Identifier: MIT
#pragma once
#include <chrono>

namespace irorov {
// Wall-clock seconds from an arbitrary start; for the desktop frame time only.
inline double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace irorov
