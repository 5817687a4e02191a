// SPDX-License-Identifier: MIT
#include "platform/audio/audio.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/core/log.h"
#include "platform/render/assets.h"

namespace irorov {
namespace {

// Loads and caches sound clips and routes playback to one current backend, either directly by id
// or through a voice held by each audio source. Backends and sources enter process-wide lists when
// constructed and leave them when destroyed, so a source can tell whether its backend still exists
// and the system can reach its engine's sources. Each frame the system advances a simulated clock,
// pauses or resumes held sources, and later starts sources waiting to play.
std::vector<AudioBackend*>& liveBackends() {
    static std::vector<AudioBackend*> v;
    return v;
}
AudioBackend*& installed() {
    static AudioBackend* b = nullptr;
    return b;
}
std::vector<AudioSource*>& sources() {
    static std::vector<AudioSource*> v;
    return v;
}

}  // namespace

AudioClip* AudioClip::load(const std::string& relativePath) {
    static std::map<std::string, std::unique_ptr<AudioClip>> cache;
    std::string file = Assets::path(relativePath);
    auto it = cache.find(file);
    if (it != cache.end()) return it->second.get();
    std::string error;
    double length = mp3Duration(file, &error);
    if (length < 0) {
        // One line a sound, whichever of its loaders meets the fault first.
        logOnce("sound:" + relativePath, "cannot load sound " + relativePath + ": " + error);
        // The failure is cached as well, so later loads of this file return null without reading
        // it again.
        cache[file] = nullptr;
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    size_t slash = relativePath.find_last_of('/');
    std::string base = slash == std::string::npos ? relativePath : relativePath.substr(slash + 1);
    // "Audio/sfx_button.mp3" has its slash at 5, leaving "sfx_button.mp3" and then "sfx_button"; a
    // name without a dot is kept whole.
    clip->name = base.substr(0, base.find_last_of('.'));
    clip->relativePath = relativePath;
    clip->file = file;
    clip->length = length;
    return (cache[file] = std::move(clip)).get();
}

AudioBackend::AudioBackend() {
    liveBackends().push_back(this);
}

AudioBackend::~AudioBackend() {
    std::erase(liveBackends(), this);
    // An earlier backend is not reinstated; current() turns to the fallback until another is
    // installed.
    if (installed() == this) installed() = nullptr;
}

// Compares addresses without dereferencing, so a pointer to a destroyed backend, or null, may be
// passed.
bool AudioBackend::isAlive(const AudioBackend* b) {
    auto& v = liveBackends();
    return std::find(v.begin(), v.end(), b) != v.end();
}

void AudioBackend::makeCurrent() {
    installed() = this;
}

AudioBackend& AudioBackend::current() {
    if (installed()) return *installed();
    // Code running without the platform (bare engines in tests) still gets a player.
    static std::unique_ptr<AudioBackend> fallback = createSimulated();
    return *fallback;
}

int NativeAudio::load(const std::string& relativePath) {
    return AudioBackend::current().load(relativePath);
}

void NativeAudio::play(int id) {
    AudioBackend::current().play(id);
}

void NativeAudio::pause(int id) {
    AudioBackend::current().pause(id);
}

void NativeAudio::seek(int id, int ms) {
    AudioBackend::current().seek(id, ms);
}

void NativeAudio::setVolume(int id, float left, float right) {
    left = clampf(left, 0, 1);
    // The sign is tested before clamping, since clamping first would turn the "same as left" mark
    // into 0 and mute the right side. Left 1.4 with right -0.5 becomes 1 and -1.
    AudioBackend::current().setVolume(id, left, right < 0 ? -1 : clampf(right, 0, 1));
}

bool NativeAudio::isPlaying(int id) {
    return AudioBackend::current().isPlaying(id);
}

AudioSource::AudioSource() {
    sources().push_back(this);
}

AudioSource::~AudioSource() {
    std::erase(sources(), this);
    if (voice_ >= 0 && AudioBackend::isAlive(backend_)) backend_->stopVoice(voice_);
}

// Voice numbers belong to the backend that gave them out, so a change of current backend requires
// a new one. On success backend_ is the current backend, which is why play() needs no isAlive
// check.
bool AudioSource::voiceReady() {
    AudioBackend& b = AudioBackend::current();
    if (voice_ < 0 || backend_ != &b) {
        backend_ = &b;
        voice_ = b.createVoice();
    }
    return voice_ >= 0;
}

void AudioSource::setVolume(float v) {
    // Stored even without a voice, so the next start() receives it.
    volume_ = clampf(v, 0, 1);
    if (voice_ >= 0 && AudioBackend::isAlive(backend_)) backend_->setVoiceVolume(voice_, volume_);
}

void AudioSource::play() {
    if (!voiceReady()) return;
    if (!clip || !isLive()) return;
    if (backend_->voicePaused(voice_))
        backend_->resumeVoice(voice_);
    else
        backend_->start(voice_, *clip, loop, volume_);
}

void AudioSource::pause() {
    if (voice_ < 0 || !AudioBackend::isAlive(backend_)) return;
    backend_->pauseVoice(voice_);
}

void AudioSource::stop() {
    if (voice_ < 0 || !AudioBackend::isAlive(backend_)) return;
    backend_->stopVoice(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && AudioBackend::isAlive(backend_) && backend_->voicePlaying(voice_);
}

void AudioSource::onLiveChanged(bool live) {
    if (live || voice_ < 0 || !AudioBackend::isAlive(backend_)) return;
    // An inactive object is silent; playWhenLive does not fire again on reactivation.
    if (backend_->voicePlaying(voice_) || backend_->voicePaused(voice_)) stop();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    backend_->makeCurrent();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::readInput(Engine& engine) {
    if (backend_->simulated()) backend_->advance(engine.time().deltaTime);
    // The sources of a held scene stand where they are and go on when the hold ends.
    if (engine.sceneHeld() == holding_) return;
    holding_ = engine.sceneHeld();
    for (AudioSource* s : sources()) {
        if (&s->object().engine() != &engine) continue;
        // Only audible sources are marked, so one the game had already paused stays paused when
        // the hold ends.
        if (holding_ && engine.isHeld(s->object()) && s->isPlaying()) {
            s->pause();
            s->heldPaused_ = true;
        } else if (!holding_ && s->heldPaused_) {
            s->heldPaused_ = false;
            s->play();
        }
    }
}

void AudioSystem::animate(Engine& engine, double) {
    // Copy: playing may add nothing, but a game hook elsewhere could add sources.
    std::vector<AudioSource*> list = sources();
    for (AudioSource* s : list) {
        // Sources that are not live or are held keep their turn for a later frame. Marking them
        // done here would lose the sound, as play() ignores a source that is not live.
        if (s->playWhenLiveDone_ || &s->object().engine() != &engine || !s->isLive() ||
            engine.isHeld(s->object()))
            continue;
        // The turn is used up even without a clip, so a clip assigned later needs its own play()
        // call.
        s->playWhenLiveDone_ = true;
        if (s->playWhenLive && s->clip) s->play();
    }
}

AudioSystem& installAudio(Engine& engine, bool simulated) {
    std::unique_ptr<AudioBackend> backend;
    if (!simulated) {
        std::string error;
        backend = AudioBackend::createMixer(error);
        if (!backend) {
            Log::line("audio: " + error);
            Log::notice("no audio device: the game runs silent");
        }
    }
    // Reached both when simulation was requested and when the mixer failed, so the system never
    // receives a null backend from that failure.
    if (!backend) backend = AudioBackend::createSimulated();
    return engine.addSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace irorov
