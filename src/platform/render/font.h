// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace irorov {

// The face the layout is made for.
constexpr const char* kHouseFace = "DejaVu Sans";

struct FontChoice {
    std::string file;    // empty: no font at all
    std::string family;  // kHouseFace, or the nearest face the system offered
};

// The face the painter draws text in: DejaVu Sans as fontconfig finds it (or the nearest face it
// offers), else DejaVu at its usual fixed paths. IROROV_FONT_DIR, when set, stands in for the
// system's fonts: only that folder is searched. Looked up once per process.
const FontChoice& findFont();
// Where the fixed paths were looked for, for the message when nothing is found.
std::vector<std::string> fixedFontPaths();

}  // namespace irorov
