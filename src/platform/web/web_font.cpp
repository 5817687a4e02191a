// SPDX-License-Identifier: MIT
// The page has no fontconfig: it packs DejaVu Sans itself, at the path the desktop knows it by.
#include <filesystem>

#include "platform/render/font.h"

namespace irorov {

std::vector<std::string> fixedFontPaths() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

const FontChoice& findFont() {
    static const FontChoice found = [] {
        std::error_code ec;
        for (const std::string& p : fixedFontPaths())
            if (std::filesystem::is_regular_file(p, ec)) return FontChoice{p, kHouseFace};
        return FontChoice{};
    }();
    return found;
}

}  // namespace irorov
