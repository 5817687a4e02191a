// SPDX-License-Identifier: MIT
#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/device/device.h"
#include "platform/headless/simulated_audio.h"
#include "settings/game_settings.h"
#include "support/headless.h"

namespace irorov {
namespace {

using testing::Headless;

// A headless engine with the manager's scene object, wired as a scene wires it.
struct ManagerScene {
    // The scene callbacks registered below capture this fixture, so it has to stay at one address
    // for as long as the engine can load a scene.
    Headless h;
    // Null until the first build has run, then fixed on that first manager even if a later load
    // builds another.
    AudioManager* am = nullptr;
    ManagerScene() {
        // The sound switch is static and outlives a test: one left off by an earlier test would
        // silence this one, so it is reset before the scene loads and again on destruction.
        TemporaryGameVars::resetForTests();
        h.engine().registerScene("sound", [this](Engine& e) { build(e); });
        h.engine().registerScene("other", [](Engine&) {});
        h.engine().loadSceneNow("sound");
        h.frames(1);
    }
    ~ManagerScene() { TemporaryGameVars::resetForTests(); }
    void build(Engine& e) {
        e.build([&] {
            Object& o = e.create("AudioManager");
            // The clock loop sounds through this source, and the tests fetch it from the manager's
            // own object.
            o.add<AudioSource>();
            AudioManager& m = o.add<AudioManager>();
            m.loadClips();
            // Each load of "sound" runs this again; the guard lets a test compare the surviving
            // manager with the first one.
            if (!am) am = &m;
        });
    }
    std::vector<std::string> calls() const { return SimulatedAudio::current()->calls(); }
    void clear() { SimulatedAudio::current()->clearCalls(); }
    // The log holds text, so an id has to become a string before it can be matched in an entry
    // such as "play " + id.
    std::string id(int n) const { return std::to_string(n); }
};

TEST(AudioManager, LoadsEveryFileOnceInTableOrderAndServesTheWholeProcess) {
    ManagerScene s;
    ASSERT_EQ(AudioManager::instance, s.am);
    EXPECT_EQ(Device::sleepTimeout(), -1);
    std::vector<std::string> expected;
    for (const auto& sound : AudioManager::kSounds)
        expected.push_back("load Audio/" + std::string(sound.name) + ".mp3");
    // The log has not been cleared since the load, so an extra, missing, repeated or reordered
    // load fails here. The row named sfx_clock_LOOP, for example, must give "load
    // Audio/sfx_clock_LOOP.mp3".
    EXPECT_EQ(s.calls(), expected);
    EXPECT_EQ(s.am->sfx_clock_LOOPPath, "Audio/sfx_clock_LOOP.mp3");
    EXPECT_EQ(s.am->sfx_button_bottomBarSwitchPath, "Audio/sfx_button_bottomBarSwitch.mp3");
    for (const auto& sound : AudioManager::kSounds) {
        // Each row's clip is a pointer to a member, so this reads the very field which that row is
        // meant to fill.
        EXPECT_NE(s.am->*sound.clip, nullptr) << sound.name;
        EXPECT_EQ((s.am->*sound.clip)->name, sound.name);
    }

    // Another scene, then the manager's scene again: the first manager stays, no file loads again.
    s.clear();
    s.h.engine().loadScene("other");
    s.h.frames(1);
    s.h.engine().loadScene("sound");
    // This load builds a second manager object; after these frames the count below must find just
    // one.
    s.h.frames(2);
    EXPECT_EQ(AudioManager::instance, s.am);
    EXPECT_TRUE(s.calls().empty());
    int managers = 0;
    for (Object* o : s.h.engine().sceneOrder()) managers += o->get<AudioManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST(AudioManager, OneShotRestartsWhileStillPlaying) {
    ManagerScene s;
    s.clear();
    std::string b = s.id(s.am->sfx_buttonId), sw = s.id(s.am->sfx_button_bottomBarSwitchId);
    s.am->PlayButtonClick();
    s.am->PlayButtonSwitchClick();  // another id plays over it
    s.h.frames(1);
    s.am->PlayButtonClick();  // still sounding: cut off and started again
    // The first click logs play and volume only. The repeat adds pause and seek to 0 before them,
    // and touches no id but its own.
    EXPECT_EQ(s.calls(), (std::vector<std::string>{"play " + b, "volume " + b + " 1", "play " + sw,
                                                   "volume " + sw + " 1", "pause " + b, "seek " + b + " 0",
                                                   "play " + b, "volume " + b + " 1"}));
    EXPECT_TRUE(NativeAudio::isPlaying(s.am->sfx_button_bottomBarSwitchId));

    // The helper the pockets, pieces and striker use passes their own volume.
    s.clear();
    std::string pot = s.id(s.am->sfx_puck_pot_3Id);
    AudioManager::playOneShot(s.am->sfx_puck_pot_3Id, 0.25f);
    // The id still sounds from the call before, hence the pause and seek; the volume of 7 is
    // logged as 1, while 0.25 passes unchanged.
    AudioManager::playOneShot(s.am->sfx_puck_pot_3Id, 7);
    EXPECT_EQ(s.calls(),
              (std::vector<std::string>{"play " + pot, "volume " + pot + " 0.25", "pause " + pot,
                                        "seek " + pot + " 0", "play " + pot, "volume " + pot + " 1"}));
}

TEST(AudioManager, EverySoundIsGatedByTheSoundSwitchAtTheMoment) {
    ManagerScene s;
    const std::vector<std::pair<const char*, std::function<void(AudioManager&)>>> plays = {
        {"playStartGame", [](AudioManager& m) { m.playStartGame(); }},
        {"playFoulGame", [](AudioManager& m) { m.playFoulGame(); }},
        {"playQueenCoverSuccess", [](AudioManager& m) { m.playQueenCoverSuccess(); }},
        {"PlayButtonClick", [](AudioManager& m) { m.PlayButtonClick(); }},
        {"PlayButtonSwitchClick", [](AudioManager& m) { m.PlayButtonSwitchClick(); }},
        {"playsfx_clock_LOOP", [](AudioManager& m) { m.playsfx_clock_LOOP(); }},
        {"playOneShot", [](AudioManager& m) { AudioManager::playOneShot(m.sfx_foulId, 1); }},
    };
    for (const auto& [name, play] : plays) {
        // Cleared for each row, so that entries of the row before can't pass for this one's.
        s.clear();
        // Off comes first and on second with the same manager, which shows that the switch is read
        // at each call and not kept from loading.
        TemporaryGameVars::isSoundPlay = false;
        play(*s.am);
        EXPECT_TRUE(s.calls().empty()) << name;
        TemporaryGameVars::isSoundPlay = true;
        play(*s.am);
        EXPECT_FALSE(s.calls().empty()) << name;
    }
    // The stop is not: switching sound off while the clock ticks must not leave it ticking.
    AudioSource* clock = s.am->object().get<AudioSource>();
    // The clock row of the table left this source playing. Without this check the last expectation
    // would also pass on a source that never started.
    ASSERT_TRUE(clock->isPlaying());
    TemporaryGameVars::isSoundPlay = false;
    s.am->stopsfx_clock_LOOP();
    EXPECT_FALSE(clock->isPlaying());
}

TEST(AudioManager, ClockLoopStartedTwicePlaysOnceAndStopsAtOnce) {
    ManagerScene s;
    AudioSource* clock = s.am->object().get<AudioSource>();
    s.clear();
    // The exact log expected below has a single entry, so this stop must add none, and neither
    // must the second start ten frames later.
    s.am->stopsfx_clock_LOOP();  // silent: nothing to stop
    s.am->playsfx_clock_LOOP();
    s.h.frames(10);
    s.am->playsfx_clock_LOOP();
    EXPECT_EQ(s.calls(), (std::vector<std::string>{"source play sfx_clock_LOOP"}));
    EXPECT_TRUE(clock->loop);
    EXPECT_FLOAT_EQ(clock->volume(), 1);
    // Three clip lengths on, a source that played its clip just once would have ended.
    s.h.seconds(clock->clip->length * 3);
    EXPECT_TRUE(clock->isPlaying());
    s.am->stopsfx_clock_LOOP();
    EXPECT_FALSE(clock->isPlaying());
    EXPECT_FALSE(clock->loop);
}

}  // namespace
}  // namespace irorov
