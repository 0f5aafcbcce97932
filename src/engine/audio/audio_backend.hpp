#pragma once
// What the sound output sees of the game's sources. The engine side keeps every source's state
// (playing, paused or stopped, position, the end of a clip that does not loop); once a frame the
// audio system hands the live voices to the backend, which makes its output match them. The
// silent backend plays nothing, so a run without a sound device behaves exactly like one with.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace dravio {

enum class PlayState { Stopped, Playing, Paused };

// One clip playing on a source: the source's own clip, or a one-shot mixed over it.
struct Voice {
    uint64_t id = 0;  // unique for the process
    ClipHandle clip;
    PlayState state = PlayState::Stopped;
    double position = 0;  // seconds into the clip
    float gain = 1.f;     // 0..1, already multiplied out
    float pitch = 1.f;    // playback speed, > 0
    bool loop = false;
    bool oneShot = false;
    // Changes whenever playback (re)starts at `position` (play from the start, a seek), so the
    // backend knows to jump rather than carry on.
    uint32_t startSerial = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // For the log: which output the game plays through.
    virtual std::string describe() const = 0;
    // False for outputs nobody hears (the silent backend, a null device).
    virtual bool audible() const = 0;
    // Makes the output match `voices`; voices missing from the list have ended.
    virtual void update(const std::vector<const Voice*>& voices) = 0;
    // The app went to the background (true) or came back (false).
    virtual void setOutputPaused(bool paused) {}
    // The master volume over every voice (the listener's gain), 0..1.
    virtual void setMasterGain(float gain) {}
};

// No output at all: tests, the headless runner, machines without a sound device.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string describe() const override { return "silent (no output)"; }
    bool audible() const override { return false; }
    void update(const std::vector<const Voice*>& voices) override { lastVoiceCount = voices.size(); }
    void setMasterGain(float gain) override { masterGain = gain; }
    size_t lastVoiceCount = 0;
    float masterGain = 1.f;
};

}  // namespace dravio
