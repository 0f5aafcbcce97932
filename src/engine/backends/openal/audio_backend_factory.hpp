#pragma once
// Picks the sound output the game plays through, and says which in the log.
#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace dravio {

// Headless runs get the silent backend. Otherwise OpenAL Soft on the default device (which is
// its null output when ALSOFT_DRIVERS=null, as on CI and servers); when no device opens at all
// the silent backend takes over. Either way the game and its tests run the same.
std::unique_ptr<AudioBackend> openAudioBackend(bool headless);

}  // namespace dravio
