#pragma once
// AudioSource: plays one clip (looping or not) and any number of one-shots over it, at the
// source's volume and pitch. The whole playback state lives here, on the engine side, and the
// audio system advances it every frame in real time, so game code sees the same positions and
// ends with or without a sound device.
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/component.hpp"

namespace dravio {

class AudioSource : public Component {
    DRAVIO_COMPONENT(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;

    // ---- data ----
    float volume = 1.f;  // 0..1; levels above 1 play at full level
    float pitch = 1.f;   // playback speed; 1 is the clip as made, 2 an octave up
    bool loop = false;
    bool playOnAwake = true;  // starts playing whenever the source becomes enabled

    void fields(FieldVisitor& v) override;

    // ---- playback ----
    // Asset path of the clip, "" for none. Setting a new clip stops playback and loads it.
    const std::string& clip() const { return clipPath_; }
    void setClip(const std::string& assetPath);
    // Plays the clip from the start; a paused source carries on where it was. A clip that is
    // still loading starts as soon as it is ready.
    void play();
    void pause();
    // Stops the clip and every one-shot; the position goes back to the start.
    void stop();
    // Plays `clip` once over whatever plays, at volume × volumeScale.
    void playOneShot(const std::string& clip, float volumeScale = 1.f);
    // The clip or a one-shot is playing (or waiting for its clip to load to do so).
    bool isPlaying() const;
    bool isPaused() const { return state_ == PlayState::Paused; }
    PlayState state() const { return state_; }
    // Seconds into the clip.
    double time() const { return voice_.position; }
    void setTime(double seconds);
    // The loaded clip (null when none is set).
    const AudioClip* clipData() const { return voice_.clip.get(); }
    size_t oneShotCount() const { return oneShots_.size(); }

    // ---- engine side ----
    // Moves the playback on by `dt` real seconds: positions, the end of a clip that does not
    // loop, one-shots that finished, clips that turned out missing.
    void advance(double dt);
    // The voices the output should be playing now.
    void collectVoices(std::vector<const Voice*>& out);
    static const std::vector<AudioSource*>& all();

    // Most one-shots one source mixes at once; a new one beyond it replaces the oldest.
    static constexpr size_t kMaxOneShots = 8;

    // The volume tween running on this source (volume_tween.hpp), 0 for none.
    uint64_t volumeTween = 0;

    void onEnable() override;
    void onDisable() override;

private:
    void refresh(Voice& v, float scale);
    std::string clipPath_;
    PlayState state_ = PlayState::Stopped;
    Voice voice_;
    struct OneShot {
        Voice voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace dravio
