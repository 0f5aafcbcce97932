/*
 * Turns one set of options into a running engine: Input is reset and given its screen, the engine
 * is built, and each system asked for is installed. The systems are then joined: the UI draws into
 * the renderer's list, and the script runner's hooks reach the UI and the renderer.
 */
#include "engine/bootstrap/engine_bootstrap.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/automation/script_runner.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/render_system.hpp"
#include "engine/tween/tween_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace dravio {

std::unique_ptr<Engine> bootEngine(EngineOptions o) {
    Input::reset();
    Input::setScreen(o.screenWidth, o.screenHeight, o.screenDpi);
    // Copies only the EngineConfig part; the render and audio backends stay in `o` and are moved
    // out further down.
    auto engine = std::make_unique<Engine>(static_cast<const EngineConfig&>(o));

    ScriptRunner* runner =
        o.automation ? &engine->install<ScriptRunner>(SystemOrder::kAutomation, *o.automation) : nullptr;
    if (o.input) engine->install<InputSystem>(SystemOrder::kInput);
    if (o.triggers) engine->install<TriggerSystem>(SystemOrder::kTriggers);
    if (o.tweens) engine->install<TweenSystem>(SystemOrder::kTweens);
    RenderSystem* render =
        o.render ? &engine->install<RenderSystem>(SystemOrder::kRender, std::move(o.render)) : nullptr;
    if (o.ui) {
        UiSystem& ui = engine->install<UiSystem>(SystemOrder::kUi);
        if (render) ui.setDrawList(&render->uiDrawList());
        // Installed after the runner and the renderer because it needs both pointers; without a
        // renderer the UI gets no draw list here.
        if (runner)
            runner->hooks().press = [&ui](const std::string& widget, bool down) {
                return ui.pressByName(widget, down);
            };
    }
    if (runner && render)
        runner->hooks().screenshot = [render](const std::string& path) { return render->requestScreenshot(path); };
    if (o.audio) engine->install<AudioSystem>(SystemOrder::kAudio, std::move(o.audio));
    return engine;
}

}  // namespace dravio
