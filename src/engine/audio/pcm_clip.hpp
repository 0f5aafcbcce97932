#pragma once
// Sound data as the engine plays it, and the hook through which the game supplies clips that
// it makes itself (synthesized sounds and music) for asset paths such as "music/1".
#include <functional>
#include <string>
#include <vector>

namespace dravio {

struct PcmClip {
    int sampleRate = 44100;
    int channels = 1;            // 1 mono, 2 stereo (interleaved)
    std::vector<float> samples;  // -1 .. 1
    double seconds() const {
        return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

// A provider fills `out` for the asset paths it knows and returns false for the others.
using ClipProvider = std::function<bool(const std::string& assetPath, PcmClip& out)>;

// Registered providers are asked in order when a clip is loaded (declared here, defined by
// the audio module). `version` changes the on-disk cache key when the provider's sounds change.
void addClipProvider(ClipProvider provider, int version);

struct ClipProviderRegistrar {
    ClipProviderRegistrar(ClipProvider p, int version) { addClipProvider(std::move(p), version); }
};

}  // namespace dravio

namespace dravio {
struct ClipProviderEntry {
    ClipProvider provider;
    int version;
};
// The providers in registration order.
const std::vector<ClipProviderEntry>& clipProviders();
}  // namespace dravio
