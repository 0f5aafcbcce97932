// The OpenAL Soft output: with its null device (CI, servers) the game sees exactly the states
// the silent backend gives; with its wave writer the mix lands in a file, measured for level,
// gain and pitch.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "../../platform/log_capture.hpp"
#include "audio_fixture.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/backends/openal/audio_backend_factory.hpp"
#include "engine/backends/openal/openal_backend.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "wave_render.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// What the game can see of a few sources, frame by frame, through a scripted minute of play.
std::vector<std::string> playScript(std::unique_ptr<AudioBackend> backend, const std::filesystem::path& assets) {
    EngineOptions o;
    // A fixed step keeps the trace independent of how fast the machine runs, so two backends can
    // be compared frame by frame.
    o.frameDt = 1.0 / 64.0;
    o.assets = assets;
    o.audio = std::move(backend);
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    AudioSystem* audio = engine.system<AudioSystem>();
    auto make = [&](const char* name, const char* clip, bool loop) {
        auto* s = engine.world().create(name)->addComponent<AudioSource>();
        // Only the script below may start a source; one that began on its own would shift the
        // trace.
        s->playOnAwake = false;
        s->loop = loop;
        s->setClip(clip);
        EXPECT_TRUE(s->clipData()->wait(10));
        return s;
    };
    EXPECT_TRUE(clipLibrary().get("tone/125")->wait(10));  // loading times must not colour the trace
    AudioSource* music = make("Music", "tone/1000", true);
    AudioSource* skid = make("Skid", "tone/250", false);
    std::vector<std::string> trace;
    // 240 frames are 3.75 s of game time. Commands come before engine.frame(), so each shows in
    // the trace line of its own frame.
    for (int f = 0; f < 240; ++f) {
        if (f == 0) music->play();
        if (f == 10) skid->play();
        // A one-shot lasts 8 frames and a new one starts every 7, so each begins during the last
        // frame of the one before. The stop at frame 120 cuts off the one begun at 119.
        if (f % 7 == 0) skid->playOneShot("tone/125", 0.5f);
        if (f == 40) music->pause();
        if (f == 60) music->play();
        if (f == 90) music->pitch = 1.75f;
        if (f == 120) skid->stop();
        if (f == 150) music->setTime(0.5);
        if (f == 200) music->stop();
        engine.frame();
        // to_string prints six decimals, so the traces are compared to the microsecond.
        trace.push_back(std::to_string(f) + " " + std::to_string(music->time()) + " " +
                        std::to_string(music->isPlaying()) + " " + std::to_string(skid->time()) + " " +
                        std::to_string(skid->oneShotCount()));
    }
    // The last one-shot starts at frame 238 and has played 2 of its 8 frames when the loop ends.
    engine.runFrames(10);  // the last one-shot ends
    // Null for the silent backend, which skips these checks. The three buffers are those of the
    // three tones used above.
    if (auto* al = dynamic_cast<OpenAlBackend*>(&audio->backend())) {
        EXPECT_EQ(al->sourcesInUse(), 0u) << "every AL source went back to the pool";
        EXPECT_GE(al->buffersLoaded(), 3u);
    }
    return trace;
}

TEST_F(AudioTest, NullDeviceAndSilentBackendShowTheGameTheSameStates) {
    std::string why;
    // A null result means no device could be opened and leaves the reason in why; the test is then
    // skipped, not failed.
    auto al = OpenAlBackend::open(why);
    if (!al) GTEST_SKIP() << "OpenAL Soft has no device here: " << why;
    EXPECT_FALSE(al->audible()) << "expected ALSOFT_DRIVERS=null under ctest, got " << al->describe();
    testing::LogCapture logs;
    const auto withOpenAl = playScript(std::move(al), assets.path());
    const auto silent = playScript(std::make_unique<SilentAudioBackend>(), assets.path());
    EXPECT_EQ(withOpenAl, silent);
    EXPECT_THAT(logs.errors(), ::testing::IsEmpty());
}

TEST_F(AudioTest, HeadlessRunsAreSilentAndSayWhichOutputPlays) {
    testing::LogCapture logs;
    auto b = openAudioBackend(true);
    EXPECT_FALSE(b->audible());
    // OpenAL on its null device is not audible either, so the type is checked as well.
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(b.get()), nullptr);
    EXPECT_THAT(logs.lines(), ::testing::Contains(HasSubstr("headless")));
}

// The child half: plays a tone through OpenAL Soft in real time while the wave writer records.
//   0.0 - 0.5 s  nothing           0.5 - 1.5 s  the tone at volume 0.7
//   1.5 - 2.5 s  pitch 1.5         2.5 - 3.0 s  volume 0.35, pitch 1      3.0 - 3.5 s  stopped
TEST_F(AudioTest, DISABLED_WaveChildRendersTheTone) {
    if (!waveChildOutput()) GTEST_SKIP() << "only run as the wave writer's child";
    AudioSource* s = makeSource("tone/1000", true);
    std::string why;
    auto al = OpenAlBackend::open(why);
    ASSERT_NE(al, nullptr) << why;
    ASSERT_THAT(al->describe(), HasSubstr("Wave File Writer"));
    // Puts the OpenAL output in place of the silent one the fixture started with, and points audio
    // at the new system.
    audio = &engine->install<AudioSystem>(SystemOrder::kAudio, std::move(al));

    using clock = std::chrono::steady_clock;
    // Stages follow the wall clock, because the wave writer records in real time.
    const auto start = clock::now();
    int stage = 0;
    for (int frame = 0;; ++frame) {
        const double t = std::chrono::duration<double>(clock::now() - start).count();
        if (t >= 3.6) break;
        // The stage counter lets each change happen once. Without it play() would be called every
        // frame, and on a playing source that starts the clip again.
        if (stage == 0 && t >= 0.5) {
            s->volume = 0.7f;
            s->play();
            ++stage;
        }
        if (stage == 1 && t >= 1.5) {
            s->pitch = 1.5f;
            ++stage;
        }
        if (stage == 2 && t >= 2.5) {
            s->pitch = 1.f;
            s->volume = 0.35f;
            ++stage;
        }
        if (stage == 3 && t >= 3.0) {
            s->stop();
            ++stage;
        }
        engine->frame();
        // Sleeping until a time counted from the start, not for a fixed span, keeps late frames
        // from adding up to a drift.
        std::this_thread::sleep_until(start + std::chrono::duration<double>((frame + 1) * kDt));
    }
    engine->uninstall<AudioSystem>();  // closing the device finishes the file
    // The system it pointed to has been uninstalled, so nothing later may reach through it.
    audio = nullptr;
}

TEST_F(AudioTest, WaveWriterRecordsTheMixAtItsLevelAndPitch) {
    const auto file = assets.path() / "mix.wav";
    // Zero only says that the child ran without a failed check; whether it recorded anything shows
    // when the file is read.
    ASSERT_EQ(renderInChild("AudioTest.DISABLED_WaveChildRendersTheTone", file), 0);
    PcmClip mix;
    std::string err;
    ASSERT_TRUE(wav::readFloat(file, mix, err)) << err;
    ASSERT_EQ(mix.channels, 2);
    ASSERT_GT(mix.seconds(), 3.3);

    // Each window stays at least 0.1 s away from the child's changes at 0.5, 1.5, 2.5 and 3.0 s,
    // which leaves room for frame steps and output delay.
    const Level before = measure(mix, 0.05, 0.4), full = measure(mix, 0.7, 1.4), half = measure(mix, 2.65, 2.9),
                after = measure(mix, 3.2, 3.4), all = measure(mix);
    EXPECT_LT(before.peak, 0.001) << "silence before the tone";
    EXPECT_LT(after.peak, 0.001) << "silence after stop";
    EXPECT_GT(full.dbfs(), -30.0) << "audible";
    EXPECT_LT(all.peak, 0.99) << "not clipped";
    // 0.7 / 0.35 = 2, and rms grows in step with the gain.
    EXPECT_NEAR(full.rms / half.rms, 2.0, 0.1) << "volume scales the level";
    // The tone is 440 Hz and rises through zero once per cycle, about 308 times in these 0.7 s. At
    // pitch 1.5 the rate becomes 440 * 1.5 = 660.
    EXPECT_NEAR(crossingsPerSecond(mix, 0.7, 1.4), 440.0, 10.0);
    EXPECT_NEAR(crossingsPerSecond(mix, 1.7, 2.4), 660.0, 12.0) << "pitch 1.5";
    std::printf("wave writer: tone at volume 0.7 peak %.3f rms %.1f dBFS; at 0.35 rms %.1f dBFS\n", full.peak,
                full.dbfs(), half.dbfs());
}

}  // namespace
}  // namespace dravio::test
