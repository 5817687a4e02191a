// SPDX-License-Identifier: MIT
// The Debian package as a user installs it: `cpack -G DEB` in the build folder, unpacked into a
// fresh root with dpkg -x, and the unpacked program started headless from there.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "app/command_line.h"
#include "support/files.h"

namespace irorov {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::shell;

// The process id keeps test processes that run side by side out of each other's folders. The path
// goes unquoted into the shell commands below, so it must hold no spaces.
std::string tmp(const std::string& name) {
    return ::testing::TempDir() + "irorov_package_" + std::to_string(::getpid()) + "_" + name;
}

TEST(Package, TheDebInstallsIntoARootAndRuns) {
    std::string out;
    // Chained with &&, so one missing tool is enough to skip the test.
    if (shell("command -v cpack && command -v dpkg-deb && command -v dpkg-shlibdeps", out) != 0)
        GTEST_SKIP() << "cpack, dpkg-deb or dpkg-shlibdeps is missing (Debian packages cmake, dpkg-dev)";
    std::string dir = tmp("deb"), root = tmp("root");
    // A failed ASSERT returns before the clean-up at the end, so leftovers can exist under a
    // reused process id; an old .deb here could be picked up by the search below.
    fs::remove_all(dir);
    fs::remove_all(root);
    ASSERT_EQ(shell("cd " + std::string(IROROV_BUILD_DIR) + " && cpack -G DEB -B " + dir, out), 0) << out;
    // Stays empty when cpack left no .deb at the top of the folder, and the existence check then
    // fails with cpack's output.
    std::string deb;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_TRUE(fs::exists(deb)) << out;

    ASSERT_EQ(shell("dpkg-deb -f " + deb + " Depends Description Version", out), 0) << out;
    // The last text spans two lines: in a control file the long description follows the synopsis,
    // each of its lines indented by a space.
    for (const char* part : {"fonts-dejavu-core", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libfontconfig1",
                             "libbox2d2", "carrom board game for one shared screen\n A carrom board"})
        EXPECT_NE(out.find(part), std::string::npos) << part << " in\n" << out;
    // dpkg-deb puts the field name before the value because several fields were asked for at once.
    EXPECT_NE(out.find(std::string("Version: ") + version()), std::string::npos) << out;

    // Only unpacks: no dependency is installed and no maintainer script runs, so the program uses
    // this machine's libraries.
    ASSERT_EQ(shell("dpkg-deb -x " + deb + " " + root, out), 0) << out;
    std::string program = root + "/usr/bin/irorov";
    for (const char* f :
         {"/usr/share/man/man6/irorov.6", "/usr/share/doc/irorov/LICENSE",
          "/usr/share/applications/" IROROV_APP_ID ".desktop", "/usr/share/irorov/Audio/sfx_your_turn_1.mp3"})
        EXPECT_TRUE(fs::exists(root + f)) << f;
    // Stripped: no symbol table left.
    if (shell("command -v readelf", out) == 0) {
        shell("readelf -S " + program, out);
        // Stripping keeps .dynsym, which the dynamic linker needs, so only .symtab is looked for.
        EXPECT_EQ(out.find(".symtab"), std::string::npos) << "the packed program is not stripped";
    }
    // The unpacked program plays from its own share/irorov (IROROV_ASSETS unset).
    std::string state = tmp("state.json");
    int code = shell("env -u IROROV_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + program +
                         " --headless --scene=Play_screen --seconds=2 --log=- --dump-state=" + state,
                     out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("cannot load"), std::string::npos) << out;
    EXPECT_NE(readFile(state).find("\"isStrikerSet\": true"), std::string::npos) << readFile(state);
    fs::remove(state);
    fs::remove_all(dir);
    fs::remove_all(root);
}

}  // namespace
}  // namespace irorov
