// A run's sounds, as the player hears them: the real synthesized bank through the sound
// manager and OpenAL Soft, recorded by its wave writer in a child process, checked for being
// audible all along and never clipped.
#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "../../engine/audio/wave_render.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/backends/openal/openal_backend.hpp"
#include "sound_fixture.hpp"

namespace dravio::test {
namespace {

// The child: a few seconds of a run in real time while the wave writer records.
//   0.0  the in-run track fades in, the engine revs up (pitch 1 -> 2.2 over 4 s)
//   1.0  horn on     1.6 horn off     2.0 near miss   2.5 skid   3.0 truck horn
//   3.5  crash, the car sounds fade over 0.8 s          4.0 thunder      5.5 end
TEST_F(SoundTest, DISABLED_WaveChildPlaysARun) {
    if (!waveChildOutput()) GTEST_SKIP() << "only run as the wave writer's child";
    clipLibrary().useRegisteredProviders();
    clipLibrary().setCacheDir(assets.path() / "cache");
    SoundManager* sm = load("lvl_son2_truck");
    ASSERT_NE(sm, nullptr);
    sm->car.setCarEngineSound("sounds/engine_2", false);
    sm->car.setCarEngineVolume(0.5f, false);
    sm->car.setCarHornSound("sounds/horn_2");
    ASSERT_TRUE(clipLibrary().waitIdle(120)) << "the bank takes too long to make";

    std::string why;
    auto al = OpenAlBackend::open(why);
    ASSERT_NE(al, nullptr) << why;
    ASSERT_THAT(al->describe(), ::testing::HasSubstr("Wave File Writer"));
    audio = &engine->install<AudioSystem>(SystemOrder::kAudio, std::move(al));
    sm->car.playCarEngine(false);

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int stage = 0;
    for (int frame = 0;; ++frame) {
        const double t = std::chrono::duration<double>(clock::now() - start).count();
        if (t >= 5.5) break;
        sm->car.setCarEnginePitch(1.f + 1.2f * float(std::min(t, 4.0) / 4.0), false);
        const double at[] = {1.0, 1.6, 2.0, 2.5, 3.0, 3.5, 4.0, 1e9};
        if (t >= at[stage]) {
            switch (stage) {
                case 0: sm->car.playCarHorn(); break;
                case 1: sm->car.stopCarHorn(); break;
                case 2: sm->effects.playTrafficPass(); break;
                case 3: sm->effects.playSkidAudio(); break;
                case 4: sm->effects.playRandomHornType(3); break;
                case 5:
                    sm->effects.playCrashAudio(60);
                    sm->fadeOutCarSounds(0.8f);
                    break;
                case 6: sm->effects.playRandomThunder(); break;
            }
            ++stage;
        }
        engine->frame();
        std::this_thread::sleep_until(start + std::chrono::duration<double>((frame + 1) * kDt));
    }
    engine->uninstall<AudioSystem>();  // closing the device finishes the file
    audio = nullptr;
}

TEST_F(SoundTest, ARunMixIsAudibleAllAlongAndNeverClips) {
    const auto file = assets.path() / "run_mix.wav";
    ASSERT_EQ(renderInChild("SoundTest.DISABLED_WaveChildPlaysARun", file), 0);
    PcmClip mix;
    std::string err;
    ASSERT_TRUE(wav::readFloat(file, mix, err)) << err;
    ASSERT_GT(mix.seconds(), 5.0);

    size_t atFullScale = 0;
    for (float s : mix.samples)
        if (std::fabs(s) >= 0.999f) ++atFullScale;
    const Level all = measure(mix, 0.0, 5.5);
    EXPECT_EQ(atFullScale, 0u) << "clipped samples";
    EXPECT_LT(all.peak, 0.99);
    EXPECT_GT(all.dbfs(), -30.0);
    std::printf("run mix: peak %.3f, rms %.1f dBFS\n", all.peak, all.dbfs());
    for (double t = 0.5; t + 0.5 <= 5.5; t += 0.5) {
        const Level w = measure(mix, t, t + 0.5);
        std::printf("  %.1f-%.1f s: peak %.3f rms %.1f dBFS\n", t, t + 0.5, w.peak, w.dbfs());
        EXPECT_GT(w.dbfs(), -40.0) << "a silent stretch at " << t << " s";
    }
}

}  // namespace
}  // namespace dravio::test
