// SPDX-License-Identifier: MIT
#pragma once
// Reads the game's small text inputs (scripts, board set-ups) with limits, so that an endless or
// huge file (/dev/zero, a gigabyte of junk) is refused instead of read whole into memory.
#include <cstddef>
#include <string>

namespace irorov {

constexpr size_t kMaxTextFileBytes = 64u << 20;  // far above any recording of a long session
constexpr size_t kMaxTextLineBytes = 4096;

// Reads `file` into `text`. On failure returns false with "FILE: problem" or "FILE:LINE: problem";
// `what` names the kind of file in the message ("input file", "board file").
bool readTextFile(const std::string& file, const char* what, std::string& text, std::string& error);

}  // namespace irorov
