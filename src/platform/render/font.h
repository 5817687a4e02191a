#pragma once
#include <string>
#include <vector>

namespace irorov {

// The file of the face the painter draws text in: DejaVu Sans as fontconfig finds it (or the
// nearest face it offers), else DejaVu at its usual fixed paths; empty when there is none.
// IROROV_FONT_DIR, when set, stands in for the system's fonts: only that folder is searched.
// Looked up once per process.
const std::string& findFont();
// Where the fixed paths were looked for, for the message when nothing is found.
std::vector<std::string> fixedFontPaths();

}  // namespace irorov
