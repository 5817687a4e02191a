// SPDX-License-Identifier: MIT
#pragma once
// The simulated player: no device, a clock instead. A sound is "playing" from its start for as
// long as its file lasts (measured from the MP3 frames), so that timing-dependent game code
// behaves as it does with a speaker. It also keeps a record of what it was asked, for tests.
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace irorov {

class SimulatedAudio : public AudioBackend {
  public:
    // The current backend when it is the simulated one, else null.
    static SimulatedAudio* current();

    // What the game asked of the player, one line per call: "load Audio/x.mp3", "play 3",
    // "pause 3", "seek 3 0", "volume 3 0.5" (with a third number when right differs),
    // "source play sfx_clock_LOOP" (also a resume), "source pause ...", "source stop ...".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    bool simulated() const override { return true; }
    int load(const std::string& relativePath) override;
    void play(int id) override;
    void pause(int id) override;
    void seek(int id, int milliseconds) override;
    void setVolume(int id, float left, float right) override;
    bool isPlaying(int id) const override;
    int createVoice() override;
    void start(int voice, const AudioClip& clip, bool loop, float volume) override;
    void pauseVoice(int voice) override;
    void resumeVoice(int voice) override;
    void stopVoice(int voice) override;
    void setVoiceVolume(int voice, float volume) override;
    bool voicePlaying(int voice) const override;
    bool voicePaused(int voice) const override;
    void advance(double seconds) override;

  private:
    struct Sound {
        double length = 0;  // seconds; 0 plays nothing
        double position = 0;
        bool playing = false;  // started and not finished (also while paused)
        bool paused = false;
        bool loop = false;
        float volume = 1;
        std::string clip;  // voices: the clip last started, for the record
    };
    Sound* native(int id);
    static void resume(Sound& s);
    static void step(Sound& s, double dt);
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<Sound> natives_;
    std::vector<Sound> voices_;
    std::vector<std::string> calls_;
};

}  // namespace irorov
