#pragma once
// A headless engine with the renderer attached, and helpers to put shapes in front of a camera.
#include <memory>

#include "../engine_fixture.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace dravio::test {

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineOptions o = options();
        o.render = std::make_unique<HeadlessBackend>(640, 360);
        boot(std::move(o));
        renderer = engine->system<RenderSystem>();
    }
    // A camera at `pos` looking down +z.
    Camera* addCamera(Vec3 pos = Vec3(0.f), float farClip = 100.f) {
        GameObject* go = w().create("Eye");
        go->tag = "MainCamera";
        go->transform.setPosition(pos);
        auto* c = go->addComponent<Camera>();
        c->farClip = farClip;
        return c;
    }
    MeshRenderer* addShape(const char* name, Vec3 pos, const char* mesh = "box", Color color = Color(1, 1, 1)) {
        GameObject* go = w().create(name);
        go->transform.setPosition(pos);
        auto* r = go->addComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material().color = color;
        return r;
    }
    RenderSystem* renderer = nullptr;
};

}  // namespace dravio::test
