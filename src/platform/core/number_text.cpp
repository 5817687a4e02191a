// SPDX-License-Identifier: MIT
#include "platform/core/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace irorov {
namespace {
// Checks the characters of a text one by one and accepts it only if the whole of it is a number.
// Both parsers write `out` only on success, so a caller's default survives bad input.
bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
}  // namespace

bool parseWholeNumber(std::string_view text, uint64_t& out, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    if (text.empty()) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (!digit(c)) return false;
        uint64_t d = uint64_t(c - '0');
        // Tests for overflow before it happens: 1844674407370955161 followed by 5 is exactly
        // 2^64-1 and passes, followed by 6 it fails.
        if (n > (UINT64_MAX - d) / 10) {
            if (tooLarge) *tooLarge = true;
            return false;
        }
        n = n * 10 + d;
    }
    out = n;
    return true;
}

bool parseDecimal(std::string_view text, double& out, bool signed_) {
    size_t i = 0;
    auto digits = [&]() {
        size_t from = i;
        while (i < text.size() && digit(text[i])) ++i;
        return i - from;
    };
    if (signed_ && i < text.size() && text[i] == '-') ++i;
    size_t whole = digits(), fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One digit on either side of the point is enough; "." and "-" have none.
    if (whole + fraction == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    // Copied because strtod needs a terminating zero, which a string_view may lack. "1e999"
    // becomes infinite and is refused below.
    double v = std::strtod(std::string(text).c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace irorov
