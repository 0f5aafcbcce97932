#pragma once
// The audio part of the frame: at the start of every frame it moves every source's playback on
// by the real time that passed (audio does not slow down with the time scale), at the end it
// hands the voices to the output backend. Sources on persistent objects keep playing across
// scene loads because nothing here cares about scenes.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/engine.hpp"

namespace dravio {

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }

    // The master volume over all the game's sounds, 0..1: a full-screen video fades the game
    // behind it and back. Fades run in real time, so they also run while the game is paused.
    float masterVolume() const { return master_; }
    void setMasterVolume(float v);
    void fadeMasterVolume(float target, float seconds);
    bool masterFading() const { return fadeSeconds_ > 0.f; }

    void frameStart() override;
    void frameEnd() override;
    void appPaused(bool paused) override;
    // Puts the clip cache in <dataDir>/cache/audio (memory only without a data folder).
    void installed(Engine& engine) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<const Voice*> voices_;
    bool appPaused_ = false;
    float master_ = 1.f;
    float fadeFrom_ = 1.f, fadeTo_ = 1.f, fadeSeconds_ = 0.f, fadeElapsed_ = 0.f;
    float appliedMaster_ = -1.f;  // the gain last handed to the backend
};

// The engine's audio system, null when none is installed.
AudioSystem* audioSystem();

}  // namespace dravio
