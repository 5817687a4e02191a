// SPDX-License-Identifier: MIT
#pragma once
// Numbers as the game's files and command line write them, read strictly: no spaces around
// them, no hexadecimal, no "inf" or "nan", no '+', and no text after them. strtod and strtoull
// take all of those (" -1" as a seed became 2^64-1).
#include <cstdint>
#include <string_view>

namespace irorov {

// Digits only, up to 2^64-1. `tooLarge` is set when the digits are fine but the value is not.
bool parseWholeNumber(std::string_view text, uint64_t& out, bool* tooLarge = nullptr);
// [-]digits[.digits][e[+-]digits] (".5" and "5." too); a finite double. `signed_` allows the '-'.
bool parseDecimal(std::string_view text, double& out, bool signed_ = true);

}  // namespace irorov
