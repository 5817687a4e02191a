// SPDX-License-Identifier: MIT
#pragma once
// Sound: engine audio sources (clips, loops, volume) and the native one-shot player addressed by
// integer ids. Both run on an AudioBackend: SDL2_mixer on the desktop, or a simulated player
// with a clock (headless, muted, or when no audio device opens).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace irorov {

// A sound file of the packaged resources.
struct AudioClip {
    std::string name;          // file name without folder and extension: "sfx_button"
    std::string relativePath;  // "Audio/sfx_button.mp3"
    std::string file;          // full path
    double length = 0;         // seconds, from the file's MPEG frames
    // Loads once per process; null (and one log line) when the file is missing or not an MP3.
    static AudioClip* load(const std::string& relativePath);
};

// Where sounds go. Ids and voices are small integers handed out by the backend. The simulated
// backend (platform/headless/simulated_audio.h) also keeps a record of what it was asked.
class AudioBackend {
  public:
    virtual ~AudioBackend();
    AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual bool simulated() const = 0;

    // Native player. A file that cannot be loaded still gets an id, which plays nothing.
    virtual int load(const std::string& relativePath) = 0;
    virtual void play(int id) = 0;   // from the current position; resumes a paused sound
    virtual void pause(int id) = 0;  // halts at the current position
    virtual void seek(int id, int milliseconds) = 0;
    virtual void setVolume(int id, float left, float right) = 0;  // 0-1; right < 0: as left
    virtual bool isPlaying(int id) const = 0;                     // audible: false while paused

    // Voices of audio sources: one per source.
    virtual int createVoice() = 0;
    virtual void start(int voice, const AudioClip& clip, bool loop, float volume) = 0;  // from 0
    virtual void pauseVoice(int voice) = 0;
    virtual void resumeVoice(int voice) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual void setVoiceVolume(int voice, float volume) = 0;
    virtual bool voicePlaying(int voice) const = 0;  // audible
    virtual bool voicePaused(int voice) const = 0;

    // The simulated player's clock; the mixer ignores it.
    virtual void advance(double /*seconds*/) {}

    // The backend sounds go to: the installed one, else a simulated one kept for the process.
    static AudioBackend& current();
    // Holds every sound where it is (the window is hidden), then lets them all go on.
    virtual void suspend(bool /*held*/) {}
    static bool isAlive(const AudioBackend* b);
    void makeCurrent();

    static std::unique_ptr<AudioBackend> createSimulated();
    // SDL2_mixer; null when no audio device opens (the caller logs and falls back).
    static std::unique_ptr<AudioBackend> createMixer(std::string& error);
};

// The native one-shot player as the game reaches it, without a system pointer.
class NativeAudio {
  public:
    // Loads a packaged file ("Audio/x.mp3") synchronously; the id stays valid for the process.
    static int load(const std::string& relativePath);
    static void play(int id);
    static void pause(int id);
    static void seek(int id, int milliseconds);
    // Volumes 0-1; right -1 means the same as left.
    static void setVolume(int id, float left, float right = -1);
    static bool isPlaying(int id);
};

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;
    AudioClip* clip = nullptr;
    bool loop = false;
    bool playWhenLive = true;  // plays the clip the first frame the object is live

    float volume() const { return volume_; }
    void setVolume(float v);  // kept within 0-1
    // From the beginning; a paused source resumes where it stopped.
    void play();
    void pause();
    void stop();
    bool isPlaying() const;  // audible: false while paused or stopped

  protected:
    void onLiveChanged(bool live) override;

  private:
    friend class AudioSystem;
    bool voiceReady();
    float volume_ = 1;
    AudioBackend* backend_ = nullptr;
    int voice_ = -1;
    bool playWhenLiveDone_ = false;
    bool heldPaused_ = false;  // paused by the scene's hold
};

// Advances the simulated clock by the frame's game time, plays sources marked to play when live,
// stops the sources of objects that stop being live and holds those of a held scene.
class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioBackend& backend() { return *backend_; }
    void readInput(Engine& engine) override;
    void animate(Engine& engine, double unscaledDt) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    bool holding_ = false;
};

// Installs the mixer, or the simulated player when `simulated` is set or no device opens.
AudioSystem& installAudio(Engine& engine, bool simulated);

// Length in seconds of an MP3 file from its frame headers (the Xing/LAME tag when present);
// negative with `error` set when the file holds no MPEG audio.
double mp3Duration(const std::string& file, std::string* error = nullptr);
// The same for a whole file's bytes.
double mp3DurationOfBytes(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Decodes a sound file completely with the mixer (opening the dummy device if none is open);
// gives its decoded length.
bool decodeSoundFile(const std::string& file, double& seconds, std::string& error);

}  // namespace irorov
