// The master volume: a full-screen video fades the game's sounds behind it in real time, even
// while the game is paused, and the backend gets the gain once per change.
#include <gtest/gtest.h>

#include "audio_fixture.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/time.hpp"

namespace dravio::test {
namespace {

TEST(MasterVolume, FadesInRealTimeAtThePausedTimeScaleAndReachesTheBackend) {
    EngineOptions o;
    o.frameDt = 1.0 / 64.0;
    auto backend = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* out = backend.get();
    o.audio = std::move(backend);
    std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    AudioSystem* audio = engine.system<AudioSystem>();
    Time::setTimeScale(0.00000001f);
    audio->fadeMasterVolume(0.f, 0.5f);
    engine.runFrames(16);  // a quarter second
    EXPECT_NEAR(audio->masterVolume(), 0.5f, 1e-4);
    EXPECT_NEAR(out->masterGain, 0.5f, 1e-4);
    EXPECT_TRUE(audio->masterFading());
    engine.runFrames(32);
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.f);
    EXPECT_FALSE(audio->masterFading());
    audio->fadeMasterVolume(2.f, 0.f);  // clamped, at once
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(out->masterGain, 1.f);
    Time::setTimeScale(1.f);
}

}  // namespace
}  // namespace dravio::test
