// SPDX-License-Identifier: MIT
// The real program with broken assets: each missing, empty, corrupt or oversized picture and each
// unreadable sound is named once, a picture that cannot be loaded is drawn as a loud checkerboard,
// and the game plays on with everything else.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio.h"
#include "platform/render/texture.h"
#include "support/files.h"
#include "support/headless.h"

namespace irorov {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A PNG header that claims 60000 x 60000 pixels in 68 bytes.
std::string hugePng() {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
    return png + std::string(39, '\0');
}

class BrokenAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("irorov_assets_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(IROROV_ASSET_DIR, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(BrokenAssets, EachIsNamedOnceAndTheMatchPlaysOn) {
    fs::remove(dir / "Texture/p_1.png");                                                         // missing
    put(dir / "Texture/s_1.png", "");                                                            // empty
    put(dir / "Texture/p_2.png", readFile(IROROV_ASSET_DIR "/Texture/p_2.png").substr(0, 200));  // cut short
    put(dir / "Texture/board.png", hugePng());                                                   // oversized
    fs::remove(dir / "Audio/sfx_button.mp3");
    fs::create_directory(dir / "Audio/sfx_button.mp3");          // a folder in a sound's place
    put(dir / "Audio/sfx_foul.mp3", std::string(3000, '\x5a'));  // no MPEG frames
    std::string log = (dir / "run.log").string(), shot = (dir / "shot.png").string();
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy IROROV_ASSETS=" + dir.string() + " " +
                      IROROV_BINARY + " --headless --scene Play_screen --seconds 3 --log " + log +
                      " --screenshot 2 " + shot + " 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    std::string text = readFile(log);
    struct Named {
        const char* line;
    } named[] = {
        {"cannot load picture Texture/p_1.png: No such file or directory"},
        {"cannot load picture Texture/s_1.png: empty or cut short"},
        {"cannot load picture Texture/p_2.png: "},
        {"cannot load picture Texture/board.png: claims 60000 x 60000 pixels"},
        {"cannot load sound Audio/sfx_button.mp3: not a file"},
        {"cannot load sound Audio/sfx_foul.mp3: no MPEG audio frames"},
    };
    for (const Named& n : named) {
        size_t first = text.find(n.line);
        EXPECT_NE(first, std::string::npos) << n.line << "\n" << text;
        EXPECT_EQ(text.find(n.line, first + 1), std::string::npos) << "twice: " << n.line;
    }
    EXPECT_EQ(text.find("exception"), std::string::npos) << text;
    EXPECT_EQ(text.find("cannot load sound Audio/sfx_clock_LOOP"), std::string::npos);  // the rest load
    EXPECT_NE(text.find("Load Banner"), std::string::npos);                             // the match runs

    // The board is drawn as the checkerboard: magenta and black in the middle of the view.
    testing::Headless h(false);
    int w = 0, hgt = 0;
    std::vector<uint32_t> px;
    std::string err;
    ASSERT_TRUE(readPng(shot, w, hgt, px, err)) << err;
    int magenta = 0;
    for (int y = hgt / 3; y < 2 * hgt / 3; y += 4)
        for (int x = 0; x < w; x += 4) magenta += (px[size_t(y) * w + x] & 0xFFFFFF) == 0xFF00FF;
    EXPECT_GT(magenta, 1000);
}

// A damaged count in the first frame cannot make a short sound last for years.
TEST_F(BrokenAssets, ASoundsClaimedLengthIsCappedByItsFile) {
    std::string mp3 = readFile(IROROV_ASSET_DIR "/Audio/sfx_button.mp3");
    double real = mp3Duration(IROROV_ASSET_DIR "/Audio/sfx_button.mp3");
    ASSERT_GT(real, 0);
    size_t xing = mp3.find("Info");
    if (xing == std::string::npos) xing = mp3.find("Xing");
    ASSERT_NE(xing, std::string::npos);
    mp3.replace(xing + 8, 4, "\xff\xff\xff\xff");  // 4 billion frames: 112 million seconds
    put(dir / "damaged.mp3", mp3);
    double capped = mp3Duration((dir / "damaged.mp3").string());
    EXPECT_GT(capped, 0);
    EXPECT_LT(capped, 60.0) << "the file is " << mp3.size() << " bytes";
}

}  // namespace
}  // namespace irorov
