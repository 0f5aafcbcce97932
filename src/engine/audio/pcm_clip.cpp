/*
 * Keeps the clip providers in registration order, in a function-local static that registrars can
 * fill during static initialization.
 */
#include "engine/audio/pcm_clip.hpp"

namespace dravio {

static std::vector<ClipProviderEntry>& providers() {
    static std::vector<ClipProviderEntry> list;
    return list;
}

void addClipProvider(ClipProvider p, int version) { providers().push_back({std::move(p), version}); }

const std::vector<ClipProviderEntry>& clipProviders() { return providers(); }

}  // namespace dravio
