// The UI's share of a frame: laying out and drawing a HUD of a few hundred widgets, and
// handing five held touches to it, with a thousand scene objects around that are not UI; and
// shaping a line of text the first time (bidi, fonts, HarfBuzz) against finding it shaped.
#include <benchmark/benchmark.h>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/text_shaper.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/ui_system.hpp"

namespace dravio {
namespace {

// `panels` rows of a rounded button with a caption, a round icon and a value label.
void buildHud(World& w, int panels) {
    GameObject* root = w.create("UiRoot");
    root->addComponent<UiRoot>();
    for (int i = 0; i < panels; ++i) {
        GameObject* p = w.create("Panel_" + std::to_string(i), root);
        p->addComponent<Panel>()->alpha = 0.9f;
        p->transform.setLocalPosition({float(i % 10) * 120.f - 600.f, float(i / 10) * 40.f - 300.f, 0.f});
        GameObject* b = w.create("Button_" + std::to_string(i), p);
        auto* s = b->addComponent<Sprite>();
        s->shape = SpriteShape::Rounded;
        s->setSize({110, 36});
        b->addComponent<Button>();
        GameObject* cap = w.create("Caption", b);
        cap->addComponent<Label>()->setText("BUTTON " + std::to_string(i));
        GameObject* icon = w.create("Icon", p);
        icon->addComponent<Sprite>()->shape = SpriteShape::Circle;
        GameObject* val = w.create("Value", p);
        auto* l = val->addComponent<Label>();
        l->setText(std::to_string(i * 37));
        l->outline = true;
    }
    for (int i = 0; i < 1000; ++i) w.create("scenery" + std::to_string(i));
}

// An engine with the input and the UI toolkit on a 1280 x 720 screen; the benchmarks call the
// systems' phases themselves.
EngineOptions uiOptions() {
    EngineOptions o;
    o.input = o.ui = true;
    return o;
}

void BM_UiLayoutAndDraw(benchmark::State& state) {
    const std::unique_ptr<Engine> owned = bootEngine(uiOptions());
    Engine& engine = *owned;
    UiSystem& ui = *engine.system<UiSystem>();
    buildHud(engine.world(), static_cast<int>(state.range(0)));
    ui.afterRoutines();
    for (auto _ : state) {
        ui.afterRoutines();
        benchmark::DoNotOptimize(ui.drawList().cmds.data());
    }
    state.counters["widgets"] = static_cast<double>(ui.layout().drawOrder().size());
    state.counters["drawCmds"] = static_cast<double>(ui.drawList().cmds.size());
}
BENCHMARK(BM_UiLayoutAndDraw)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UiTouches(benchmark::State& state) {
    const std::unique_ptr<Engine> owned = bootEngine(uiOptions());
    Engine& engine = *owned;
    InputSystem& input = *engine.system<InputSystem>();
    UiSystem& ui = *engine.system<UiSystem>();
    buildHud(engine.world(), 100);
    for (int f = 0; f < 5; ++f) Input::touchEvent(f, Vec2(100.f + f * 200.f, 200.f), TouchPhase::Began);
    input.frameStart();
    ui.frameStart();
    float wiggle = 1.f;
    for (auto _ : state) {
        wiggle = -wiggle;
        for (int f = 0; f < 5; ++f) Input::touchEvent(f, Vec2(100.f + f * 200.f + wiggle, 200.f), TouchPhase::Moved);
        input.frameStart();
        ui.frameStart();
    }
}
BENCHMARK(BM_UiTouches)->Unit(benchmark::kMicrosecond);

// Lines of the kinds the HUD shows: a Latin caption with accents, Cyrillic, Arabic with a number.
const char* const kLines[] = {"NYERTÉL 500-T!  Nézz meg egy videót a folytatáshoz",
                              "ВЫ ВЫИГРАЛИ 500!  Посмотрите видео, чтобы продолжить",
                              "لقد ربحت 500!  شاهد فيديو لمتابعة القيادة"};

// A new text every time (a score that changed): the cost of shaping it.
void BM_ShapeNewLine(benchmark::State& state) {
    const std::string base = kLines[state.range(0)];
    uint64_t n = 0;
    for (auto _ : state) {
        auto line = text::shapeLine(base + " " + std::to_string(n++), false);
        benchmark::DoNotOptimize(line->width);
    }
}
BENCHMARK(BM_ShapeNewLine)->ArgName("script")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same text again (a caption drawn every frame): found in the shaper's cache.
void BM_ShapeSameLine(benchmark::State& state) {
    const std::string line = kLines[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(text::shapeLine(line, false)->width);
}
BENCHMARK(BM_ShapeSameLine)->ArgName("script")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dravio
