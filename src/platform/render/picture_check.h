// SPDX-License-Identifier: MIT
#pragma once
// A picture's size, read from its PNG header before anything is decoded: a small damaged file
// can claim a size whose pixels would not fit in memory.
#include <cstddef>
#include <string>

namespace irorov {

constexpr int kMaxPictureSide = 8192;                   // pixels
constexpr long long kMaxPicturePixels = 4096LL * 4096;  // 64 MB of pixels once decoded

// False with a reason for a file that is not a PNG, or one larger than the limits above.
bool checkPictureSize(const std::string& file, std::string& error);
// The same for a file's first `size` bytes (24 are enough).
bool checkPictureHeader(const unsigned char* data, size_t size, std::string& error);

}  // namespace irorov
