#pragma once
// A headless engine with the audio system over a backend of the test's choice, a private asset
// folder the test can write scenes and WAV files into, and clip providers that make plain tones
// instantly ("tone/<milliseconds>") or only when the test lets them ("gate/<name>").
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>

#include "../../platform/temp_dir.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/world.hpp"

namespace dravio::test {

// A sine at 440 Hz and half level, `ms` milliseconds long, at 32000 samples per second.
inline PcmClip tone(int ms, float level = 0.5f, int channels = 1) {
    PcmClip c;
    c.sampleRate = 32000;
    c.channels = channels;
    const size_t frames = size_t(c.sampleRate) * size_t(ms) / 1000;
    for (size_t i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            c.samples.push_back(level * std::sin(2.0f * 3.14159265f * 440.f * float(i) / float(c.sampleRate)));
    return c;
}

// Holds back the "gate/..." clips until opened.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void release() {
        {
            std::lock_guard l(m);
            open = true;
        }
        cv.notify_all();
    }
    void waitOpen() {
        std::unique_lock l(m);
        cv.wait(l, [this] { return open; });
    }
};

inline ClipProvider toneProvider(std::shared_ptr<std::atomic<int>> calls, std::shared_ptr<Gate> gate) {
    return [calls, gate](const std::string& path, PcmClip& out) {
        if (path.rfind("tone/", 0) == 0) {
            ++*calls;
            out = tone(std::stoi(path.substr(5)));
            return true;
        }
        if (path.rfind("gate/", 0) == 0) {
            ++*calls;
            gate->waitOpen();
            out = tone(250);
            return true;
        }
        return false;
    };
}

class AudioTest : public ::testing::Test {
protected:
    // 1/64 s is exact in binary, so positions add up without rounding.
    static constexpr double kDt = 1.0 / 64.0;

    void SetUp() override {
        std::filesystem::create_directories(assets.path() / "scenes");
        calls = std::make_shared<std::atomic<int>>(0);
        gate = std::make_shared<Gate>();
        clipLibrary().setCacheDir({});
        clipLibrary().setProviders({{toneProvider(calls, gate), 1}});
        EngineOptions o;
        o.frameDt = kDt;
        o.assets = assets.path();
        o.audio = makeBackend();
        engine = bootEngine(std::move(o));
        audio = engine->system<AudioSystem>();
    }
    void TearDown() override {
        gate->release();
        clipLibrary().waitIdle(10);
        audio = nullptr;
        engine.reset();
        clipLibrary().useRegisteredProviders();
    }
    virtual std::unique_ptr<AudioBackend> makeBackend() { return std::make_unique<SilentAudioBackend>(); }

    World& w() { return engine->world(); }
    void writeAsset(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((assets.path() / rel).parent_path());
        std::ofstream(assets.path() / rel) << text;
    }
    // A source on a new object, its clip loaded.
    AudioSource* makeSource(const std::string& clip, bool loop = false, const std::string& name = "Speaker",
                            bool waitLoaded = true) {
        GameObject* go = w().create(name);
        auto* s = go->addComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->setClip(clip);
        if (waitLoaded && s->clipData()) {
            EXPECT_TRUE(s->clipData()->wait(10)) << clip;
        }
        return s;
    }

    testing::TempDir assets;
    std::shared_ptr<std::atomic<int>> calls;
    std::shared_ptr<Gate> gate;
    std::unique_ptr<Engine> engine;
    AudioSystem* audio = nullptr;
};

}  // namespace dravio::test
