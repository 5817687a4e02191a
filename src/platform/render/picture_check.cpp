// SPDX-License-Identifier: MIT
#include "platform/render/picture_check.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace irorov {

// Refuses a picture by the first 24 bytes of its file, so that one claiming too large a size can
// be turned away before it is decoded. The file variant reads those bytes and passes on the count
// it really got, so a shorter file fails the length test before its signature is compared. A
// refusal puts its reason in `error`; success leaves `error` as it was.
bool checkPictureSize(const std::string& file, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char h[24];
    return checkPictureHeader(h, std::fread(h, 1, sizeof h, in.get()), error);
}

bool checkPictureHeader(const unsigned char* h, size_t size, std::string& error) {
    // The signature, then the IHDR chunk: length, type, width, height (big-endian).
    if (size < 24) {
        error = "empty or cut short";
        return false;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) {
        error = "not a PNG picture";
        return false;
    }
    auto be32 = [](const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    uint32_t w = be32(h + 16), hgt = be32(h + 20);
    // Both limits are needed: 8192 x 2048 is exactly 16777216 pixels and passes, while 8192 x 8192
    // has allowed sides but too many pixels.
    if (w == 0 || hgt == 0 || w > kMaxPictureSide || hgt > kMaxPictureSide ||
        (long long)w * hgt > kMaxPicturePixels) {
        error = "claims " + std::to_string(w) + " x " + std::to_string(hgt) +
                " pixels, more than a picture may have";
        return false;
    }
    return true;
}

}  // namespace irorov
