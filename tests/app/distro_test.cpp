// SPDX-License-Identifier: MIT
// What a distribution ships beside the program and how a packager builds it: the man page that
// names the options --help names, the store metadata with the project's version, a clear refusal
// when no font is there, and the switches for the application id and the house ads.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "platform/render/font.h"
#include "support/files.h"

namespace irorov {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::shell;

std::string tmp(const std::string& name) {
    return ::testing::TempDir() + "irorov_distro_" + std::to_string(::getpid()) + "_" + name;
}

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

const std::string kSource = IROROV_SOURCE_DIR;
const std::string kBuild = IROROV_BUILD_DIR;

std::set<std::string> optionsOfTheHelp() {
    std::set<std::string> names;
    std::istringstream lines(usage());
    const std::regex option("^  (?:(-h), )?(--[a-z-]+)");
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, m, option))
            for (int i : {1, 2})
                if (m[i].matched) names.insert(m[i]);
    return names;
}

// The options the man page's OPTIONS section gives a paragraph to (the line after each .TP).
std::set<std::string> optionsOfTheManPage(const std::string& page) {
    std::set<std::string> names;
    std::istringstream lines(page);
    bool inOptions = false, tag = false;
    const std::regex option(R"((?:^|[\s"])\\-(h\b|\\-[a-z\\-]+))");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH", 0) == 0) inOptions = line == ".SH OPTIONS";
        if (!inOptions) continue;
        if (tag)
            for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
                names.insert(std::regex_replace("-" + (*it)[1].str(), std::regex(R"(\\-)"), "-"));
        tag = line == ".TP";
    }
    return names;
}

TEST(ManPage, NamesTheOptionsOfTheHelp) {
    std::string page = readFile(kSource + "/irorov.6");
    ASSERT_FALSE(page.empty());
    std::set<std::string> help = optionsOfTheHelp(), man = optionsOfTheManPage(page);
    EXPECT_GE(help.size(), 20u);
    for (const std::string& o : help)
        if (!man.count(o)) ADD_FAILURE() << o << " is in --help but has no paragraph in irorov.6";
    for (const std::string& o : man)
        if (!help.count(o)) ADD_FAILURE() << o << " is in irorov.6 but not in --help";
    std::string out;  // it formats without a warning
    if (have("groff")) {
        EXPECT_EQ(shell("groff -man -Tutf8 -ww -z " + kSource + "/irorov.6", out), 0) << out;
    }
}

// The metainfo and the launcher as the build makes them: the release is the project's version,
// and the packagers' validators pass, pedantic, offline.
TEST(StoreMetadata, ValidWithTheProjectsVersion) {
    std::string metainfo = kBuild + "/data/" IROROV_APP_ID ".metainfo.xml";
    std::string desktop = kBuild + "/data/" IROROV_APP_ID ".desktop";
    std::string m = readFile(metainfo);
    ASSERT_FALSE(m.empty()) << metainfo;
    std::smatch release;
    ASSERT_TRUE(std::regex_search(m, release, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(release[1], version()) << "the newest <release> in data/irorov.metainfo.xml.in";
    for (const char* part :
         {"<project_license>MIT</project_license>", "<metadata_license>MIT</metadata_license>",
          "<developer_name>", "<url type=\"bugtracker\">", "<id>" IROROV_APP_ID "</id>", "/match.png</image>",
          "id=\"money-advertising\">mild<"})
        EXPECT_NE(m.find(part), std::string::npos) << part;
    std::string out;
    if (have("appstreamcli")) {
        EXPECT_EQ(shell("appstreamcli validate --pedantic --no-net " + metainfo, out), 0) << out;
    }
    if (have("desktop-file-validate")) {
        EXPECT_EQ(shell("desktop-file-validate " + desktop, out), 0) << out;
    }
}

// A window (or a picture) with no font to write in is refused with a message and exit code 3;
// a headless run draws no words and plays on; another face than DejaVu Sans is one line.
// IROROV_FONT_DIR stands in for the system's fonts.
TEST(Fonts, NoFontIsAClearMessage) {
    const FontChoice& system = findFont();
    if (system.family != kHouseFace) GTEST_SKIP() << "DejaVu Sans is not on this machine";
    fs::path mono = fs::path(system.file).parent_path() / "DejaVuSansMono.ttf";
    std::string empty = tmp("no_fonts"), house = tmp("house_font"), other = tmp("other_font");
    for (const std::string& d : {empty, house, other}) {
        fs::remove_all(d);
        fs::create_directories(d + "/deep/down");
    }
    fs::copy_file(system.file, house + "/deep/down/" + fs::path(system.file).filename().string());
    if (fs::exists(mono)) fs::copy_file(mono, other + "/deep/down/DejaVuSansMono.ttf");
    struct Case {
        std::string fonts, args;
        int code = 0;
        std::string message = "";  // empty: a quiet terminal
    } cases[] = {
        {empty, "--seconds 1", 3, "irorov: no font found, so the game cannot show its words"},
        {empty, "--headless --seconds 1 --screenshot 0.5 " + tmp("shot.png"), 3,
         "\n  " + empty + "/truetype/dejavu/DejaVuSans.ttf\n"},
        {empty, "--headless --seconds 1"},
        {house, "--seconds 1"},  // found through fontconfig, off the fixed paths
        {other, "--seconds 1", 0, "irorov: DejaVu Sans not found, the words are in DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        if (c.fonts == other && !fs::exists(mono)) continue;
        std::string out;
        int code = shell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy IROROV_FONT_DIR=" + c.fonts + " " +
                             IROROV_BINARY + " " + c.args,
                         out);
        EXPECT_EQ(code, c.code) << c.fonts << " " << c.args << "\n" << out;
        if (c.message.empty()) {
            EXPECT_EQ(out, "") << c.fonts << " " << c.args;
        } else {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        }
    }
    for (const std::string& d : {empty, house, other}) fs::remove_all(d);
}

// A packager's configuration: -DIROROV_APP_ID renames the launcher and the metainfo with the
// code's id, and -DIROROV_ADS=OFF builds the code without ads and says so in the metainfo.
TEST(Switches, TheApplicationIdAndTheAdsComeFromOnePlace) {
    std::string dir = tmp("configured");
    fs::remove_all(dir);
    std::string out;
    ASSERT_EQ(shell("cmake -S " + kSource + " -B " + dir +
                        " -G Ninja -DIROROV_APP_ID=org.example.Carrom -DIROROV_ADS=OFF -DIROROV_TESTS=OFF"
                        " -DIROROV_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                    out),
              0)
        << out;
    std::string desktop = readFile(dir + "/data/org.example.Carrom.desktop");
    EXPECT_NE(desktop.find("Icon=org.example.Carrom\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("StartupWMClass=org.example.Carrom\n"), std::string::npos) << desktop;
    std::string m = readFile(dir + "/data/org.example.Carrom.metainfo.xml");
    EXPECT_NE(m.find("<id>org.example.Carrom</id>"), std::string::npos);
    EXPECT_NE(m.find("<launchable type=\"desktop-id\">org.example.Carrom.desktop</launchable>"),
              std::string::npos);
    EXPECT_NE(m.find("id=\"money-advertising\">none<"), std::string::npos);
    EXPECT_EQ(m.find("interstitial"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "/data/org.irorov.Irorov.desktop"));
    std::string commands = readFile(dir + "/compile_commands.json");
    EXPECT_NE(commands.find(R"(-DIROROV_APP_ID=\\\"org.example.Carrom\\\")"), std::string::npos);
    EXPECT_NE(commands.find("-DIROROV_ADS=0"), std::string::npos);
    EXPECT_EQ(commands.find("-DIROROV_ADS=1"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace irorov
