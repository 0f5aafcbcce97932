#pragma once
// SceneMusic: the scene's music. The menu scenes share one looping menu track, kept on a
// persistent object so that it runs on from one menu scene to the next; a run starts a fresh
// in-run track, never the one the last run started with, and fades it in. Around pauses the
// track fades and waits paused. Part of the SoundManager.
#include "engine/audio/audio_source.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class SoundManager;

class SceneMusic {
public:
    explicit SceneMusic(SoundManager& sound) : sound_(sound) {}

    CompRef<AudioSource> audioSourceMainMenuMusic;  // the menu track, looping
    CompRef<AudioSource> audioSourceInGameMusic;    // the in-run track

    // A menu scene: the menu track found running, or started.
    void setupMenuMusic();
    // While the menu plays, the in-run tracks go into the disk cache, so that a run's music
    // starts at once. Not worth the work when nobody can hear it.
    void warmInGameTracks();
    void startMenuMusic();
    void startInGameMusic();
    void fadeOutMenuMusic();
    void fadeInMenuMusic();
    void pauseMusic();
    void stopMusic();
    void resumeMusic();
    void fadeOutMusic(float time);
    void fadeInMusic(float time);

private:
    SoundManager& sound_;
};

}  // namespace dravio
