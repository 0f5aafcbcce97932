#include "game/audio/scene_music.hpp"

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/volume_tween.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {

namespace {

// The menu track's level while something covers it (fadeOutMenuMusic), 0..1; kept a hair
// above silence so that the track runs on.
constexpr float MENU_MUSIC_DUCKED = 0.005f;
// Seconds of the menu track's fades.
constexpr float MENU_MUSIC_FADE = 0.5f;
// Seconds of the in-run track's fade-in at the start of a run.
constexpr float IN_GAME_MUSIC_FADE_IN = 1.5f;

constexpr const char* MENU_MUSIC_OBJECT = "MenuMusic";
constexpr const char* MENU_MUSIC_CLIP = "music/menu1";

}  // namespace

void SceneMusic::setupMenuMusic() {
    if (GameObject* kept = world().find(MENU_MUSIC_OBJECT)) {
        if (auto* src = kept->getComponent<AudioSource>()) {
            // Left over from an earlier menu scene: the track just runs on.
            audioSourceMainMenuMusic.reset(src);
            return;
        }
        log::warn("SoundManager: \"{}\" has no audio source; giving it one", MENU_MUSIC_OBJECT);
    }
    GameObject* go = world().find(MENU_MUSIC_OBJECT);
    if (!go) {
        go = world().create(MENU_MUSIC_OBJECT);
        go->markPersistent();
    }
    auto* src = go->addComponent<AudioSource>();
    src->playOnAwake = false;
    audioSourceMainMenuMusic.reset(src);
    src->setClip(MENU_MUSIC_CLIP);
    src->loop = true;
    sound_.setMusicVolume(SoundManager::musicVolume);
    startMenuMusic();
}

void SceneMusic::warmInGameTracks() {
    AudioSystem* audio = audioSystem();
    if (audio && audio->backend().audible()) {
        std::vector<std::string> tracks;
        for (int n = 1; n <= SoundManager::IN_GAME_TRACKS; ++n) tracks.push_back("music/" + std::to_string(n));
        clipLibrary().warm(tracks);
    }
}

void SceneMusic::startMenuMusic() {
    AudioSource* s = audioSourceMainMenuMusic.get();
    if (s && !s->isPlaying()) s->play();
}

void SceneMusic::startInGameMusic() {
    AudioSource* s = audioSourceInGameMusic.get();
    if (!s || s->isPlaying()) return;
    // Never the track the last run started with.
    int n = 0;
    do {
        n = Random::range(1, SoundManager::IN_GAME_TRACKS + 1);
    } while (n == GameStateManager::lastPlayedMusicNo);
    s->setClip("music/" + std::to_string(n));
    GameStateManager::lastPlayedMusicNo = n;
    sound_.startRoutine(
        sound_.fadein(SoundManager::musicVolume * SoundManager::MUSIC_VOLUME_KATSAYISI, IN_GAME_MUSIC_FADE_IN, s));
}

void SceneMusic::fadeOutMenuMusic() {
    if (AudioSource* s = sound_.need(audioSourceMainMenuMusic, "audioSourceMainMenuMusic", "fadeOutMenuMusic"))
        tween::volume(*s, MENU_MUSIC_DUCKED, MENU_MUSIC_FADE);
}

void SceneMusic::fadeInMenuMusic() {
    if (AudioSource* s = sound_.need(audioSourceMainMenuMusic, "audioSourceMainMenuMusic", "fadeInMenuMusic"))
        tween::volume(*s, SoundManager::MENU_MUSIC_VOLUME_KATSAYISI * SoundManager::musicVolume, MENU_MUSIC_FADE);
}

void SceneMusic::pauseMusic() {
    if (AudioSource* s = sound_.need(audioSourceInGameMusic, "audioSourceInGameMusic", "pauseMusic")) s->pause();
}

void SceneMusic::stopMusic() {
    if (AudioSource* s = sound_.need(audioSourceInGameMusic, "audioSourceInGameMusic", "stopMusic")) s->stop();
}

void SceneMusic::resumeMusic() {
    if (AudioSource* s = sound_.need(audioSourceInGameMusic, "audioSourceInGameMusic", "resumeMusic")) s->play();
}

void SceneMusic::fadeOutMusic(float time) {
    if (AudioSource* s = sound_.need(audioSourceInGameMusic, "audioSourceInGameMusic", "fadeOutMusic"))
        tween::volume(*s, 0.f, time, TweenOptions().realTime().then(sound_.whileAlive([this] { pauseMusic(); })));
}

void SceneMusic::fadeInMusic(float time) {
    // The track stays paused while its level comes back and plays at full level from the end.
    if (AudioSource* s = sound_.need(audioSourceInGameMusic, "audioSourceInGameMusic", "fadeInMusic"))
        tween::volume(*s, SoundManager::MUSIC_VOLUME_KATSAYISI * SoundManager::musicVolume, time,
                      TweenOptions().realTime().then(sound_.whileAlive([this] { resumeMusic(); })));
}

}  // namespace dravio
