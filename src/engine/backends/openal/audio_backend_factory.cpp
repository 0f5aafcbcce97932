/*
 * Tries OpenAL only when not headless and falls back to the silent backend, so the result is never
 * null; OpenAL's null output still counts as a successful open.
 */
#include "engine/backends/openal/audio_backend_factory.hpp"

#include "engine/backends/openal/openal_backend.hpp"
#include "engine/core/log.hpp"

namespace dravio {

std::unique_ptr<AudioBackend> openAudioBackend(bool headless) {
    if (headless) {
        log::info("audio: headless run, sounds are kept silent");
        return std::make_unique<SilentAudioBackend>();
    }
    std::string why;
    if (auto al = OpenAlBackend::open(why)) {
        if (!al->audible()) log::info("audio: OpenAL Soft opened its null output; sounds are kept but not heard");
        return al;
    }
    log::warn("audio: {}; sounds are kept silent", why);
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace dravio
