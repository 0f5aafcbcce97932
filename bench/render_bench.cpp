// The renderer's cost: one headless frame of the highway test scene (a few hundred renderers),
// and one offscreen GL frame of it against an empty frame in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_run.hpp"

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_root.hpp"

namespace dravio {
namespace {

// The same scene the picture tests draw: road pieces from templates, traffic, a cockpit, lamps.
std::filesystem::path sceneAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "assets";
}

struct Rig {
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    bool open(std::unique_ptr<RenderBackend> backend, const char* scene, bool rain, bool ui = false) {
        spdlog::set_level(spdlog::level::warn);
        if (!backend) return false;
        EngineOptions o;
        o.assets = sceneAssets();
        o.render = std::move(backend);
        o.ui = ui;
        engine = bootEngine(std::move(o));
        render = engine->system<RenderSystem>();
        if (scene && !engine->world().loadSceneNow(scene)) return false;
        if (rain) engine->world().find("Rain")->setActive(true);
        engine->runFrames(3);  // textures, meshes and glyphs made, rain falling
        return true;
    }
    ~Rig() { engine.reset(); }
};

void BM_HeadlessRenderFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.open(std::make_unique<HeadlessBackend>(1280, 720), "render_highway", state.range(0) != 0)) {
        state.SkipWithError("the highway test scene did not load");
        return;
    }
    for (auto _ : state) rig.engine->frame();
    state.counters["renderers"] = static_cast<double>(rig.engine->world().findComponents<MeshRenderer>().size());
    state.counters["drawCalls"] = rig.render->drawCalls();
}
BENCHMARK(BM_HeadlessRenderFrame)->ArgName("rain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

std::unique_ptr<RenderBackend> offscreenWindow() { return hiddenWindow(0); }

// A drawn frame waits for the picture to be finished, so the time is the drawing's, not the queueing's.
void drawnFrame(Engine& e) { finishedFrameSeconds(e, 1); }

void BM_GlFrameEmpty(benchmark::State& state) {
    Rig rig;
    if (!rig.open(offscreenWindow(), nullptr, false)) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    for (auto _ : state) drawnFrame(*rig.engine);
    state.counters["drawCalls"] = rig.render->drawCalls();
}
BENCHMARK(BM_GlFrameEmpty)->Unit(benchmark::kMicrosecond);

// Thirteen outlined lines of the game's texts, one per language (Arabic shaped right to left
// among them), over an empty frame: the text's share of a drawn frame, against BM_GlFrameEmpty.
void BM_GlFrameLanguages(benchmark::State& state) {
    Rig rig;
    if (!rig.open(offscreenWindow(), nullptr, false, true)) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    World& w = rig.engine->world();
    GameObject* root = w.create("UiRoot");
    root->addComponent<UiRoot>();
    const char* const lines[] = {"YOU HAVE WON 500!",     "لقد ربحت 500!",         "JE HEBT 500 GEWONNEN!",
                                 "VOUS AVEZ GAGNÉ 500 !", "DU HAST 500 GEWONNEN!", "NYERTÉL 500-T!",
                                 "HAI VINTO 500!",        "WYGRAŁEŚ 500!",         "VOCÊ GANHOU 500!",
                                 "ВЫ ВЫИГРАЛИ 500!",      "¡HAS GANADO 500!",      "DU HAR VUNNIT 500!",
                                 "500 KAZANDIN!"};
    float y = 330.f;
    for (const char* t : lines) {
        GameObject* go = w.create("line", root);
        go->transform.setLocalPosition({0.f, y, 0.f});
        y -= 55.f;
        auto* l = go->addComponent<Label>();
        l->setText(t);
        l->fontSize = 36.f;
        l->outline = true;
    }
    rig.engine->runFrames(3);  // glyphs in the atlas
    for (auto _ : state) drawnFrame(*rig.engine);
    state.counters["drawCalls"] = rig.render->drawCalls();
}
BENCHMARK(BM_GlFrameLanguages)->Unit(benchmark::kMicrosecond);

void BM_GlFrameHighway(benchmark::State& state) {
    // The empty frame measured in the same run gives the ratio.
    double emptySeconds = 0;
    {
        Rig empty;
        if (!empty.open(offscreenWindow(), nullptr, false)) {
            state.SkipWithError("no OpenGL 3.3 context here");
            return;
        }
        emptySeconds = finishedFrameSeconds(*empty.engine, 30);
    }
    Rig rig;
    if (!rig.open(offscreenWindow(), "render_highway", state.range(0) != 0)) {
        state.SkipWithError("no OpenGL 3.3 context or no highway scene");
        return;
    }
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        seconds += finishedFrameSeconds(*rig.engine, 1);
        ++frames;
    }
    const double frameSeconds = seconds / static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["drawCalls"] = rig.render->drawCalls();
    state.counters["renderers"] = static_cast<double>(rig.engine->world().findComponents<MeshRenderer>().size());
    state.counters["emptyFrame_us"] = emptySeconds * 1e6;
    state.counters["xEmpty"] = emptySeconds > 0 ? frameSeconds / emptySeconds : 0;
}
BENCHMARK(BM_GlFrameHighway)->ArgName("rain")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravio
