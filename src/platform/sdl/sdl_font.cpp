// SPDX-License-Identifier: MIT
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/font.h"

namespace irorov {
namespace {

// Finds one font file for the program and remembers it. Fontconfig is asked first, limited to the
// folder in IROROV_FONT_DIR when that is set and not empty; if it offers no usable file, a few
// fixed paths under the same folder, or under the system's font folder, are tried in order. When
// all fail, the result has an empty file name, which callers must check.
std::string fontRoot() {
    const char* dir = std::getenv("IROROV_FONT_DIR");
    return dir && *dir ? dir : "";
}

bool isFile(const std::string& path) {
    // With an error code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The folder name goes into an XML document, where a bare & or < would make the configuration fail
// to parse.
std::string xmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Fontconfig's scalable faces, nearest to DejaVu Sans first: the first whose file is there (its
// cache may name files that are gone).
FontChoice askFontconfig(const std::string& root) {
    FcConfig* config = nullptr;
    if (root.empty()) {
        config = FcInitLoadConfigAndFonts();
    } else if ((config = FcConfigCreate())) {
        // Only that folder, with its cache where the user's fontconfig keeps its own.
        std::string xml = "<fontconfig><dir>" + xmlText(root) +
                          "</dir><cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
        if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) ||
            !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            return {};
        }
    }
    if (!config) return {};
    FontChoice found;
    const std::string wanted = std::string(kHouseFace) + ":style=Book:scalable=true";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wanted.c_str()));
    // Fontconfig needs both substitutions, the configuration's rules and then the defaults, before
    // a pattern is sorted against.
    if (pattern && FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcFontSet* faces = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
            // Stops at the first face that passes, since filling in found.file ends the loop.
            for (int i = 0; i < faces->nfont && found.file.empty(); ++i) {
                FcChar8 *file = nullptr, *family = nullptr;
                FcBool scalable = FcFalse;
                if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
                    FcPatternGetBool(faces->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch &&
                    scalable && isFile(reinterpret_cast<const char*>(file))) {
                    // Copied into strings at once, because the pointers belong to the font's
                    // pattern and are not kept valid after the set and configuration are destroyed
                    // below.
                    found.file = reinterpret_cast<const char*>(file);
                    if (FcPatternGetString(faces->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                        found.family = reinterpret_cast<const char*>(family);
                }
            }
            FcFontSetDestroy(faces);
        }
    }
    if (pattern) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

}  // namespace

std::vector<std::string> fixedFontPaths() {
    std::string root = fontRoot();
    if (root.empty()) root = "/usr/share/fonts";
    return {root + "/truetype/dejavu/DejaVuSans.ttf", root + "/TTF/DejaVuSans.ttf",
            root + "/dejavu/DejaVuSans.ttf"};
}

const FontChoice& findFont() {
    // The search runs on the first call only, so a later change to the environment or the
    // installed fonts has no effect until a restart.
    static const FontChoice found = [] {
        FontChoice f = askFontconfig(fontRoot());
        if (f.file.empty())
            for (const std::string& p : fixedFontPaths())
                if (isFile(p)) return FontChoice{p, kHouseFace};
        return f;
    }();
    return found;
}

}  // namespace irorov
