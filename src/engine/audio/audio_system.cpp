/*
 * Splits each frame in two: frameStart() moves the master fade and every source's position, and
 * frameEnd() hands the resulting voices and gain to the backend. The voice list points into the
 * sources, so it is rebuilt every time just before use. While the app is paused, time stands still
 * here but voices are still handed over.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace dravio {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // From here on backend_ is never null, so the other methods use it unchecked.
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::installed(Engine& engine) {
    if (!engine.dataDir().empty())
        clipLibrary().setCacheDir(std::filesystem::path(engine.dataDir()) / "cache" / "audio");
    log::info("audio: playing through {}", backend_->describe());
}

void AudioSystem::setMasterVolume(float v) {
    master_ = std::clamp(v, 0.f, 1.f);
    // Ends a running fade, which would otherwise overwrite this level at the next frame.
    fadeSeconds_ = 0.f;
}

void AudioSystem::fadeMasterVolume(float target, float seconds) {
    target = std::clamp(target, 0.f, 1.f);
    // Written as a negation so that NaN also takes the immediate path.
    if (!(seconds > 0.f)) {
        setMasterVolume(target);
        return;
    }
    // Starts from the current level, so a fade that interrupts another does not jump.
    fadeFrom_ = master_;
    fadeTo_ = target;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0.f;
}

void AudioSystem::frameStart() {
    if (appPaused_) return;
    const double dt = Time::unscaledDeltaTime();
    if (fadeSeconds_ > 0.f) {
        fadeElapsed_ += static_cast<float>(dt);
        const float k = std::min(1.f, fadeElapsed_ / fadeSeconds_);
        // Fading from 1 to 0.2 over 2 s, after 0.5 s k is 0.25 and the level 0.8.
        master_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * k;
        if (k >= 1.f) fadeSeconds_ = 0.f;
    }
    // A copy: a source's hooks never run from here, but stay safe if one ever does.
    const std::vector<AudioSource*> sources = AudioSource::all();
    for (AudioSource* s : sources) s->advance(dt);
}

void AudioSystem::frameEnd() {
    voices_.clear();
    for (AudioSource* s : AudioSource::all()) s->collectVoices(voices_);
    // The applied gain starts at -1, outside the valid range, so the first frame sends it.
    if (master_ != appliedMaster_) {
        backend_->setMasterGain(master_);
        appliedMaster_ = master_;
    }
    backend_->update(voices_);
}

void AudioSystem::appPaused(bool paused) {
    appPaused_ = paused;
    backend_->setOutputPaused(paused);
}

AudioSystem* audioSystem() { return Engine::exists() ? Engine::get().system<AudioSystem>() : nullptr; }

}  // namespace dravio
