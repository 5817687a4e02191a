// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/audio.h"
#include "platform/headless/simulated_audio.h"
#include "platform/render/assets.h"
#include "platform/render/texture.h"
#include "support/headless.h"

namespace irorov {
namespace {

using testing::Headless;

// Checks sound playback at three levels: ids handed to NativeAudio, AudioSource components on
// engine objects, and the packaged files themselves. The playback tests run on the simulated
// player, so nothing needs to be heard: a test loads a sound, steps whole frames through Headless
// and asks whether the sound would still be playing. Expected times come from mp3Duration on the
// same file, so replacing an asset with a longer or shorter one leaves them valid. The last test
// needs no engine and walks the manifest instead.
const std::string kButton = "Audio/sfx_button.mp3";
const std::string kLoop = "Audio/sfx_clock_LOOP.mp3";

TEST(NativeAudio, SimulatedSoundPlaysForTheLengthOfItsFile) {
    Headless h;
    int id = NativeAudio::load(kButton);
    double length = mp3Duration(Assets::path(kButton));
    ASSERT_GT(length, 0.05);
    NativeAudio::play(id);
    NativeAudio::setVolume(id, 1);
    double started = h.engine().time().time;
    double lastPlaying = started;
    // The 10 second limit only ends the loop if a sound never stops; the check on lastPlaying then
    // fails instead of the test hanging.
    while (NativeAudio::isPlaying(id) && h.engine().time().time < started + 10) {
        lastPlaying = h.engine().time().time;
        h.frames(1);
    }
    // Heard in every frame up to its length and in none after it.
    EXPECT_NEAR(lastPlaying - started, length, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(NativeAudio::isPlaying(id));
    // Once over, a play starts it again.
    NativeAudio::play(id);
    EXPECT_TRUE(NativeAudio::isPlaying(id));
}

TEST(NativeAudio, PauseHaltsSeekRewindsAndPlayResumes) {
    Headless h;
    int id = NativeAudio::load(kLoop);
    double length = mp3Duration(Assets::path(kLoop));
    // The pauses below come 0.1 s in, so the sound must be clearly longer than that.
    ASSERT_GT(length, 0.3);
    NativeAudio::play(id);
    h.frames(6);  // 0.1 s in
    NativeAudio::pause(id);
    EXPECT_FALSE(NativeAudio::isPlaying(id));  // paused is not audible
    // A full second passes while paused. If it counted as playing time, the resumed sound would
    // end too early.
    h.frames(60);
    NativeAudio::play(id);
    EXPECT_TRUE(NativeAudio::isPlaying(id));
    // It carries on from 0.1 s: it ends 0.1 s before a sound started now would.
    h.seconds(length - 0.1 + 1.0 / 60);
    EXPECT_FALSE(NativeAudio::isPlaying(id));

    NativeAudio::play(id);
    h.frames(6);
    NativeAudio::pause(id);
    NativeAudio::seek(id, 0);
    NativeAudio::play(id);
    // Without the rewind, the sound would have ended at length - 0.1, which is 0.05 s before this
    // point.
    h.seconds(length - 0.05);
    EXPECT_TRUE(NativeAudio::isPlaying(id));  // rewound: a full length from here
}

TEST(NativeAudio, AFileThatCannotLoadGivesASilentIdAndOneLogLine) {
    Headless h;
    int good = NativeAudio::load(kButton);
    int bad = NativeAudio::load("Audio/no_such_sound.mp3");
    EXPECT_NE(good, bad);
    NativeAudio::play(bad);
    NativeAudio::seek(bad, 0);
    NativeAudio::setVolume(bad, 0.5f);
    EXPECT_FALSE(NativeAudio::isPlaying(bad));
    NativeAudio::play(12345);  // an id never handed out
    EXPECT_FALSE(NativeAudio::isPlaying(12345));
    // A second load of the same missing file must not log again, hence one line in total below.
    NativeAudio::load("Audio/no_such_sound.mp3");
    int lines = 0;
    for (const std::string& l : h.log()) lines += l.find("no_such_sound") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(NativeAudio, CallsAreRecordedAndVolumesKeptWithinRange) {
    Headless h;
    SimulatedAudio& b = *SimulatedAudio::current();
    int id = NativeAudio::load(kButton);
    // The list is compared as a whole, so whatever was recorded up to here has to go first.
    b.clearCalls();
    NativeAudio::play(id);
    NativeAudio::setVolume(id, 0.5f);
    // Out of range on both arguments: 3 is recorded as 1, and the negative last argument is left
    // out of the record, while the 0.25 in the next call is written.
    NativeAudio::setVolume(id, 3, -1);
    NativeAudio::setVolume(id, -2, 0.25f);
    NativeAudio::pause(id);
    NativeAudio::seek(id, 0);
    std::string n = std::to_string(id);
    EXPECT_EQ(b.calls(),
              (std::vector<std::string>{"play " + n, "volume " + n + " 0.5", "volume " + n + " 1",
                                        "volume " + n + " 0 0.25", "pause " + n, "seek " + n + " 0"}));
}

TEST(AudioSource, VolumeIsClampedAndPlaybackFollowsTheObject) {
    Headless h;
    Object& o = h.engine().create("source");
    AudioSource& s = o.add<AudioSource>();
    for (auto [set, expected] : {std::pair{0.3f, 0.3f}, {-1.0f, 0.0f}, {1.5f, 1.0f}, {1.0f, 1.0f}}) {
        s.setVolume(set);
        EXPECT_FLOAT_EQ(s.volume(), expected) << set;
    }
    s.playWhenLive = false;
    s.clip = AudioClip::load(kLoop);
    ASSERT_NE(s.clip, nullptr);
    EXPECT_EQ(s.clip->name, "sfx_clock_LOOP");
    s.loop = true;
    s.play();
    // Two and a half lengths end in the middle of the third round, well away from the moment where
    // the loop wraps.
    h.seconds(s.clip->length * 2.5);
    EXPECT_TRUE(s.isPlaying());  // a loop goes round
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    o.setActive(false);  // an inactive object is silent
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    // Reactivating does not resume the sound. With playWhenLive off, only another play() would
    // start it.
    h.frames(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, PlayWhenLivePlaysOnceWhenTheObjectIsFirstLive) {
    Headless h;
    AudioClip* clip = AudioClip::load(kButton);
    Object& quiet = h.engine().create("quiet");
    AudioSource& q = quiet.add<AudioSource>();
    q.clip = clip;
    Object& later = h.engine().create("later");
    later.setActive(false);
    AudioSource& l = later.add<AudioSource>();
    l.clip = clip;
    q.playWhenLive = false;  // what a behaviour's set-up does before the first frame
    h.frames(1);
    EXPECT_FALSE(q.isPlaying());
    EXPECT_FALSE(l.isPlaying());
    later.setActive(true);
    h.frames(1);
    EXPECT_TRUE(l.isPlaying());
}

TEST(Audio, WithoutADeviceTheGameRunsSilent) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Headless h(false);
    AudioSystem& a = installAudio(h.engine(), false);
    // Put back before the checks, so that later tests in this process see the old setting. A
    // variable that was unset is removed, since an empty value is not the same as none.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(a.backend().simulated());
    EXPECT_TRUE(h.logged("no audio device: the game runs silent"));
    // Silent still means timed: the sound counts as playing although there is no device.
    int id = NativeAudio::load(kButton);
    NativeAudio::play(id);
    EXPECT_TRUE(NativeAudio::isPlaying(id));
}

// Every packaged file the asset generator lists is there and reads: pictures as PNG, sounds by
// the mixer's decoder, whose length the simulated player's frame count must agree with.
TEST(Assets, EveryListedAssetIsPresentAndDecodable) {
    Assets::setRoot(IROROV_ASSET_DIR);
    std::ifstream manifest(Assets::path("manifest.txt"));
    ASSERT_TRUE(manifest) << "no manifest in " << Assets::root();
    // The final 0 keeps a driver already chosen in the environment; the dummy one is only the
    // default.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int sounds = 0, pictures = 0;
    std::string rel;
    while (std::getline(manifest, rel)) {
        if (rel.empty()) continue;
        std::string file = Assets::path(rel);
        ASSERT_TRUE(Assets::exists(rel)) << rel;
        std::string error;
        if (rel.ends_with(".png")) {
            int w = 0, hgt = 0;
            std::vector<uint32_t> px;
            EXPECT_TRUE(readPng(file, w, hgt, px, error)) << rel << ": " << error;
            EXPECT_GT(w * hgt, 0) << rel;
            ++pictures;
        } else if (rel.ends_with(".mp3")) {
            double decoded = -1;
            EXPECT_TRUE(decodeSoundFile(file, decoded, error)) << rel << ": " << error;
            double parsed = mp3Duration(file, &error);
            EXPECT_GT(parsed, 0) << rel << ": " << error;
            // 0.03 s is just under two frames at 60 a second, so a simulated sound ends at nearly
            // the same time as a decoded one.
            EXPECT_NEAR(parsed, decoded, 0.03) << rel;
            ++sounds;
        }
    }
    // An exact count, to be changed whenever a sound is added or removed. It also catches an mp3
    // listed with a different ending, which the loop would only check for existence.
    EXPECT_EQ(sounds, 15);
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace irorov
