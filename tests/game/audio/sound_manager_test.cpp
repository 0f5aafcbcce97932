// The sound manager in menu and run scenes: first-launch volumes, the level rule of every
// source, the menu track across scene changes, the in-run track's fade-in and choice, the
// one-shot lists, pause fades, and scenes that leave sources out.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#include "../../param_names.hpp"
#include "../../platform/log_capture.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/core/registry.hpp"
#include "sound_fixture.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// The clip of the newest one-shot playing on `s`.
std::string lastOneShot(AudioSource* s) {
    // The search runs from the back, which relies on collectVoices listing older voices first.
    // Looping or plain voices are passed over, and an empty string means that no one-shot is
    // there.
    std::vector<const Voice*> v;
    s->collectVoices(v);
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if ((*it)->oneShot) return (*it)->clip->path();
    return "";
}

TEST_F(SoundTest, FirstLaunchStoresThreeQuartersAndTheMenuTrackPlaysAt0_5625) {
    // The fixture gives a fresh store, so this load is the first launch: the manager must set its
    // static volumes and also write them, with the played-once flag, to the save.
    SoundManager* sm = load("menu");
    ASSERT_NE(sm, nullptr);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.75f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, 0.75f);
    EXPECT_TRUE(SaveGameManager::getPlayedOnce());
    EXPECT_FLOAT_EQ(SaveGameManager::getSoundVolume(), 0.75f);
    EXPECT_FLOAT_EQ(SaveGameManager::getMusicVolume(), 0.75f);

    AudioSource* music = menuMusic();
    ASSERT_NE(music, nullptr);
    // The track has to outlive its scene, or changing menus would cut it off.
    EXPECT_TRUE(music->gameObject().persistent());
    EXPECT_EQ(sm->music.audioSourceMainMenuMusic.get(), music);
    EXPECT_EQ(music->clip(), "music/menu1");
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    // The menu track's own coefficient 0.75 times the music volume 0.75.
    EXPECT_FLOAT_EQ(music->volume, 0.5625f);
}

TEST_F(SoundTest, ReturningPlayerKeepsStoredVolumes) {
    // This also sets the played-once flag, which is what makes the player a returning one.
    storedVolumes(0.4f, 0.2f);
    load("menu");
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(menuMusic()->volume, 0.75f * 0.2f);
}

// A stored volume is used only when it is a number in 0..1; anything else gives the
// first-launch level (with inf the in-run music's fade-in would never end).
struct StoredVolumeCase {
    // The value written to the save, and the level the manager must end up with.
    float stored, used;
};
void PrintTo(const StoredVolumeCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class StoredVolumes : public SoundTest, public ::testing::WithParamInterface<StoredVolumeCase> {};

TEST_P(StoredVolumes, OnlyVolumesIn0To1AreUsed) {
    // Must exist before the load, because that is when the stored values are read and refused.
    dravio::testing::LogCapture log;
    storedVolumes(GetParam().stored, GetParam().stored);
    load("menu");
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, GetParam().used);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, GetParam().used);
    EXPECT_FLOAT_EQ(menuMusic()->volume, 0.75f * GetParam().used);
    // NaN differs from every number, so its case counts as refused too, as it should.
    const bool refused = GetParam().used != GetParam().stored;
    size_t warnings = 0;
    for (auto& l : log.lines())
        if (l.find("is not a volume in 0..1") != std::string::npos) ++warnings;
    // The same number is stored for sound and for music, so a refused one is reported twice, once
    // for each.
    EXPECT_EQ(warnings, refused ? 2u : 0u);
}

// Both ends of the range are valid and 1.01 lies just outside. NaN fails every comparison, so a
// check that only rejects values below 0 or above 1 would let it through.
INSTANTIATE_TEST_SUITE_P(Values, StoredVolumes,
                         ::testing::Values(StoredVolumeCase{0.f, 0.f}, StoredVolumeCase{1.f, 1.f},
                                           StoredVolumeCase{0.4f, 0.4f}, StoredVolumeCase{NAN, 0.75f},
                                           StoredVolumeCase{INFINITY, 0.75f}, StoredVolumeCase{1e30f, 0.75f},
                                           StoredVolumeCase{-1.f, 0.75f}, StoredVolumeCase{1.01f, 0.75f}),
                         PrintedName());

struct Volumes {
    float sv, mv;
};
void PrintTo(const Volumes& v, std::ostream* os) { *os << "sound " << v.sv << " music " << v.mv; }

class LevelRules : public SoundTest, public ::testing::WithParamInterface<Volumes> {};

TEST_P(LevelRules, EverySourceFollowsItsCoefficient) {
    const float sv = GetParam().sv, mv = GetParam().mv;
    storedVolumes(sv, mv);
    SoundManager* sm = load("lvl_son2_truck");
    // This siren is not taken from the scene: the test makes a source and hands it over through
    // the setter, after which it must follow the sound volume like the others.
    auto* siren = w().create("siren")->addComponent<AudioSource>();
    sm->ambient.setAudioAmbulanceSiren(siren);
    // The engine has a level of its own besides its coefficient. With 0.5 here and a sound volume
    // of 0.75 the source gets 1.1 * 0.5 * 0.75 = 0.4125.
    sm->car.setCarEngineVolume(0.5f, false);
    // Each source's level is a fixed coefficient times the sound volume. Blow-off alone also
    // depends on the music volume: with both at 0.75 it is 0.75 * (0.12 + 0.12) = 0.18.
    // Coefficients above 1, such as the siren's 1.28, must reach the volume field unclamped.
    const std::map<std::string, std::pair<AudioSource*, float>> expected = {
        {"engine", {sm->car.audioCarEngine.get(), 1.1f * 0.5f * sv}},
        {"horn", {sm->car.audioCarHorn.get(), 0.78f * sv}},
        {"siren", {siren, 1.28f * sv}},
        {"ourSiren", {sm->ambient.audioOurAmbulanceSiren.get(), 0.7f * sv}},
        {"crash", {sm->effects.audioCrash.get(), sv}},
        {"horns", {sm->effects.audioHorns.get(), 0.9f * sv}},
        {"hits", {sm->effects.audioHits.get(), 0.7f * sv}},
        {"skid", {sm->effects.audioSkid.get(), 0.9f * sv}},
        {"pass", {sm->effects.audioTrafficPass.get(), sv}},
        {"backfire", {sm->effects.audioBackFire.get(), 0.5f * sv}},
        {"blowoff", {sm->effects.audioBlowOff.get(), sv * (0.12f + 0.16f * mv)}},
        {"thunder", {sm->effects.audioThunder.get(), 1.25f * sv}},
        {"coin", {sm->effects.audioGUICoin.get(), sv}},
        {"whoosh", {sm->effects.audioGUIFuuyt.get(), 0.2f * sv}},
    };
    for (auto& [name, e] : expected) {
        ASSERT_NE(e.first, nullptr) << name;
        EXPECT_NEAR(e.first->volume, e.second, 1e-6) << name;
    }
    // Music follows the music volume only, and the sliders re-apply each side on its own.
    sm->setMusicVolume(0.5f);
    // 0.7 * 0.5; the crash level on the next line must not have moved.
    EXPECT_NEAR(sm->music.audioSourceInGameMusic->volume, 0.35f, 1e-6);
    EXPECT_NEAR(sm->effects.audioCrash->volume, sv, 1e-6);
    sm->setSoundVolume(0.2f);
    EXPECT_NEAR(sm->effects.audioHits->volume, 0.14f, 1e-6);
    // Uses the music volume set a moment ago, not the stored one: 0.2 * (0.12 + 0.08) = 0.04.
    EXPECT_NEAR(sm->effects.audioBlowOff->volume, 0.2f * (0.12f + 0.16f * 0.5f), 1e-6);
    EXPECT_NEAR(sm->music.audioSourceInGameMusic->volume, 0.35f, 1e-6);
}

// The pairs with one volume at 0 and the other at 1 show up a source that is tied to the wrong
// volume, which equal volumes would hide.
INSTANTIATE_TEST_SUITE_P(Volumes, LevelRules,
                         ::testing::Values(Volumes{1, 1}, Volumes{0.75f, 0.75f}, Volumes{1, 0}, Volumes{0, 1}),
                         PrintedName());

TEST_F(SoundTest, BlowOffLevelAtTheEnds) {
    storedVolumes(1, 1);
    SoundManager* sm = load("lvl_son2_truck");
    // With both volumes at 1 the level is 0.12 + 0.16.
    EXPECT_NEAR(sm->effects.audioBlowOff->volume, 0.28f, 1e-6);
    sm->setMusicVolume(0);
    // The sound volume is already 1; setting it again makes the effects' levels be worked out anew
    // with the music volume now at 0.
    sm->setSoundVolume(1);
    EXPECT_NEAR(sm->effects.audioBlowOff->volume, 0.12f, 1e-6);
}

TEST_F(SoundTest, InRunTrackRisesByOneNinetiethAFrameAndStopsAt0_525AfterAbout0_8s) {
    // As in the game: the scene is asked for and replaces the current one at the end of a frame.
    w().loadScene("lvl_son2_truck");  // first launch: music volume 0.75
    // The scene asked for above comes in during this frame, so the manager can be looked up only
    // afterwards, and the clock for the fade is read after it too.
    engine->frame();
    const double loadedAt = Time::realtimeSinceStartup();
    SoundManager* sm = w().find("SoundManager")->getComponent<SoundManager>();
    AudioSource* music = sm->music.audioSourceInGameMusic.get();
    ASSERT_NE(music, nullptr);
    const int n = GameStateManager::lastPlayedMusicNo;
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 7);
    EXPECT_EQ(music->clip(), "music/" + std::to_string(n));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(sm->fadingIn);
    EXPECT_NEAR(music->volume, 1.f / 90.f, 1e-6) << "the first step comes with the scene";

    double reachedAt = -1;
    float previous = music->volume;
    for (int f = 1; f <= 120; ++f) {
        engine->frame();
        if (reachedAt < 0) {
            // After frame f the level is (f + 1) / 90. The target is 0.7 * 0.75 = 0.525, or 47.25
            // steps, so it is passed at the 48th step, in frame 47, about 0.783 s after the load.
            EXPECT_NEAR(music->volume - previous, 1.f / 90.f, 1e-5) << "frame " << f;
            if (music->volume >= 0.525f) reachedAt = Time::realtimeSinceStartup() - loadedAt;
        } else {
            // Compared exactly: once the target is passed, even a tiny further change is an error.
            EXPECT_EQ(music->volume, previous) << "no more rising at frame " << f;
        }
        previous = music->volume;
    }
    EXPECT_NEAR(reachedAt, 0.8, 1.5 * kDt);
    EXPECT_GE(music->volume, 0.525f);
    // The last step is not trimmed to the target, so the level may end up to one step above it;
    // here it is 48 / 90, about 0.533.
    EXPECT_LT(music->volume, 0.525f + 1.f / 90.f);
    EXPECT_FALSE(sm->fadingIn);
}

TEST_F(SoundTest, ConsecutiveRunsNeverStartWithTheSameTrack) {
    std::set<int> heard;
    // Not a track number, so the first run has nothing to clash with.
    int last = 0;
    for (int run = 0; run < 40; ++run) {
        // The two run scenes alternate, so the last track must be remembered across scenes and not
        // within one manager.
        load(run % 2 ? "lvl_son4" : "lvl_son2_truck");
        const int n = GameStateManager::lastPlayedMusicNo;
        EXPECT_NE(n, last) << "run " << run;
        heard.insert(n);
        last = n;
    }
    // Forty runs give each of the seven tracks ample chance to come up, and the exact set also
    // rules out a number outside 1 to 7.
    EXPECT_EQ(heard, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SoundTest, SoundVolumeZeroSilencesEffectsButNotTheMusic) {
    storedVolumes(0.f, 1.f);
    SoundManager* sm = load("lvl_son2_truck");
    sm->car.setCarEngineSound("sounds/engine_0", false);
    sm->car.setCarEngineVolume(0.5f, false);
    sm->car.playCarEngine(false);
    sm->car.playCarHorn();
    sm->effects.playCrashAudio(40.f);
    sm->effects.playTrafficPass();
    sm->effects.playRandomHornType(1);
    sm->effects.playGUICoin();
    // Clips load in the background, so the effects are given theirs before time moves on.
    settle();
    // Long enough for the music's fade-in to finish: 0.7 at 1/90 a frame takes 63 frames, a little
    // over one second.
    engine->runFor(1.6);
    std::vector<const Voice*> voices;
    // collectVoices adds to the vector, so one list gathers the voices of every source.
    for (AudioSource* s : AudioSource::all()) s->collectVoices(voices);
    int effects = 0;
    for (const Voice* v : voices) {
        if (v->clip->path().rfind("music/", 0) == 0) {
            EXPECT_GT(v->gain, 0.69f) << "music at 0.7 of its full volume";
            EXPECT_EQ(v->state, PlayState::Playing);
        } else {
            ++effects;
            // The effects still have voices, but at zero gain; silence must not come from skipping
            // the sound.
            EXPECT_EQ(v->gain, 0.f) << v->clip->path();
        }
    }
    // Without this the check on effects could pass because none was playing.
    EXPECT_GE(effects, 2);
}

struct HornCase {
    int type;
    const char* list;  // "" for silence
};
void PrintTo(const HornCase& c, std::ostream* os) { *os << "type " << c.type; }

class HornTypes : public SoundTest, public ::testing::WithParamInterface<HornCase> {};

TEST_P(HornTypes, DrawFromTheirOwnListOrStaySilent) {
    SoundManager* sm = load("lvl_son2_truck");
    const std::string want = GetParam().list;
    const std::vector<std::string>* list = want == "car"       ? &sm->effects.carHornSounds
                                           : want == "minibus" ? &sm->effects.minibusHornSounds
                                           : want == "truck"   ? &sm->effects.truckHornSounds
                                                               : nullptr;
    // The choice is random, so one draw would prove little about the list it comes from.
    for (int i = 0; i < 20; ++i) {
        sm->effects.playRandomHornType(GetParam().type);
        if (!list) {
            // A type without a list must not start anything at all, not even a silent one-shot.
            EXPECT_EQ(sm->effects.audioHorns->oneShotCount(), 0u);
            continue;
        }
        EXPECT_THAT(*list, ::testing::Contains(lastOneShot(sm->effects.audioHorns.get())));
        // Clears the one-shot, so that the next round reads its own draw and not this one.
        sm->effects.audioHorns->stop();
    }
}

// Types 1 to 3 have lists; 0, 4 and -1 are just outside and must stay silent without failing.
INSTANTIATE_TEST_SUITE_P(Types, HornTypes,
                         ::testing::Values(HornCase{0, ""}, HornCase{1, "car"}, HornCase{2, "minibus"},
                                           HornCase{3, "truck"}, HornCase{4, ""}, HornCase{-1, ""}),
                         PrintedName());

TEST_F(SoundTest, LaunchSkidUsesOnlyTheFirstTwoSkids) {
    SoundManager* sm = load("lvl_son2_truck");
    // With only two skids in the list, the launch skid and the plain one could not be told apart.
    ASSERT_GE(sm->effects.skidSounds.size(), 3u);
    std::map<std::string, int> launch, any;
    // Enough draws for every clip a call can choose to turn up, so the sizes of the two maps show
    // the range each call draws from.
    for (int i = 0; i < 200; ++i) {
        sm->effects.playLaunchSkidAudio();
        ++launch[lastOneShot(sm->effects.audioSkid.get())];
        sm->effects.audioSkid->stop();
        sm->effects.playSkidAudio();
        ++any[lastOneShot(sm->effects.audioSkid.get())];
        sm->effects.audioSkid->stop();
    }
    EXPECT_EQ(launch.size(), 2u);
    EXPECT_TRUE(launch.count(sm->effects.skidSounds[0]) && launch.count(sm->effects.skidSounds[1]));
    EXPECT_EQ(any.size(), sm->effects.skidSounds.size()) << "the plain skid draws from the whole list";
}

TEST_F(SoundTest, FadeInAllAfterAPauseBringsTheEngineBackAndTheMusicAtTheEnd) {
    SoundManager* sm = load("lvl_son2_truck");
    sm->car.setCarEngineSound("sounds/engine_0", false);
    sm->car.setCarEngineVolume(0.5f, false);
    sm->car.playCarEngine(false);
    settle();
    // Lets the music finish its opening rise, so that the pause starts from the full level.
    engine->runFor(2.0);
    AudioSource* music = sm->music.audioSourceInGameMusic.get();
    AudioSource* motor = sm->car.audioCarEngine.get();
    // At the first-launch volumes these are 0.525 and 0.4125.
    const float musicLevel = 0.7f * SoundManager::musicVolume, motorLevel = 1.1f * 0.5f * SoundManager::soundVolume;

    // Opening the pause menu: everything fades over the slide, then the game stops.
    sm->fadeOutAll(0.35f);
    // A little more than the 0.35 s fade, so the pause at its end has happened.
    engine->runFor(0.4);
    EXPECT_TRUE(music->isPaused());
    EXPECT_TRUE(motor->isPaused());
    EXPECT_EQ(music->volume, 0.f);
    Time::setTimeScale(0.00000001f);
    // Three real seconds pass but almost no game time; both sources must still be paused with
    // their levels kept for the return.
    engine->runFor(3.0);
    Time::setTimeScale(1.f);

    sm->fadeInAll(0.35f);
    // Less than half of the fade, to catch the sources on their way up.
    engine->runFor(0.15);
    EXPECT_TRUE(motor->isPlaying()) << "the engine comes back over the fade";
    EXPECT_GT(motor->volume, 0.f);
    EXPECT_LT(motor->volume, motorLevel);
    EXPECT_TRUE(music->isPaused()) << "the music waits for the end of its fade";
    EXPECT_GT(music->volume, 0.f);
    // Brings the total to 0.4 s, past the end of the fade. The levels must then be exact, not a
    // step short or over.
    engine->runFor(0.25);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, musicLevel);
    EXPECT_FLOAT_EQ(motor->volume, motorLevel);
}

TEST_F(SoundTest, MusicFadesRunInRealTimeWhileTheEngineFadeWaitsForTheGame) {
    SoundManager* sm = load("lvl_son2_truck");
    sm->car.setCarEngineSound("sounds/engine_0", false);
    sm->car.setCarEngineVolume(0.5f, false);
    sm->car.playCarEngine(false);
    engine->runFor(2.0);
    // The scale drops before the fade starts. In the next real second only a hundred-millionth of
    // a game second passes, so the engine's 0.35 s fade has barely begun while the music's is
    // over.
    Time::setTimeScale(0.00000001f);
    sm->fadeOutAll(0.35f);
    engine->runFor(1.0);
    EXPECT_TRUE(sm->music.audioSourceInGameMusic->isPaused());
    EXPECT_TRUE(sm->car.audioCarEngine->isPlaying()) << "scaled-time fade still under way";
}

TEST_F(SoundTest, AFadeInOverARunningFadeOutWins) {
    SoundManager* sm = load("lvl_son2_truck");
    sm->car.setCarEngineSound("sounds/engine_0", false);
    sm->car.setCarEngineVolume(0.5f, false);
    sm->car.playCarEngine(false);
    engine->runFor(0.5);
    sm->fadeOutCarSounds(0.8f);  // the crash
    // Well inside the 0.8 s fade, so its closing pause is still to come when the new fade begins.
    engine->runFor(0.3);
    sm->fadeInAllSounds(0.35f);  // the continue
    // Runs past the moment the old fade would have ended, 0.5 s from here, as well as the end of
    // the new one.
    engine->runFor(1.0);
    EXPECT_TRUE(sm->car.audioCarEngine->isPlaying()) << "the old fade's pause must not land after the new fade";
    EXPECT_FLOAT_EQ(sm->car.audioCarEngine->volume, 1.1f * 0.5f * SoundManager::soundVolume);
}

TEST_F(SoundTest, MenuTrackRunsOnAcrossMenusAndStartsAfreshAfterARun) {
    load("menu");
    AudioSource* music = menuMusic();
    settle();
    engine->runFor(2.0);
    const double before = music->time();
    EXPECT_GT(before, 1.9);

    SoundManager* sm = load("carselect_new");
    EXPECT_EQ(menuMusic(), music) << "the same track, not a new one";
    EXPECT_EQ(sm->music.audioSourceMainMenuMusic.get(), music);
    engine->runFor(0.5);
    EXPECT_TRUE(music->isPlaying());
    // The tolerance is just over one frame of 1/60 s. A restarted track would be near 0.5 instead.
    EXPECT_NEAR(music->time(), before + 0.5, 0.02);
    int copies = 0;
    // Objects already destroyed can still be in the list, so they are left out of the count.
    for (auto& o : w().objects())
        if (!o->destroyed() && o->name == "MenuMusic") ++copies;
    EXPECT_EQ(copies, 1);

    // A run: the HUD fades the menu track out and destroys it.
    sm = load("lvl_son2_truck");
    ASSERT_EQ(menuMusic(), music) << "carried into the run";
    // The test plays the HUD's part here. The routine gets the source as an argument and must
    // clear fadingOut when it is done.
    sm->startRoutine(sm->fadeoutAndDestroy(1.f, music));
    // About 0.26 of the level is left at this point, so the track must still be playing.
    engine->runFor(0.3);
    EXPECT_TRUE(sm->fadingOut);
    EXPECT_TRUE(music->isPlaying());
    engine->runFor(0.4);  // down from 0.5625 by one per second
    EXPECT_EQ(menuMusic(), nullptr);
    EXPECT_FALSE(sm->fadingOut);

    load("menu");
    ASSERT_NE(menuMusic(), nullptr);
    EXPECT_NE(menuMusic(), music);
    EXPECT_TRUE(menuMusic()->isPlaying());
    // Exactly zero, because no frame has run since the load.
    EXPECT_EQ(menuMusic()->time(), 0.0) << "from its beginning";
}

TEST_F(SoundTest, MenuTrackDucksAndComesBack) {
    load("menu");
    SoundManager* sm = w().find("SoundManager")->getComponent<SoundManager>();
    sm->music.fadeOutMenuMusic();
    engine->runFor(0.55);
    // Ducking stops just above silence and leaves the track playing, so coming back is a matter of
    // volume and the track keeps its place.
    EXPECT_FLOAT_EQ(menuMusic()->volume, 0.005f);
    EXPECT_TRUE(menuMusic()->isPlaying());
    sm->music.fadeInMenuMusic();
    engine->runFor(0.55);
    EXPECT_FLOAT_EQ(menuMusic()->volume, 0.5625f);
}

TEST_F(SoundTest, RainAddedByTheSceneFadesInAndOutWithTheCarSounds) {
    // The override links the manager's rain field to the scene's object by name. With playOnAwake
    // off, only the manager can start the rain.
    writeScene("rainy", R"({"objects": [
        {"template": "prefabs/sound_manager", "overrides": {"SoundManager.audioRain": "AudioRain"}},
        {"name": "AudioRain", "components": [{"type": "AudioSource", "clip": "sounds/rain", "loop": true,
                                              "playOnAwake": false}]}]})");
    storedVolumes(0.6f, 1.f);
    SoundManager* sm = load("rainy");
    AudioSource* rain = sm->ambient.audioRain.get();
    ASSERT_NE(rain, nullptr);
    // The level follows the sound volume with a coefficient of 1, and is set before the rain
    // starts.
    EXPECT_FLOAT_EQ(rain->volume, 0.6f);
    sm->ambient.startRain();
    EXPECT_TRUE(rain->isPlaying());
    engine->runFor(1.6);
    EXPECT_FLOAT_EQ(rain->volume, 0.6f);
    sm->fadeOutAllSounds(0.35f);
    engine->runFor(0.4);
    // Fading out ends with the rain no longer playing, so the fade-in has to start it again and
    // not just raise its volume.
    EXPECT_FALSE(rain->isPlaying());
    EXPECT_EQ(rain->volume, 0.f);
    sm->fadeInAllSounds(0.35f);
    // Checked before any frame runs: the rain starts with the call and only its level takes time.
    EXPECT_TRUE(rain->isPlaying());
    engine->runFor(0.4);
    EXPECT_FLOAT_EQ(rain->volume, 0.6f);
}

TEST_F(SoundTest, CutSkidFadesOutThenStopsAtItsOldLevel) {
    SoundManager* sm = load("lvl_son2_truck");
    settle();
    sm->effects.playSkidAudio();
    sm->effects.stopSkidAudio();
    // Stopping a skid begins a fade and raises the flag at once, while the source is still
    // sounding.
    EXPECT_TRUE(sm->fadingOut);
    sm->effects.stopSkidAudio();  // a second call while it fades changes nothing
    engine->runFor(0.1);
    // The skid's full level is 0.9 * 0.75 = 0.675.
    EXPECT_LT(sm->effects.audioSkid->volume, 0.9f * 0.75f);
    engine->runFor(1.5);
    EXPECT_FALSE(sm->fadingOut);
    EXPECT_FALSE(sm->effects.audioSkid->isPlaying());
    // The level must be put back after the stop, or the next skid would start silent.
    EXPECT_FLOAT_EQ(sm->effects.audioSkid->volume, 0.9f * 0.75f);
}

TEST_F(SoundTest, HandlersAreReachableByName) {
    SoundManager* sm = load("lvl_son2_truck");
    std::string err;
    // Handlers are found by a string made of component and method, so renaming a method still
    // compiles and shows up only when the name is looked up.
    ASSERT_TRUE(invokeAction("SoundManager.playGUICoin", err)) << err;
    EXPECT_TRUE(sm->effects.audioGUICoin->isPlaying());
    ASSERT_TRUE(invokeAction("SoundManager.stopGUICoin", err)) << err;
    EXPECT_FALSE(sm->effects.audioGUICoin->isPlaying());
    ASSERT_TRUE(invokeAction("SoundManager.playRandomThunder", err)) << err;
    EXPECT_EQ(sm->effects.audioThunder->oneShotCount(), 1u);
    // For these only the lookup and the call are checked, not what they do to the sound.
    for (const char* name : {"fadeOutMenuMusic", "fadeInMenuMusic", "playGUIFuuyt", "stopSkidAudio", "startRain",
                             "stopAllSounds", "playTrafficPass", "playBlowOff", "playBackFire", "playRandomHit"})
        EXPECT_TRUE(invokeAction(std::string("SoundManager.") + name, err)) << err;
}

TEST_F(SoundTest, StaticVolumesAreScriptFields) {
    load("menu");
    const auto* lister = StaticFieldRegistry::instance().find("SoundManager");
    ASSERT_NE(lister, nullptr);
    Json seen;
    // The finder is run over the class's static fields and calls back for the one with this name.
    // If there is none, seen stays null and reading it as a float below throws, which fails the
    // test.
    FieldFinder f("musicVolume", [&](FieldAccess& a) { seen = a.get(); });
    (*lister)(f);
    EXPECT_FLOAT_EQ(seen.get<float>(), 0.75f);
}

// A scene that gives the manager nothing: everything is skipped, nothing crashes, and each
// missing source or list is reported once.
TEST_F(SoundTest, MissingSourcesAreSkippedOrReportedOnce) {
    // Set up before the load, so that anything reported while the bare scene starts is counted
    // too.
    testing::LogCapture logs;
    SoundManager* sm = load("bare_run");
    ASSERT_NE(sm, nullptr);
    // The ones allowed to find nothing say nothing.
    sm->setSoundVolume(0.5f);
    sm->setMusicVolume(0.5f);
    sm->music.startMenuMusic();
    sm->music.startInGameMusic();
    sm->car.setCarEngineVolume(0.3f, false);
    sm->car.setCarEnginePitch(1.4f, false);
    sm->car.setCarHornPitch(1.1f);
    sm->ambient.setAudioAmbulanceSiren(nullptr);
    sm->ambient.startRain();
    sm->ambient.fadeInRain(1);
    sm->ambient.fadeOutRain(1);
    sm->ambient.stopRain();
    // Covers the load and all the calls above, which must accept a missing source silently.
    EXPECT_THAT(logs.errors(), ::testing::IsEmpty());

    // The second pass must add no messages: a missing source is reported the first time it is
    // needed and not again.
    for (int twice = 0; twice < 2; ++twice) {
        sm->effects.playCrashAudio(50);
        sm->effects.playLaunchSkidAudio();
        sm->fadeInAll(0.35f);
        sm->fadeOutAll(0.35f);
        sm->stopAllSounds();
        sm->effects.playGUICoin();
        sm->car.setCarEngineSound("sounds/engine_1", false);
        sm->effects.stopSkidAudio();
    }
    // Gives the fades started above time to run, in case they report or trip over a source later
    // than the call itself.
    engine->runFor(0.5);
    const auto errors = logs.errors();
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("'audioCrash'")));
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("'audioSourceInGameMusic'")));
    EXPECT_THAT(errors, ::testing::Contains(HasSubstr("'audioCarEngine'")));
    std::set<std::string> unique(errors.begin(), errors.end());
    // A set drops repeats, so equal sizes mean that no message came twice.
    EXPECT_EQ(unique.size(), errors.size()) << "each one once";

    // A source without its list.
    writeScene("listless", R"({"objects": [{"name": "SoundManager",
        "components": [{"type": "SoundManager", "audioCrash": "Crash"}],
        "children": [{"name": "Crash", "components": [{"type": "AudioSource"}]}]}]})");
    // The old manager went with its scene, so the pointer has to be fetched again. This one has a
    // crash source but no clips to choose from, which must be reported under the list's name.
    sm = load("listless");
    sm->effects.playCrashAudio(50);
    EXPECT_THAT(logs.errors(), ::testing::Contains(HasSubstr("'crashSounds'")));
}

TEST_F(SoundTest, ClipsNoOneMakesAreLoggedAndSilent) {
    testing::LogCapture logs;
    SoundManager* sm = load("lvl_son2_truck");
    // The fixture's clip provider refuses paths that begin with sounds/gone, so this clip can
    // never load.
    sm->effects.crashSounds = {"sounds/gone_crash"};
    sm->effects.playCrashAudio(50);
    settle();
    // After loading has ended, a few frames let the engine act on the failure; the source must
    // then not count as playing.
    engine->runFrames(3);
    EXPECT_FALSE(sm->effects.audioCrash->isPlaying());
    EXPECT_THAT(logs.errors(), ::testing::Contains(HasSubstr("sounds/gone_crash")));
}

}  // namespace
}  // namespace dravio::test
