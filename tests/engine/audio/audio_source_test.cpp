// Playback state of sources as the engine keeps it: positions, ends, pauses, one-shots, clips
// still loading or missing, scenes coming and going. All against the silent backend, which is
// what the headless runner and CI play through.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "../../platform/log_capture.hpp"
#include "audio_fixture.hpp"
#include "engine/core/time.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// Drives AudioSource through the shared fixture's engine and compares state and position after a
// counted number of frames. A test makes a source, issues play, pause, stop or a one-shot, runs
// frames, then reads the source back, so expected positions are whole frame counts times kDt. The
// table-driven cases cover pitch, looping and the end of a clip; the single tests cover the moves
// between stopped, playing and paused, and what happens around loading, missing clips, disabling
// and scene changes. Clips load on other threads, so a test that counts frames has to have its
// clip loaded before the counting starts.
struct TimelineCase {
    const char* name;
    bool loop;
    float pitch;
    int frames;    // frames of 1/64 s after play()
    bool playing;  // expected afterwards
    double time;   // expected position, seconds
};
// GoogleTest finds this by argument-dependent lookup and prints the case name when a case fails;
// without it the struct would show up as raw bytes.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class Timeline : public AudioTest, public ::testing::WithParamInterface<TimelineCase> {};

// "tone/250" lasts 0.25 s, 16 frames.
TEST_P(Timeline, PositionFollowsRealTimeAndPitch) {
    const auto& c = GetParam();
    AudioSource* s = makeSource("tone/250", c.loop);
    s->pitch = c.pitch;
    s->play();
    engine->runFrames(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing);
    EXPECT_NEAR(s->time(), c.time, 1e-9);
}

// Position is frames / 64 * pitch. LoopWraps: 20 / 64 = 0.3125 s, less one length of 0.25 leaves
// 0.0625. Frame 16 lands exactly on 0.25 s and already counts as the end, so a clip that does not
// loop is stopped and back at 0, while 15 frames leave it at 0.234375. At pitch 0 the end is never
// reached and the source goes on counting as playing.
INSTANTIATE_TEST_SUITE_P(Cases, Timeline,
                         ::testing::Values(TimelineCase{"HalfWay", false, 1.f, 8, true, 0.125},
                                           TimelineCase{"LastFrameBeforeEnd", false, 1.f, 15, true, 0.234375},
                                           TimelineCase{"EndStopsAndRewinds", false, 1.f, 16, false, 0.0},
                                           TimelineCase{"DoublePitchEndsInHalfTheTime", false, 2.f, 8, false, 0.0},
                                           TimelineCase{"HalfPitch", false, 0.5f, 16, true, 0.125},
                                           TimelineCase{"LoopWraps", true, 1.f, 20, true, 0.0625},
                                           TimelineCase{"ZeroPitchHolds", false, 0.f, 30, true, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// What play() does depends on the state it finds: it resumes a paused source at its position but
// restarts a playing one from 0.
TEST_F(AudioTest, PauseHoldsResumeCarriesOnStopRewinds) {
    AudioSource* s = makeSource("tone/250");
    s->play();
    engine->runFrames(4);
    s->pause();
    // Together with the 4 frames before it this makes 14, still short of the 16 the clip lasts, so
    // a pause that did not hold would show as a wrong position and not as a stopped source.
    engine->runFrames(10);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_DOUBLE_EQ(s->time(), 4 * kDt);
    s->play();  // a paused source carries on
    engine->runFrames(2);
    EXPECT_DOUBLE_EQ(s->time(), 6 * kDt);
    s->play();  // a playing one starts again
    EXPECT_DOUBLE_EQ(s->time(), 0.0);
    // Gives stop() a position other than zero to rewind from.
    engine->runFrames(3);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 0.0);
    s->pause();  // pausing a stopped source changes nothing
    EXPECT_EQ(s->state(), PlayState::Stopped);
}

TEST_F(AudioTest, AudioKeepsRealTimeWhileTheGameIsPaused) {
    AudioSource* s = makeSource("tone/250", true);
    s->play();
    // On scaled time, 8 frames would move the clip by about a billionth of a second; the expected
    // 0.125 s can only come from unscaled time. The scale is static state, so it goes back to 1
    // before the check and cannot leak into later tests.
    Time::setTimeScale(0.00000001f);
    engine->runFrames(8);
    Time::setTimeScale(1.f);
    EXPECT_DOUBLE_EQ(s->time(), 8 * kDt);
}

TEST_F(AudioTest, AppInTheBackgroundHoldsThePlayback) {
    AudioSource* s = makeSource("tone/250", true);
    s->play();
    engine->runFrames(2);
    engine->setAppPaused(true);
    // These ten frames do run, but none of them may reach the position: 2 frames before and 3
    // after give 5, not 15.
    engine->runFrames(10);
    EXPECT_DOUBLE_EQ(s->time(), 2 * kDt);
    engine->setAppPaused(false);
    engine->runFrames(3);
    EXPECT_DOUBLE_EQ(s->time(), 5 * kDt);
}

TEST_F(AudioTest, ClipStillLoadingStartsWhenReady) {
    AudioSource* s = makeSource("gate/music", true, "Music", false);
    ASSERT_NE(s->clipData(), nullptr);
    s->play();
    // The clip's maker is held at the gate, so these frames pass while the clip is still loading.
    engine->runFrames(10);
    EXPECT_FALSE(s->clipData()->ready());
    EXPECT_TRUE(s->isPlaying()) << "waiting for its clip counts as playing";
    EXPECT_DOUBLE_EQ(s->time(), 0.0) << "nothing has sounded yet";
    gate->release();
    ASSERT_TRUE(s->clipData()->wait(10));
    // The position counts from the moment the clip is ready: 4 frames, not 14 with the waiting
    // included.
    engine->runFrames(4);
    EXPECT_DOUBLE_EQ(s->time(), 4 * kDt);
}

TEST_F(AudioTest, OneShotsMixOverTheClipAndEndOnTheirOwn) {
    AudioSource* s = makeSource("tone/1000", true);
    s->play();
    // Loaded ahead, because the frame counts below take the one-shots to start sounding at once.
    ASSERT_TRUE(clipLibrary().get("tone/125")->wait(10));
    s->playOneShot("tone/125", 0.5f);
    s->playOneShot("tone/125");
    EXPECT_EQ(s->oneShotCount(), 2u);
    engine->runFrames(8);  // 0.125 s: both done
    EXPECT_EQ(s->oneShotCount(), 0u);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_DOUBLE_EQ(s->time(), 8 * kDt) << "the clip went on underneath";

    s->stop();
    s->playOneShot("tone/125");
    EXPECT_TRUE(s->isPlaying()) << "a one-shot alone is playing";
    s->pause();
    // Well past the 8 frames the one-shot lasts, so it can only still be there because the pause
    // held it.
    engine->runFrames(20);
    EXPECT_EQ(s->oneShotCount(), 1u) << "paused with the source";
    s->play();  // resumes the one-shot and starts the clip itself
    engine->runFrames(8);
    EXPECT_EQ(s->oneShotCount(), 0u);
    EXPECT_EQ(s->state(), PlayState::Playing);

    // Asks for three more than the limit; the count must stop at kMaxOneShots.
    for (size_t i = 0; i < AudioSource::kMaxOneShots + 3; ++i) s->playOneShot("tone/125");
    EXPECT_EQ(s->oneShotCount(), AudioSource::kMaxOneShots);
    s->stop();
    EXPECT_EQ(s->oneShotCount(), 0u);
}

TEST_F(AudioTest, VoicesReachTheBackendWithTheirLevels) {
    AudioSource* s = makeSource("tone/1000", true);
    s->volume = 1.28f;  // above full level plays at full level
    s->pitch = 1.5f;
    s->play();
    // The source's volume is clamped before it is multiplied in: 1.28 becomes 1, and 1 * 0.5 gives
    // the 0.5 expected below, not 0.64. The clip's voice comes first and the one-shot second.
    s->playOneShot("tone/1000", 0.5f);
    std::vector<const Voice*> voices;
    s->collectVoices(voices);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[0]->gain, 1.f);
    EXPECT_FLOAT_EQ(voices[0]->pitch, 1.5f);
    EXPECT_TRUE(voices[0]->loop);
    EXPECT_FLOAT_EQ(voices[1]->gain, 0.5f);
    EXPECT_TRUE(voices[1]->oneShot);
    s->volume = 0.4f;
    voices.clear();
    s->collectVoices(voices);
    EXPECT_FLOAT_EQ(voices[1]->gain, 0.2f) << "one-shots follow the source's volume";
    engine->frame();
    // The cast is unchecked and holds only while the fixture runs on a SilentAudioBackend.
    EXPECT_EQ(static_cast<SilentAudioBackend&>(audio->backend()).lastVoiceCount, 2u);
}

TEST_F(AudioTest, MissingClipIsLoggedOnceAndSilent) {
    // Has to exist before the source is made, since the failed load may log from then on.
    testing::LogCapture logs;
    AudioSource* s = makeSource("sounds/nothing_makes_this");
    s->play();
    s->playOneShot("sounds/nothing_makes_this");
    engine->runFrames(3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->clipData()->missing());
    auto errors = logs.errors();
    // play() and playOneShot() both ask for the same path, yet only one error is logged.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("sounds/nothing_makes_this"));

    AudioSource* none = makeSource("");
    none->play();
    EXPECT_FALSE(none->isPlaying());
}

TEST_F(AudioTest, DisabledSourceDoesNotPlayAndDisablingStops) {
    testing::LogCapture logs;
    AudioSource* s = makeSource("tone/250", true);
    s->play();
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_THAT(logs.lines().back(), HasSubstr("cannot play"));
}

TEST_F(AudioTest, SceneDataPlaysOnAwakeAndPersistentSourcesOutliveTheScene) {
    writeAsset("scenes/one.json", R"({"objects": [
        {"name": "Jukebox", "persistent": true,
         "components": [{"type": "AudioSource", "clip": "tone/1000", "loop": true, "volume": 0.5}]},
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": "tone/1000", "playOnAwake": false}]}]})");
    writeAsset("scenes/two.json", R"({"objects": []})");
    ASSERT_TRUE(w().loadSceneNow("one")) << w().lastLoadError();
    // This pointer is used again after the scene change, which is valid only because the object is
    // persistent; the ASSERT_NE on find() below guards that use.
    auto* jukebox = w().find("Jukebox")->getComponent<AudioSource>();
    ASSERT_TRUE(jukebox->clipData()->wait(10));
    // The scene data leaves out playOnAwake for the jukebox, so this also pins its default to
    // true.
    EXPECT_TRUE(jukebox->isPlaying());
    EXPECT_FALSE(w().find("Radio")->getComponent<AudioSource>()->isPlaying());
    engine->runFrames(10);
    ASSERT_TRUE(w().loadSceneNow("two"));
    engine->runFrames(6);
    ASSERT_EQ(w().find("Radio"), nullptr);
    ASSERT_NE(w().find("Jukebox"), nullptr);
    EXPECT_TRUE(jukebox->isPlaying());
    EXPECT_DOUBLE_EQ(jukebox->time(), 16 * kDt) << "the track ran on without a restart";
    // Radio's source must have left the global list along with its scene.
    EXPECT_EQ(AudioSource::all().size(), 1u);
}

TEST_F(AudioTest, InspectorSeesPlaybackState) {
    AudioSource* s = makeSource("tone/250");
    s->play();
    engine->runFrames(2);
    Json seen;
    FieldFinder f("state", [&](FieldAccess& a) { seen = a.get(); });
    s->fields(f);
    EXPECT_EQ(seen, "playing");
    // Writing the field seeks the source. Two frames put it at 0.03125 s, so reading 0.0625
    // afterwards proves the write took effect.
    FieldFinder t("time", [&](FieldAccess& a) {
        FieldContext ctx;
        EXPECT_TRUE(a.set(0.0625, ctx));
    });
    s->fields(t);
    EXPECT_DOUBLE_EQ(s->time(), 0.0625);
}

}  // namespace
}  // namespace dravio::test
