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

    void frameStart() override;
    void frameEnd() override;
    void appPaused(bool paused) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<const Voice*> voices_;
    bool appPaused_ = false;
};

// Among the systems: after the tweens, so that the volumes of a frame are final.
constexpr int kAudioSystemOrder = 900;

// Adds an audio system over `backend` to the engine, with the clip cache in
// <dataDir>/cache/audio (memory only without a data folder). The system takes itself out of
// the engine when destroyed; keep it alive as long as the engine runs.
std::unique_ptr<AudioSystem> installAudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);

// The engine's audio system, null when none is installed.
AudioSystem* audioSystem();

}  // namespace dravio
