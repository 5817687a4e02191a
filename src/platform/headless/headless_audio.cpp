// The simulated player: no device, a clock instead. A sound is "playing" from its start for as
// long as its file lasts (measured from the MP3 frames), so timing-dependent game code behaves as
// it does with a speaker.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/assets.h"

namespace irorov {
namespace {

// Keeps each MP3 sound and each clip voice as plain state and lets advance() move a clock through
// them. load() and createVoice() append to one list each and return the index, which stays good
// because nothing is ever removed. Play, pause, seek and stop change only flags and positions;
// time passes in step() alone, so a sound runs out only while advance() is being called. An entry
// of length 0 never gets its playing flag set.
struct SimSound {
    double length = 0;  // seconds; 0 plays nothing
    double position = 0;
    bool playing = false;  // started and not finished (also while paused)
    bool paused = false;
    bool loop = false;
    float volume = 1;
};

class SimulatedAudio : public AudioBackend {
  public:
    bool simulated() const override { return true; }

    int load(const std::string& relativePath) override {
        std::string error;
        double length = mp3Duration(Assets::path(relativePath), &error);
        // A file that cannot be measured still gets an id, with length 0, so play() on it does
        // nothing.
        if (length < 0) {
            logOnce("sound:" + relativePath, "cannot load sound " + relativePath + ": " + error);
            length = 0;
        }
        natives_.push_back({length});
        return int(natives_.size()) - 1;
    }
    void play(int id) override {
        if (SimSound* s = native(id)) resume(*s);
    }
    void pause(int id) override {
        if (SimSound* s = native(id); s && s->playing) s->paused = true;
    }
    void seek(int id, int ms) override {
        if (SimSound* s = native(id)) {
            // A seek past the end stops the sound at its length: with 2 s of sound, 5000 ms gives
            // position 2, and the next play() rewinds to 0.
            s->position = std::fmin(ms / 1000.0, s->length);
            if (s->position >= s->length) s->playing = false;
        }
    }
    void setVolume(int id, float left, float right) override {
        // A negative right means that left stands for both sides; otherwise the louder side is
        // kept, so 0.2 and 0.8 store 0.8.
        if (SimSound* s = native(id)) s->volume = right < 0 ? left : std::fmax(left, right);
    }
    bool isPlaying(int id) const override {
        const SimSound* s = id >= 0 && id < int(natives_.size()) ? &natives_[id] : nullptr;
        return s && s->playing && !s->paused;
    }

    int createVoice() override {
        voices_.emplace_back();
        return int(voices_.size()) - 1;
    }
    void start(int v, const AudioClip& clip, bool loop, float volume) override {
        SimSound& s = voices_.at(v);
        // Drops whatever the last clip left behind, a pause included.
        s = {clip.length, 0, clip.length > 0, false, loop, volume};
    }
    void pauseVoice(int v) override {
        // at() throws on a bad index, so the unchecked index after it is in range.
        if (voices_.at(v).playing) voices_[v].paused = true;
    }
    // Only lifts the pause: a voice that was stopped or has run out stays silent.
    void resumeVoice(int v) override { voices_.at(v).paused = false; }
    void stopVoice(int v) override {
        SimSound& s = voices_.at(v);
        s.playing = s.paused = false;
        s.position = 0;
    }
    void setVoiceVolume(int v, float volume) override { voices_.at(v).volume = volume; }
    bool voicePlaying(int v) const override { return voices_.at(v).playing && !voices_[v].paused; }
    bool voicePaused(int v) const override { return voices_.at(v).playing && voices_[v].paused; }

    void advance(double dt) override {
        for (auto* list : {&natives_, &voices_})
            for (SimSound& s : *list) step(s, dt);
    }

  private:
    SimSound* native(int id) { return id >= 0 && id < int(natives_.size()) ? &natives_[id] : nullptr; }

    // Starts from the current position, or carries on after a pause.
    static void resume(SimSound& s) {
        if (s.length <= 0) return;
        if (!s.playing && s.position >= s.length) s.position = 0;
        s.playing = true;
        s.paused = false;
    }

    static void step(SimSound& s, double dt) {
        if (!s.playing || s.paused) return;
        s.position += dt;
        // The tolerance ends a sound whose added steps fall just short of its length through
        // rounding.
        if (s.position < s.length - 1e-9) return;
        if (s.loop) {
            // Keeps the overshoot so that loops stay in time: length 2, position 1.9 and a step of
            // 0.3 reach 2.2, which wraps to 0.2.
            s.position = std::fmod(s.position, s.length);
        } else {
            s.playing = false;
            s.position = 0;  // a finished sound plays again from the start
        }
    }

    std::vector<SimSound> natives_;
    std::vector<SimSound> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> AudioBackend::createSimulated() {
    return std::make_unique<SimulatedAudio>();
}

}  // namespace irorov
