// SPDX-License-Identifier: MIT
// The sound length reader on any bytes: no crash, and a length that is either a refusal or a
// finite number of seconds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    double seconds = irorov::mp3DurationOfBytes(std::vector<uint8_t>(data, data + size), &error);
    if (seconds < 0 ? error.empty() : !std::isfinite(seconds)) std::abort();
    return 0;
}
