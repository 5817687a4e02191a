// SPDX-License-Identifier: MIT
// The picture check on any header bytes: no crash and no read past what it was given.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that AddressSanitizer sees any read past them.
    std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    if (!irorov::checkPictureHeader(bytes.data(), bytes.size(), error) && error.empty()) std::abort();
    return 0;
}
