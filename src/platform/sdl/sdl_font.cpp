#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/font.h"

namespace irorov {
namespace {

std::string fontRoot() {
    const char* dir = std::getenv("IROROV_FONT_DIR");
    return dir && *dir ? dir : "";
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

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

// Fontconfig's best scalable match for DejaVu Sans; its cache may name a file that is gone.
std::string askFontconfig(const std::string& root) {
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
    std::string found;
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book:scalable=true"));
    if (pattern && FcConfigSubstitute(config, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
                isFile(reinterpret_cast<const char*>(file)))
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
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

const std::string& findFont() {
    static const std::string found = [] {
        std::string f = askFontconfig(fontRoot());
        if (f.empty())
            for (const std::string& p : fixedFontPaths())
                if (isFile(p)) {
                    f = p;
                    break;
                }
        return f;
    }();
    return found;
}

}  // namespace irorov
