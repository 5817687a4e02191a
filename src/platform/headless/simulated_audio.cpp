// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/log.h"
#include "platform/headless/simulated_audio.h"
#include "platform/render/assets.h"

namespace irorov {

namespace {

// Plays sounds against a clock and writes each request down as text, so that a test can compare
// what was asked with what was expected. A request on an id adds its line before the id is
// checked, so bad ids show up too; a bad voice index throws first and leaves no line. Creating a
// voice, setting its volume and advancing the clock are not recorded. This helper formats volumes
// with six significant digits, so the float 0.1 reads 0.1 and not its longer double value.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

}  // namespace

SimulatedAudio* SimulatedAudio::current() {
    return dynamic_cast<SimulatedAudio*>(&AudioBackend::current());
}

int SimulatedAudio::load(const std::string& relativePath) {
    record("load " + relativePath);
    std::string error;
    double length = mp3Duration(Assets::path(relativePath), &error);
    if (length < 0) {
        logOnce("sound:" + relativePath, "cannot load sound " + relativePath + ": " + error);
        // Length 0 keeps the entry and its id but makes resume() return early, so the sound stays
        // silent.
        length = 0;
    }
    Sound s;
    s.length = length;
    natives_.push_back(s);
    return int(natives_.size()) - 1;
}

void SimulatedAudio::play(int id) {
    record("play " + std::to_string(id));
    if (Sound* s = native(id)) resume(*s);
}

void SimulatedAudio::pause(int id) {
    record("pause " + std::to_string(id));
    // A sound that is not playing ignores the pause, though the request is already on record.
    if (Sound* s = native(id); s && s->playing) s->paused = true;
}

void SimulatedAudio::seek(int id, int ms) {
    record("seek " + std::to_string(id) + " " + std::to_string(ms));
    if (Sound* s = native(id)) {
        s->position = std::fmin(ms / 1000.0, s->length);
        // Stopping at the end lets resume() see a finished sound and start it from 0 again.
        if (s->position >= s->length) s->playing = false;
    }
}

void SimulatedAudio::setVolume(int id, float left, float right) {
    std::string line = "volume ";
    line += std::to_string(id);
    line += ' ';
    line += num(left);
    // The right side is written only when it adds something: 0.5 and 0.5 give "volume 3 0.5",
    // while 0.5 and 0.2 give "volume 3 0.5 0.2".
    if (right >= 0 && right != left) {
        line += ' ';
        line += num(right);
    }
    record(line);
    if (Sound* s = native(id)) s->volume = right < 0 ? left : std::fmax(left, right);
}

bool SimulatedAudio::isPlaying(int id) const {
    const Sound* s = id >= 0 && id < int(natives_.size()) ? &natives_[id] : nullptr;
    return s && s->playing && !s->paused;
}

int SimulatedAudio::createVoice() {
    voices_.emplace_back();
    return int(voices_.size()) - 1;
}

void SimulatedAudio::start(int v, const AudioClip& clip, bool loop, float volume) {
    record("source play " + clip.name);
    Sound& s = voices_.at(v);
    // A fresh Sound clears the old position and pause before the new clip's values go in.
    s = Sound{};
    s.length = clip.length;
    s.playing = clip.length > 0;
    s.loop = loop;
    s.volume = volume;
    // Kept after the clip ends, since the later pause, resume and stop lines are named from it.
    s.clip = clip.name;
}

void SimulatedAudio::pauseVoice(int v) {
    record("source pause " + voices_.at(v).clip);
    if (voices_[v].playing) voices_[v].paused = true;
}

void SimulatedAudio::resumeVoice(int v) {
    // Reads like the line of start(), and is written even when the voice was not paused.
    record("source play " + voices_.at(v).clip);
    voices_[v].paused = false;
}

void SimulatedAudio::stopVoice(int v) {
    Sound& s = voices_.at(v);
    record("source stop " + s.clip);
    s.playing = s.paused = false;
    s.position = 0;
}

void SimulatedAudio::setVoiceVolume(int v, float volume) {
    voices_.at(v).volume = volume;
}

bool SimulatedAudio::voicePlaying(int v) const {
    return voices_.at(v).playing && !voices_[v].paused;
}

bool SimulatedAudio::voicePaused(int v) const {
    return voices_.at(v).playing && voices_[v].paused;
}

void SimulatedAudio::advance(double dt) {
    // Both kinds of sound share one step, so they stay on the same clock.
    for (auto* list : {&natives_, &voices_})
        for (Sound& s : *list) step(s, dt);
}

SimulatedAudio::Sound* SimulatedAudio::native(int id) {
    return id >= 0 && id < int(natives_.size()) ? &natives_[id] : nullptr;
}

// Starts from the current position, or carries on after a pause.
void SimulatedAudio::resume(Sound& s) {
    // Keeps sounds without length from playing, which also keeps step() from taking a remainder by
    // 0.
    if (s.length <= 0) return;
    if (!s.playing && s.position >= s.length) s.position = 0;
    s.playing = true;
    s.paused = false;
}

void SimulatedAudio::step(Sound& s, double dt) {
    if (!s.playing || s.paused) return;
    s.position += dt;
    if (s.position < s.length - 1e-9) return;
    if (s.loop) {
        // A step longer than the sound wraps as often as needed: length 0.5 and position 1.2 give
        // 0.2.
        s.position = std::fmod(s.position, s.length);
    } else {
        s.playing = false;
        s.position = 0;  // a finished sound plays again from the start
    }
}

std::unique_ptr<AudioBackend> AudioBackend::createSimulated() {
    return std::make_unique<SimulatedAudio>();
}

}  // namespace irorov
