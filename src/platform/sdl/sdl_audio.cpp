// SPDX-License-Identifier: MIT
// The desktop player on SDL2_mixer. Every native id and every audio source has a channel of its
// own, so sounds never steal each other's channel. Mixer chunks cannot seek, so a seek to a
// later position plays a borrowed view of the decoded samples from that offset.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/assets.h"

namespace irorov {
namespace {

// Plays sounds through SDL2_mixer for two kinds of user: sounds loaded once and addressed by id,
// and voices, which are bare channel numbers given a clip at each start. Both take channels from
// one growing pool and share decoded chunks from one cache, which frees them when the player is
// destroyed. Seeking works on bytes, so times are converted through the format of the open device.
// The device must be open before anything is loaded or played; the duration check at the end opens
// one for itself when none is.
int bytesPerFrame() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return 4;
    return SDL_AUDIO_BITSIZE(format) / 8 * channels;
}

int bytesPerSecond() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The fallback is the format openDevice asks for: 44100 frames a second, two channels of 16
    // bits, so 176400 bytes.
    if (!Mix_QuerySpec(&freq, &format, &channels)) return 44100 * 4;
    return freq * (SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

// ALSA writes its complaints about a missing sound card straight to standard error; the caller
// reports the failure in one line of its own instead.
class QuietStandardError {
  public:
    // Redirects descriptor 2 itself, because a C library writes there without passing through this
    // program's streams. It holds for the whole process, so keep the object's life short. The
    // flush first sends text already buffered to the real output.
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        // Without a saved copy the descriptor was never redirected, so there is nothing to
        // restore.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

bool openDevice(std::string& error) {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The message is taken before the shutdown calls, and the subsystem started above is
        // released, so a failed open leaves nothing for the caller to undo.
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

class MixerAudio : public AudioBackend {
  public:
    ~MixerAudio() override {
        // False when the device failed to open; openDevice has then already shut down what it
        // started.
        if (!open_) return;
        // Channels may still be reading the chunks freed below, so all are stopped first.
        Mix_HaltChannel(-1);
        for (Native& n : natives_)
            if (n.view) Mix_FreeChunk(n.view);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
        if (!openDevice(error)) return false;
        allocated_ = Mix_AllocateChannels(32);
        open_ = true;
        return true;
    }

    bool simulated() const override { return false; }

    // The id is an index into natives_, which never shrinks, so ids stay valid. A sound that
    // failed to load still gets one, and play() and seek() ignore it for its null chunk.
    int load(const std::string& relativePath) override {
        Native n;
        n.chunk = chunk(Assets::path(relativePath), relativePath);
        n.channel = newChannel();
        natives_.push_back(n);
        return int(natives_.size()) - 1;
    }

    void play(int id) override {
        Native* n = native(id);
        if (!n || !n->chunk) return;
        int ch = n->channel;
        // The mixer counts a paused channel as playing, so this test has to come before the next
        // one, which would otherwise leave a paused sound silent.
        if (Mix_Playing(ch) && Mix_Paused(ch)) {
            Mix_Resume(ch);
            return;
        }
        if (Mix_Playing(ch)) return;
        startAt(*n);
    }

    void pause(int id) override {
        if (Native* n = native(id); n && Mix_Playing(n->channel)) Mix_Pause(n->channel);
    }

    void seek(int id, int ms) override {
        Native* n = native(id);
        if (!n || !n->chunk) return;
        // Read before the halt, which would make it false. A sound that was silent or paused just
        // keeps the offset for its next play().
        bool wasAudible = Mix_Playing(n->channel) && !Mix_Paused(n->channel);
        Mix_HaltChannel(n->channel);
        n->offsetMs = std::max(0, ms);
        if (wasAudible) startAt(*n);
    }

    void setVolume(int id, float left, float right) override {
        Native* n = native(id);
        if (!n) return;
        // A negative right means the same volume on both sides.
        if (right < 0) right = left;
        float loud = std::max(left, right);
        // The louder side sets the volume and panning lowers the other: left 0.25 and right 0.5
        // give volume 64 of 128 and panning 127 and 255. At zero the panning is skipped, as it
        // would divide by zero.
        Mix_Volume(n->channel, int(loud * MIX_MAX_VOLUME + 0.5f));
        if (loud > 0) Mix_SetPanning(n->channel, Uint8(left / loud * 255), Uint8(right / loud * 255));
    }

    bool isPlaying(int id) const override {
        const Native* n = id >= 0 && id < int(natives_.size()) ? &natives_[id] : nullptr;
        return n && Mix_Playing(n->channel) && !Mix_Paused(n->channel);
    }

    void suspend(bool held) override {
        if (held) {
            // Only channels audible now are noted, so a sound the game had paused itself stays
            // paused on release.
            for (int ch = 0; ch < next_; ++ch)
                if (Mix_Playing(ch) && !Mix_Paused(ch)) {
                    Mix_Pause(ch);
                    held_.push_back(ch);
                }
        } else {
            for (int ch : held_) Mix_Resume(ch);
            held_.clear();
        }
    }

    int createVoice() override { return newChannel(); }

    void start(int ch, const AudioClip& clip, bool loop, float volume) override {
        Mix_Chunk* c = chunk(clip.file, clip.relativePath);
        // Halted before the null check, so a clip that cannot be loaded leaves the voice silent
        // rather than playing its previous clip.
        Mix_HaltChannel(ch);
        if (!c) return;
        Mix_Volume(ch, int(volume * MIX_MAX_VOLUME + 0.5f));
        Mix_PlayChannel(ch, c, loop ? -1 : 0);
    }
    void pauseVoice(int ch) override {
        if (Mix_Playing(ch)) Mix_Pause(ch);
    }
    void resumeVoice(int ch) override { Mix_Resume(ch); }
    void stopVoice(int ch) override { Mix_HaltChannel(ch); }
    void setVoiceVolume(int ch, float v) override { Mix_Volume(ch, int(v * MIX_MAX_VOLUME + 0.5f)); }
    bool voicePlaying(int ch) const override { return Mix_Playing(ch) && !Mix_Paused(ch); }
    bool voicePaused(int ch) const override { return Mix_Playing(ch) && Mix_Paused(ch); }

  private:
    struct Native {
        Mix_Chunk* chunk = nullptr;
        Mix_Chunk* view = nullptr;  // the samples from offsetMs on
        int channel = 0;
        int offsetMs = 0;
    };

    Native* native(int id) { return id >= 0 && id < int(natives_.size()) ? &natives_[id] : nullptr; }

    int newChannel() {
        int ch = next_++;
        // Doubling keeps growth rare: the 33rd channel raises 32 to 64.
        if (next_ > allocated_) allocated_ = Mix_AllocateChannels(std::max(next_, allocated_ * 2));
        return ch;
    }

    Mix_Chunk* chunk(const std::string& file, const std::string& name) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) logOnce("sound:" + name, "cannot load sound " + name + ": " + Mix_GetError());
        // A failed load is stored as null, so the file is not tried again.
        return chunks_[file] = c;
    }

    void startAt(Native& n) {
        // The channel is idle here, as play() and seek() make sure, so the view of the previous
        // start can go. Freeing it leaves the samples, which belong to the chunk.
        if (n.view) {
            Mix_FreeChunk(n.view);
            n.view = nullptr;
        }
        Mix_Chunk* c = n.chunk;
        Uint32 offset = Uint32(double(n.offsetMs) / 1000.0 * bytesPerSecond());
        // Rounded down to a whole frame, or the channels would swap or samples split: 3 ms at
        // 176400 bytes a second is byte 529, which becomes 528 with 4-byte frames.
        offset -= offset % bytesPerFrame();
        // A seek to the end or beyond plays nothing and rewinds, so the next play() starts from
        // the top.
        if (offset >= c->alen) {
            n.offsetMs = 0;
            return;
        }
        if (offset > 0) {
            n.view = Mix_QuickLoad_RAW(c->abuf + offset, c->alen - offset);
            if (!n.view) return;
            n.view->volume = c->volume;
            c = n.view;
        }
        n.offsetMs = 0;  // a later play after the sound ends starts from the top
        Mix_PlayChannel(n.channel, c, 0);
    }

    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Native> natives_;
    std::vector<int> held_;  // channels suspend() paused
    int next_ = 0, allocated_ = 0;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> AudioBackend::createMixer(std::string& error) {
    auto m = std::make_unique<MixerAudio>();
    if (!m->open(error)) return nullptr;
    return m;
}

// Uses the mixer as it is when one is open, and otherwise opens the device and closes it again
// before returning. `seconds` is set only on success.
bool decodeSoundFile(const std::string& file, double& seconds, std::string& error) {
    bool opened = false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) {
        if (!openDevice(error)) {
            error = "no audio device: " + error;
            return false;
        }
        opened = true;
    }
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        error = Mix_GetError();
    } else {
        // The mixer converts a chunk to the device's format on loading, so its byte length divided
        // by the device's rate is its duration. This must come before the device is closed.
        seconds = double(c->alen) / bytesPerSecond();
        Mix_FreeChunk(c);
    }
    if (opened) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return c != nullptr;
}

}  // namespace irorov
