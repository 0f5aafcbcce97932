#pragma once
// One way to build the engine, for the program, the tests and the benchmarks alike: the
// engine's configuration and the systems wanted, each installed at its place in SystemOrder.
// The game and the platform add their own pieces on top (see app/bootstrap.hpp).
//
//     EngineOptions o;
//     o.frameDt = 0.02;
//     o.input = o.triggers = true;
//     o.render = std::make_unique<HeadlessBackend>(640, 360);
//     auto engine = bootEngine(std::move(o));
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/render_backend.hpp"

namespace dravio {

// The engine's configuration (headless, frame time, assets, data folder, seed) and the rest.
struct EngineOptions : EngineConfig {
    // The screen the input measures touches against (the window's size when there is one).
    int screenWidth = 1280, screenHeight = 720;
    float screenDpi = 0.f;

    // ---- the systems ----
    std::ostream* automation = nullptr;  // a script runner printing its inspect lines here
    bool input = false;                  // keys, touches, tilt
    bool triggers = false;               // trigger contacts after each physics step
    bool tweens = false;
    std::unique_ptr<RenderBackend> render;  // a renderer drawing through it (headless or GL)
    bool ui = false;                        // the UI toolkit, drawing into the renderer's UI list
    std::unique_ptr<AudioBackend> audio;    // the audio system playing through it
};

// Resets the engine's process-wide state (time, the random generator with `seed`, the input
// and its screen), builds the engine and installs the systems asked for. A script runner
// with a renderer gets the renderer's screenshots, with the UI toolkit its presses.
std::unique_ptr<Engine> bootEngine(EngineOptions options);

}  // namespace dravio
