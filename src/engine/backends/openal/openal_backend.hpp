#pragma once
// Sound through OpenAL Soft: one device and context, an AL source per voice (taken from a pool
// and given back when the voice ends), one AL buffer per loaded clip. Everything plays flat at
// the listener: the game's sounds are the car's own and the world's, not placed in space.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

// The OpenAL types stay out of the header (only this backend includes OpenAL).
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace dravio {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the default device; null with `why` set when there is none or it fails.
    static std::unique_ptr<OpenAlBackend> open(std::string& why);
    ~OpenAlBackend() override;

    std::string describe() const override;
    bool audible() const override { return audible_; }
    void update(const std::vector<const Voice*>& voices) override;
    void setOutputPaused(bool paused) override;
    void setMasterGain(float gain) override;

    // Most AL sources the game takes; OpenAL Soft mixes up to 256 by default.
    static constexpr size_t kMaxSources = 64;

    size_t sourcesInUse() const { return voices_.size(); }
    size_t buffersLoaded() const { return buffers_.size(); }

private:
    OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context);
    struct Playing {
        unsigned source = 0;
        uint64_t clipId = 0;
        uint32_t serial = 0;
        PlayState applied = PlayState::Stopped;
        float gain = -1.f;
        float pitch = -1.f;
        int loop = -1;
        uint64_t lastSeenFrame = 0;
    };
    struct Buffer {
        unsigned buffer = 0;
        std::weak_ptr<AudioClip> clip;
    };
    unsigned bufferFor(const ClipHandle& clip);
    bool takeSource(unsigned& out);
    void giveBack(Playing& p);
    void dropUnusedBuffers();
    void checkError(const char* what);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::string deviceName_;
    bool audible_ = true;
    bool canPauseDevice_ = false;
    std::unordered_map<uint64_t, Playing> voices_;  // voice id -> its AL source
    std::unordered_map<uint64_t, Buffer> buffers_;  // clip id -> AL buffer
    std::vector<unsigned> freeSources_;
    size_t sourcesMade_ = 0;
    uint64_t frame_ = 0;
    bool warnedFull_ = false;
    int errorsLogged_ = 0;
};

}  // namespace dravio
