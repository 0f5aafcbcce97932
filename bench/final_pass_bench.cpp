// The frame's last pass alone, at 1280x720 on the high quality level:
//   BM_FinalPass/scene/pass   frames of the highway test scene (scene 1) or of a bare camera
//       (scene 0) drawn straight into the window, alternating with frames through the pass
//       (1 FXAA, 2 multisampling, 3 a plain copy from a half-size picture, 4 FXAA from a
//       half-size picture, 5 the edge blend), one after the other in the same window so that a busy machine
//       weighs on both alike: pass_ms is the difference of their medians, xDirect their ratio;
//       pass_cpu_ms the same in processor time of the whole process (a software driver draws
//       on threads of its own), which a busy machine disturbs far less.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench_run.hpp"
#include "engine/backends/gl/gl_backend.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/render_system.hpp"

namespace dravio {
namespace {

struct PassSetting {
    const char* label;
    gl::AntiAliasing aa;
    float scale;
    gl::FinalPass want;
};
constexpr PassSetting kPasses[] = {
    {"direct", gl::AntiAliasing::Off, 1.f, gl::FinalPass::Direct},
    {"fxaa", gl::AntiAliasing::Fxaa, 1.f, gl::FinalPass::Fxaa},
    {"multisample", gl::AntiAliasing::Multisample, 1.f, gl::FinalPass::Multisample},
    {"copy from half size", gl::AntiAliasing::Off, 0.5f, gl::FinalPass::Copy},
    {"fxaa from half size", gl::AntiAliasing::Fxaa, 0.5f, gl::FinalPass::Fxaa},
    {"edge blend", gl::AntiAliasing::EdgeBlend, 1.f, gl::FinalPass::EdgeBlend},
};

void BM_FinalPass(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const bool highway = state.range(0) != 0;
    const PassSetting& pass = kPasses[state.range(1)];
    WindowOptions opt;
    opt.hidden = true;
    opt.vsync = false;
    opt.msaaSamples = 4;
    auto backend = makeRenderBackend(false, opt);
    auto* gl = dynamic_cast<GlBackend*>(backend.get());
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    const int previousLevel = GraphicsQuality::level();
    GraphicsQuality::setLevel(GraphicsQuality::kHighest);
    EngineOptions o;
    o.assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "assets";
    o.render = std::move(backend);
    auto engine = bootEngine(std::move(o));
    if (highway) {
        if (!engine->world().loadSceneNow("render_highway")) {
            state.SkipWithError("the highway test scene did not load");
            return;
        }
    } else {
        GameObject* eye = engine->world().create("Eye");
        eye->tag = "MainCamera";
        eye->addComponent<Camera>();
    }
    engine->runFrames(3);  // textures and meshes made
    std::vector<double> direct, through, directCpu, throughCpu;
    auto frame = [&](const PassSetting& p, std::vector<double>& wall, std::vector<double>& cpu) {
        gl->setAntiAliasing(p.aa);
        GraphicsQuality::setRenderScale(p.scale);
        const double c0 = processSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        engine->frame();
        glFinish();
        cpu.push_back(processSeconds() - c0);
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return wall.back();
    };
    frame(pass, through, throughCpu);  // the pass's picture made
    direct.clear();
    through.clear();
    directCpu.clear();
    throughCpu.clear();
    for (auto _ : state) {
        frame(kPasses[0], direct, directCpu);
        state.SetIterationTime(frame(pass, through, throughCpu));
    }
    const bool asked = gl->finalPass() == pass.want;
    GraphicsQuality::setRenderScale(1.f);
    GraphicsQuality::setLevel(previousLevel);
    if (!asked) {
        state.SkipWithError("the driver refused the pass (see the log)");
        return;
    }
    const double d = median(direct), t = median(through);
    state.SetLabel(std::string(highway ? "highway, " : "bare camera, ") + pass.label);
    state.counters["direct_ms"] = d * 1e3;
    state.counters["pass_ms"] = (t - d) * 1e3;
    state.counters["xDirect"] = d > 0 ? t / d : 0;
    state.counters["direct_cpu_ms"] = median(directCpu) * 1e3;
    state.counters["pass_cpu_ms"] = (median(throughCpu) - median(directCpu)) * 1e3;
}
BENCHMARK(BM_FinalPass)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5}})
    ->ArgNames({"scene", "pass"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace dravio
