// Every car model seen from outside, in the garage's light on the turntable's spot: from above,
// the front, the back and both sides, the cabin is closed. Glass may tint what lies behind it,
// but no view looks straight through the car where its roof stands. Each view is drawn twice
// over two different backgrounds (the garage hidden): a pixel of the car that shows the
// background's change in full is a hole. The pictures, the garage's own among them, are kept
// (in $DRAVIO_SHOT_DIR when set) so they can be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "../../engine/render/picture_window.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;

std::vector<std::string> allModels() {
    std::vector<std::string> out;
    for (int i = 0; i < 5; ++i) out.push_back("cars/car" + std::to_string(i));
    std::vector<std::string> traffic;
    for (const auto& e : fs::directory_iterator(fs::path(DRAVIO_SOURCE_ASSETS) / "traffic"))
        if (e.path().extension() == ".json") traffic.push_back("traffic/" + e.path().stem().string());
    std::sort(traffic.begin(), traffic.end());
    out.insert(out.end(), traffic.begin(), traffic.end());
    return out;
}

struct View {
    const char* name;
    Vec3 towardsEye;  // from the car to the camera
};
// The garage camera looks down at the cars by about 12 degrees; above, nearly straight down.
const View kViews[] = {
    {"front", glm::normalize(Vec3(0, 0.21f, 1))},    {"back", glm::normalize(Vec3(0, 0.21f, -1))},
    {"left", glm::normalize(Vec3(-1, 0.21f, 0))},    {"right", glm::normalize(Vec3(1, 0.21f, 0))},
    {"above", glm::normalize(Vec3(0.15f, 1, 0.1f))},
};

class ShowroomModels : public ::testing::TestWithParam<std::string> {};

TEST_P(ShowroomModels, ClosedFromAboveAndEverySide) {
    auto backend = dravio::testing::hiddenPictureWindow(kW, kH);
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here; the models are not drawn";
    EngineOptions eo;
    eo.headless = false;
    eo.assets = DRAVIO_SOURCE_ASSETS;
    eo.screenWidth = kW;
    eo.screenHeight = kH;
    eo.render = std::move(backend);
    const std::unique_ptr<Engine> owned = bootEngine(std::move(eo));
    Engine& engine = *owned;
    World& world = engine.world();
    RenderSystem& render = *engine.system<RenderSystem>();
    ASSERT_TRUE(world.loadSceneNow("menu")) << world.lastLoadError();
    engine.runFrames(2);
    for (const char* hide : {"MenuUi", "showroom"})
        if (GameObject* g = world.find(hide)) g->setActive(false);

    // The model alone where the showroom puts its car, standing still.
    GameObject* car = world.instantiate(GetParam(), Vec3(0, 1.2f, 0), Quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr) << GetParam();
    for (Component* c : car->getComponentsInChildren<Component>(true))
        if (!dynamic_cast<MeshRenderer*>(c)) c->setEnabled(false);
    engine.frame();

    // Its box, without the see-through, self-lit sheets on the road (shadow, light pools), and
    // the part of it that stands at roof height.
    std::vector<Bounds> parts;
    Bounds box{Vec3(1e30f), Vec3(-1e30f)};
    for (MeshRenderer* r : car->getComponentsInChildren<MeshRenderer>()) {
        const Material& m = r->material();
        if (!r->enabled() || (m.transparent && !m.lit)) continue;
        const auto* p = r->placement();
        if (!p) continue;
        parts.push_back(p->bounds);
        box.min = glm::min(box.min, p->bounds.min);
        box.max = glm::max(box.max, p->bounds.max);
    }
    ASSERT_FALSE(parts.empty());
    const float ground = 1.2f, height = box.max.y - ground;
    Bounds roof{Vec3(1e30f), Vec3(-1e30f)};
    for (const Bounds& b : parts)
        if (b.max.y >= ground + 0.97f * height) {
            roof.min = glm::min(roof.min, b.min);
            roof.max = glm::max(roof.max, b.max);
        }
    const Vec3 centre = (box.min + box.max) * 0.5f;
    const float reach = 2.f * glm::length(box.max - box.min);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const char* dir = std::getenv("DRAVIO_SHOT_DIR");
    const fs::path outDir = dir ? fs::path(dir) : dravio::testing::processTempDir();
    std::string name = GetParam();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::vector<MeshRenderer*> garage = world.find("garage")->getComponentsInChildren<MeshRenderer>();
    const Vec3 backA(0.9f, 0.1f, 0.85f), backB(0.1f, 0.9f, 0.15f);

    for (const View& v : kViews) {
        // From above the eye stays under the garage's ceiling.
        const Vec3 eye = centre + v.towardsEye * std::min(reach, (76.f - centre.y) / v.towardsEye.y);
        const Vec3 d = centre - eye;
        cam->transform().setPosition(eye);
        cam->transform().setEulerAngles(
            Vec3(glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), glm::degrees(std::atan2(d.x, d.z)), 0.f));
        cam->farClip = reach * 3.f;
        const std::string stem = (outDir / ("showroom_" + name + "_" + v.name)).string();
        for (MeshRenderer* r : garage) r->setEnabled(true);
        dravio::testing::shootPicture(engine, render, stem + ".png");
        for (MeshRenderer* r : garage) r->setEnabled(false);
        cam->clearColor = Color(backA.x, backA.y, backA.z, 1.f);
        const auto a = dravio::testing::shootPicture(engine, render, stem + "_a.png");
        cam->clearColor = Color(backB.x, backB.y, backB.z, 1.f);
        const auto b = dravio::testing::shootPicture(engine, render, stem + "_b.png");
        ASSERT_EQ(a.w, kW);
        ASSERT_EQ(b.w, kW);

        // Points over the roof's face towards the eye, inside its edges: the top from above, the
        // window band under the roof from the sides, the front and the back.
        const Vec3 lo = roof.min + (roof.max - roof.min) * 0.2f, hi = roof.min + (roof.max - roof.min) * 0.8f;
        const float y0 = ground + 0.55f * height, y1 = ground + 0.9f * height;
        int holes = 0, samples = 0;
        std::string where;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                const float s = i / 4.f, t = j / 4.f;
                Vec3 p;
                if (std::string(v.name) == "above")
                    p = Vec3(glm::mix(lo.x, hi.x, s), roof.max.y, glm::mix(lo.z, hi.z, t));
                else if (std::abs(v.towardsEye.x) > 0.5f)
                    p = Vec3(v.towardsEye.x < 0 ? roof.min.x : roof.max.x, glm::mix(y0, y1, t),
                             glm::mix(lo.z, hi.z, s));
                else
                    p = Vec3(glm::mix(lo.x, hi.x, s), glm::mix(y0, y1, t),
                             v.towardsEye.z < 0 ? roof.min.z : roof.max.z);
                const Vec3 at = cam->worldToScreenPoint(p, Vec2(kW, kH));
                ASSERT_GT(at.z, 0.f);
                const Vec3 pa = Vec3(a.at(at)) / 255.f, pb = Vec3(b.at(at)) / 255.f;
                // How much of the background's change comes through: 1 for a hole, 0 for paint.
                const float through = glm::length(pa - pb) / glm::length(backA - backB);
                ++samples;
                if (through > 0.6f) {
                    ++holes;
                    where += " (" + std::to_string(static_cast<int>(at.x)) + "," +
                             std::to_string(kH - 1 - static_cast<int>(at.y)) + ")";
                }
            }
        EXPECT_EQ(holes, 0) << GetParam() << " from the " << v.name << ": " << holes << " of " << samples
                            << " points under the roof look straight through the car, at" << where << " in " << stem
                            << "_a.png";
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, ShowroomModels, ::testing::ValuesIn(allModels()), [](const auto& info) {
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '/', '_');
    return n;
});

}  // namespace
}  // namespace dravio::test
