// SPDX-License-Identifier: MIT
// The input script's parser on any bytes: no crash, and a script it accepts has its events in time
// order, at times and points within the stated limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    irorov::InputScript script;
    std::string error;
    bool ok = script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!ok && (error.rfind("fuzz:", 0) != 0 || !script.events().empty())) std::abort();
    double last = 0;
    for (const irorov::ScriptEvent& e : script.events()) {
        if (!(e.time >= last && e.time <= irorov::kMaxScriptTime)) std::abort();
        if (!std::isfinite(e.a) || !std::isfinite(e.b)) std::abort();
        last = e.time;
    }
    for (double dt : script.frameTimes())
        if (!(dt > 0 && dt <= 1)) std::abort();
    return 0;
}
