#pragma once
// A headless engine with input and the UI toolkit, a screen of a chosen size, and helpers to
// build widgets and touch them.
#include <string>
#include <vector>

#include "../engine_fixture.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_events.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/ui_system.hpp"

namespace dravio::test {

// Records the UI events it receives as "object:event" lines, with what was under the touch.
class UiEventProbe : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(UiEventProbe)
public:
    static std::vector<std::string>& log();
    void OnPress(bool pressed) override { note(pressed ? "press" : "release"); }
    void OnDrag(Vec2 d) override {
        note("drag(" + std::to_string(static_cast<int>(d.x)) + "," + std::to_string(static_cast<int>(d.y)) + ")");
    }
    void OnClick() override { note("click"); }

private:
    void note(const std::string& what) {
        GameObject* h = ui::hoveredObject();
        log().push_back(gameObject().name + ":" + what + "@" + (h ? h->name : "-"));
    }
};

class UiTest : public EngineTest {
protected:
    void SetUp() override { bootUi(options()); }
    // The engine of `o` with input and the UI toolkit (a 1280 x 720 screen unless `o` says
    // otherwise) and the root of the UI.
    void bootUi(EngineOptions o) {
        UiEventProbe::log().clear();
        o.input = o.ui = true;
        boot(std::move(o));
        ui = engine->system<UiSystem>();
        root = w().create("UiRoot");
        root->addComponent<UiRoot>();
    }
    void TearDown() override {
        engine.reset();
        Input::reset();
    }

    // A sprite at a local position (UI units) under `parent` (the root when null).
    Sprite* sprite(const std::string& name, Vec2 pos, Vec2 size, int depth = 0, GameObject* parent = nullptr) {
        GameObject* go = w().create(name, parent ? parent : root);
        go->transform.setLocalPosition({pos.x, pos.y, 0.f});
        auto* s = go->addComponent<Sprite>();
        s->setSize(size);
        s->depth = depth;
        return s;
    }
    // A sprite that records its events.
    GameObject* button(const std::string& name, Vec2 pos, Vec2 size, int depth = 0, GameObject* parent = nullptr) {
        GameObject* go = &sprite(name, pos, size, depth, parent)->gameObject();
        go->addComponent<UiEventProbe>();
        return go;
    }
    // Screen pixel of a point in root UI units at the current screen size.
    static Vec2 px(Vec2 ui) {
        const float unit = Input::screenHeight() / UiRoot::kReferenceHeight;
        return Vec2(Input::screenWidth(), Input::screenHeight()) * 0.5f + ui * unit;
    }
    void touch(int id, Vec2 uiPos, TouchPhase phase) { Input::touchEvent(id, px(uiPos), phase); }
    std::vector<std::string> events() { return UiEventProbe::log(); }

    UiSystem* ui = nullptr;
    GameObject* root = nullptr;
};

}  // namespace dravio::test
