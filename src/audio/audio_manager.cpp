// SPDX-License-Identifier: MIT
#include "audio/audio_manager.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "settings/game_settings.h"

namespace irorov {

// Loads, plays and holds the game's sounds from one table of member pointers, so that both loaders
// and the hold walk the same fifteen rows. One-shots go by id to NativeAudio, while the clock loop
// runs on the AudioSource that start() takes from the object. onCreate() settles which manager is
// the instance and loads the ids, which has to happen before a sound is asked for. After that
// update() follows the engine's hold and pauses or resumes both routes.
#define IROROV_SOUND(n) \
    { #n, &AudioManager::n##Path, &AudioManager::n##Id, &AudioManager::n }
const AudioManager::Sound AudioManager::kSounds[15] = {
    IROROV_SOUND(sfx_clock_LOOP),
    IROROV_SOUND(sfx_foul),
    IROROV_SOUND(sfx_puck_addToPuckCounter),
    IROROV_SOUND(sfx_puck_back_to_board),
    IROROV_SOUND(sfx_puck_hits_edge_1),
    IROROV_SOUND(sfx_puck_hits_puck_1),
    IROROV_SOUND(sfx_puck_pot_3),
    IROROV_SOUND(sfx_queen_addToPuckCounter),
    IROROV_SOUND(sfx_queen_cover_fail),
    IROROV_SOUND(sfx_queen_cover_success),
    IROROV_SOUND(sfx_striker_drag_LOOP),
    IROROV_SOUND(sfx_striker_hits_puck_1),
    IROROV_SOUND(sfx_your_turn_1),
    IROROV_SOUND(sfx_button),
    IROROV_SOUND(sfx_button_bottomBarSwitch),
};
#undef IROROV_SOUND

void AudioManager::onCreate() {
    Device::setSleepTimeout(-1);  // the screen stays on while the game runs
    // A second manager marks itself and leaves before Load(), so the first stays the instance.
    // start() reads the mark and does nothing on the doomed object.
    if (instance && instance != this) {
        duplicate_ = true;
        engine().destroy(object());
        return;
    }
    instance = this;
    engine().surviveLoads(object());
    Load();
}

void AudioManager::start() {
    if (duplicate_) return;
    audioSource = object().get<AudioSource>();
    if (audioSource) audioSource->playWhenLive = false;
}

void AudioManager::update() {
    // Only a change of the engine's hold gets through, so one hold records its sounds once and one
    // release resumes them once.
    if (engine().sceneHeld() != holding_) holdMatchSounds(!holding_);
}

void AudioManager::holdMatchSounds(bool held) {
    holding_ = held;
    if (held) {
        // Remembered so that the release does not start a clock that was silent before the hold.
        clockHeld_ = audioSource && audioSource->isPlaying();
        if (clockHeld_) audioSource->pause();
        for (const Sound& s : kSounds) {
            int id = this->*s.id;
            // The two button sounds play on during a hold. A sound that is not playing is skipped
            // as well, else the release would start it.
            if (id == sfx_buttonId || id == sfx_button_bottomBarSwitchId || !NativeAudio::isPlaying(id))
                continue;
            NativeAudio::pause(id);
            heldIds_.push_back(id);
        }
        return;
    }
    // Resumed where they stood.
    if (clockHeld_ && audioSource) audioSource->play();
    clockHeld_ = false;
    for (int id : heldIds_) NativeAudio::play(id);
    heldIds_.clear();
}

void AudioManager::onDestroy() {
    // A duplicate being destroyed must leave the pointer to the surviving manager alone.
    if (instance == this) instance = nullptr;
}

// Each sound fails alone: whatever one file does, the others still load.
void AudioManager::Load() {
    for (const Sound& s : kSounds) {
        try {
            this->*s.id = NativeAudio::load(this->*s.path);
        } catch (const std::exception& e) {
            logOnce("sound:" + this->*s.path, "cannot load sound " + this->*s.path + ": " + e.what());
            this->*s.id = -1;
        }
    }
}

void AudioManager::loadClips() {
    for (const Sound& s : kSounds) {
        try {
            this->*s.clip = AudioClip::load(this->*s.path);
        } catch (const std::exception& e) {
            logOnce("sound:" + this->*s.path, "cannot load sound " + this->*s.path + ": " + e.what());
            this->*s.clip = nullptr;
        }
    }
}

void AudioManager::playOneShot(int id, float volume) {
    if (!TemporaryGameVars::isSoundPlay) return;
    if (NativeAudio::isPlaying(id)) {
        NativeAudio::pause(id);
        NativeAudio::seek(id, 0);
    }
    NativeAudio::play(id);
    NativeAudio::setVolume(id, volume, -1);
}

void AudioManager::playWithoutRestart(int id, float volume) {
    if (!TemporaryGameVars::isSoundPlay) return;
    NativeAudio::play(id);
    NativeAudio::setVolume(id, volume, -1);
}

void AudioManager::setUpSlidingLoop(AudioSource& source) {
    source.clip = instance ? instance->sfx_striker_drag_LOOP : nullptr;
    source.playWhenLive = false;
    source.loop = true;
}

void AudioManager::slide(AudioSource& source, float speed, float frameTime) {
    if (!TemporaryGameVars::isSoundPlay) return;
    // At speed 2 and a frame of 0.02 s the volume is 2 x 0.02 x 0.3 = 0.012, set before play() so
    // that the loop starts at it. At exactly 0.5 the loop stops.
    if (speed > 0.5f) {
        source.setVolume(speed * frameTime * 0.3f);
        if (!source.isPlaying()) source.play();
    } else if (source.isPlaying()) {
        source.stop();
    }
}

void AudioManager::playStartGame() {
    playOneShot(sfx_your_turn_1Id);
}
void AudioManager::playFoulGame() {
    playOneShot(sfx_foulId);
}
void AudioManager::playQueenCoverSuccess() {
    playOneShot(sfx_queen_cover_successId);
}
void AudioManager::PlayButtonClick() {
    playOneShot(sfx_buttonId);
}
void AudioManager::PlayButtonSwitchClick() {
    playOneShot(sfx_button_bottomBarSwitchId);
}

void AudioManager::playsfx_clock_LOOP() {
    // A clock that already ticks is left alone, so repeated calls do not restart it.
    if (!TemporaryGameVars::isSoundPlay || !audioSource || audioSource->isPlaying()) return;
    audioSource->clip = sfx_clock_LOOP;
    audioSource->setVolume(1);
    audioSource->loop = true;
    audioSource->play();
}

// Not gated by the sound switch: switching sound off while the clock ticks must not leave it
// ticking.
void AudioManager::stopsfx_clock_LOOP() {
    bool held = clockHeld_;  // a clock held with the match does not come back after this
    clockHeld_ = false;
    // With `held` the stop goes through even if the paused source does not report itself as
    // playing.
    if (!audioSource || !(audioSource->isPlaying() || held)) return;
    audioSource->loop = false;
    audioSource->stop();
}

}  // namespace irorov
