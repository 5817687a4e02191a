// SPDX-License-Identifier: MIT
// The store file's reader on any bytes: no crash, and what it reads writes back to a file that
// reads the same.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/store/store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, int> values;
    if (!irorov::Store::parse(std::string(reinterpret_cast<const char*>(data), size), values)) {
        if (!values.empty()) std::abort();
        return 0;
    }
    std::string again = "irorov-store 1\n";
    for (auto& [k, v] : values) again += k + "\t" + std::to_string(v) + "\n";
    std::map<std::string, int> reread;
    if (!irorov::Store::parse(again, reread) || reread != values) std::abort();
    return 0;
}
