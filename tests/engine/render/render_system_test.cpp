// What the renderer draws: which renderers each camera sees, how equal things share a draw,
// the far-to-near order of see-through things, and the scene data it reads.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "../../platform/temp_dir.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/render/light.hpp"
#include "engine/render/loft_mesh.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"
#include "render_fixture.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// One row of the Visibility table: where a box stands, its two switches and whether it should be
// seen from the origin. gtest appends `name` to the test's name, so it has to be unique in the
// table and made of letters and digits.
struct VisCase {
    const char* name;
    Vec3 position;
    bool enabled;
    bool active;
    bool visible;
};

// Each row is a test of its own, so SetUp boots a fresh engine for it and no flag or object
// carries over from the row before.
class Visibility : public RenderTest, public ::testing::WithParamInterface<VisCase> {};

TEST_P(Visibility, FollowsTheCameraFrustumAndTheEnabledFlags) {
    const VisCase& c = GetParam();
    addCamera(Vec3(0.f), 100.f);
    MeshRenderer* r = addShape("Thing", c.position);
    r->setEnabled(c.enabled);
    r->gameObject().setActive(c.active);
    // Visibility is an answer about a finished frame, so the switches have to be set before this
    // call.
    engine->frame();
    EXPECT_EQ(r->isVisible(), c.visible);
    // The scene has a single box, so the view's batch count can only be 0 or 1 here. `at` throws
    // if the camera made no view, which fails the test instead of reading past the end.
    const size_t drawn = renderer->lastFrame().views.at(0).opaque.size();
    EXPECT_EQ(drawn, c.visible ? 1u : 0u) << "drawn exactly when visible";

    // A headless run makes no frame; the renderer answers the same when asked.
    renderer->setVisibilityOnly(true);
    // Same scene, second way of answering: this mode leaves no views behind, so the drawn count
    // can't be compared again and just the flag is checked.
    engine->frame();
    EXPECT_EQ(r->isVisible(), c.visible) << "only seeing";
}

// The boxes are one unit wide, so it is their edges that decide and not their centres. With the
// far clip at 100, a box at z 100.4 starts at 99.9 and is still seen, while one at 101 starts at
// 100.5 and is not. Sideways, a box at x 11 starts at 10.5, inside the 10.78 limit, and one at
// 11.4 starts at 10.9, outside it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Visibility,
    ::testing::Values(VisCase{"InFront", {0, 0, 10}, true, true, true},
                      VisCase{"Behind", {0, 0, -10}, true, true, false},
                      VisCase{"BeyondFarClip", {0, 0, 101}, true, true, false},
                      VisCase{"StraddlingFarClip", {0, 0, 100.4f}, true, true, true},
                      VisCase{"OffToTheSide", {30, 0, 10}, true, true, false},
                      // At 16:9 and 60 degrees the view is 10.78 wide either side at z 10.5, the box's near face.
                      VisCase{"PokingIntoTheEdgeOfTheView", {11.f, 0, 10}, true, true, true},
                      VisCase{"JustPastTheEdgeOfTheView", {11.4f, 0, 10}, true, true, false},
                      VisCase{"Disabled", {0, 0, 10}, false, true, false},
                      VisCase{"Inactive", {0, 0, 10}, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Goes through four states in one scene, each the opposite of the last, so an answer left over
// from the frame before would fail the next check.
TEST_F(RenderTest, VisibilityFollowsParentsRotationAndIsClearedWhenNoCameraSeesIt) {
    Camera* cam = addCamera();
    GameObject* pivot = w().create("Pivot");
    MeshRenderer* r = addShape("Child", Vec3(0, 0, 10));
    // The pivot is at the origin and not yet turned, so the child stays at z 10 in the world; the
    // first check relies on that.
    r->gameObject().setParent(pivot);
    engine->frame();
    EXPECT_TRUE(r->isVisible());

    pivot->transform.setEulerAngles(Vec3(0, 180, 0));  // swings the child to z -10, behind the camera
    engine->frame();
    EXPECT_FALSE(r->isVisible());

    cam->transform().setEulerAngles(Vec3(0, 180, 0));  // now the camera looks that way
    engine->frame();
    EXPECT_TRUE(r->isVisible());

    // The box was visible a moment ago and no view is left to update it, so the flag has to be
    // cleared by the frame itself and not by a camera that fails to see the box.
    cam->setEnabled(false);
    engine->frame();
    EXPECT_FALSE(r->isVisible()) << "no camera rendered it in the last frame";
}

// Visibility-only mode mixes two moments: the cameras count as they stood at the last frame, the
// renderer as it stands when asked. The steps below move one and then the other to tell them
// apart.
TEST_F(RenderTest, OnlySeeingAnswersForTheCamerasOfTheLastFrame) {
    renderer->setVisibilityOnly(true);
    Camera* cam = addCamera();
    MeshRenderer* ahead = addShape("Ahead", Vec3(0, 0, 10));
    EXPECT_FALSE(ahead->isVisible()) << "no frame yet";
    engine->frame();
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_EQ(renderer->drawCalls(), 0);
    EXPECT_TRUE(renderer->lastFrame().views.empty()) << "no frame is made";

    // Turning the camera has no effect until the next frame takes it up, so the box is first still
    // visible and then, one frame later, not.
    cam->transform().setEulerAngles(Vec3(0, 180, 0));
    EXPECT_TRUE(ahead->isVisible()) << "the camera turned after the last frame";
    engine->frame();
    EXPECT_FALSE(ahead->isVisible());

    // The remembered camera now looks down -z, so moving the box to z -10 puts it in view at once,
    // without another frame. Switching its object off is felt just as directly.
    ahead->transform().setPosition(Vec3(0, 0, -10));  // the renderer as it is now
    EXPECT_TRUE(ahead->isVisible());
    ahead->gameObject().setActive(false);
    EXPECT_FALSE(ahead->isVisible());
}

// One camera that sees a renderer is enough, even if the main one does not. The box is behind the
// main camera and in front of the second, so the flag has to combine the views and not take the
// first one's answer.
TEST_F(RenderTest, VisibleToAnyCamera) {
    addCamera();
    GameObject* back = w().create("RearView");
    back->transform.setEulerAngles(Vec3(0, 180, 0));
    back->addComponent<Camera>();
    MeshRenderer* behind = addShape("Behind", Vec3(0, 0, -10));
    engine->frame();
    EXPECT_TRUE(behind->isVisible());
    // ASSERT and not EXPECT, since the next lines index both views.
    ASSERT_EQ(renderer->lastFrame().views.size(), 2u);
    EXPECT_TRUE(renderer->lastFrame().views[0].opaque.empty()) << "the main camera comes first and sees nothing";
    EXPECT_EQ(renderer->lastFrame().views[1].opaque.size(), 1u);
}

// Renderers share a draw when shape, material and winding are all equal. The 19 renderers here
// give 20 instances, as TwoCoats is drawn twice, and those fall into 6 batches: 13 + 1 planes, 3 +
// 1 red boxes, 1 blue box and 1 blue cylinder.
TEST_F(RenderTest, EqualShapesAndMaterialsShareOneInstancedDraw) {
    addCamera();
    // The names are equal too, but BlueCar and Pole below show that shape and colour decide: they
    // share a colour and still get a draw each.
    for (int i = 0; i < 12; ++i) addShape("Marking", Vec3(0, -1, 5.f + i * 3.f), "plane", Color(1, 1, 1));
    for (int i = 0; i < 3; ++i) addShape("RedCar", Vec3(2, 0, 10.f + i * 5.f), "box", Color(1, 0, 0));
    addShape("BlueCar", Vec3(-2, 0, 10), "box", Color(0, 0, 1));
    addShape("Pole", Vec3(-2, 0, 20), "cylinder", Color(0, 0, 1));
    MeshRenderer* mirrored = addShape("Mirrored", Vec3(2, 0, 40), "box", Color(1, 0, 0));
    mirrored->transform().setLocalScale(Vec3(-1, 1, 1));  // winds the other way: a draw of its own
    MeshRenderer* twoCoats = addShape("TwoCoats", Vec3(0, 2, 30), "plane", Color(1, 1, 1));
    // A second material draws the same mesh once more. The first coat equals the markings'
    // material and joins their batch; the second differs by its emission and stands alone.
    twoCoats->materials.push_back(Material{});
    twoCoats->materials.back().emission = Vec3(1, 1, 0);

    engine->frame();
    const auto& batches = renderer->lastFrame().views.at(0).opaque;
    // Gives the size of the first batch that matches, or 0 if there is none. A group wrongly split
    // in two would show up here as too small a count, and a stray extra batch in the total of 6
    // below.
    auto countOf = [&](PrimitiveShape s, Color c, bool mirror, Vec3 emission = Vec3(0.f)) {
        for (const auto& b : batches)
            if (b.shape == s && b.material.color == c && b.mirrored == mirror && b.material.emission == emission)
                return static_cast<int>(b.instances.size());
        return 0;
    };
    EXPECT_EQ(countOf(PrimitiveShape::Plane, Color(1, 1, 1), false), 13) << "twelve markings and the first coat";
    EXPECT_EQ(countOf(PrimitiveShape::Plane, Color(1, 1, 1), false, Vec3(1, 1, 0)), 1);
    EXPECT_EQ(countOf(PrimitiveShape::Box, Color(1, 0, 0), false), 3);
    EXPECT_EQ(countOf(PrimitiveShape::Box, Color(1, 0, 0), true), 1);
    EXPECT_EQ(countOf(PrimitiveShape::Box, Color(0, 0, 1), false), 1);
    EXPECT_EQ(countOf(PrimitiveShape::Cylinder, Color(0, 0, 1), false), 1);
    EXPECT_EQ(batches.size(), 6u);
    EXPECT_EQ(renderer->drawCalls(), 6) << "no sky without RenderSettings";

    w().create("Settings")->addComponent<RenderSettings>();
    engine->frame();
    EXPECT_EQ(renderer->drawCalls(), 7) << "the sky is one more draw";
}

// Round shapes spanning only a few pixels are drawn with fewer segments; near ones keep theirs.
TEST_F(RenderTest, FarRoundShapesAreDrawnWithFewerSegments) {
    // The far clip is moved out to 1000 because the furthest drum, at z 400, would be cut off by
    // the default of 100.
    addCamera(Vec3(0.f), 1000.f);
    // A unit cylinder's box is 1.73 across: it spans 16 pixels some 50 to 70 units away.
    for (float z : {10.f, 30.f, 120.f, 400.f}) {
        MeshRenderer* r = addShape("Drum", Vec3(0, 0, z), "cylinder");
        r->segments = 24;
    }
    // All four drums ask for 24 segments. Those at z 10 and 30 keep them, those at 120 and 400 get
    // 12, and as the segment count is part of what makes two draws equal, one group becomes two
    // batches.
    engine->frame();
    std::vector<std::pair<int, size_t>> batches;  // segments, instances
    for (const MeshBatch& b : renderer->lastFrame().views.at(0).opaque)
        batches.emplace_back(b.segments, b.instances.size());
    EXPECT_EQ(batches, (std::vector<std::pair<int, size_t>>{{24, 2}, {12, 2}}));
}

// A lofted model keeps all its sections near, every second one a few dozen pixels across and
// about a quarter of them further off.
TEST_F(RenderTest, FarLoftsAreDrawnWithFewerSections) {
    addCamera(Vec3(0.f), 1000.f);
    LoftShape body;
    // Thirteen sections, from z 0 to 4 in steps of a third, widening from 1 to 1.12 on either
    // side.
    for (int i = 0; i <= 12; ++i) {
        const float r = 1.f + 0.01f * static_cast<float>(i);  // a shape no other test has made
        body.sections.push_back({static_cast<float>(i) / 3.f, {{r, -0.7f}, {r, 0.7f}, {-r, 0.7f}, {-r, -0.7f}}, false});
    }
    const int id = LoftLibrary::add(body);
    // Its box is about 5 across: 64 pixels some 40 units away, 16 some 170.
    for (float z : {10.f, 80.f, 400.f}) addShape("Body", Vec3(0, 0, z), "loft")->loftId = id;
    engine->frame();
    std::vector<int> lofts;
    // For a loft the batch's `segments` carries the id of the lofted shape and not a number of
    // segments, which is why it is compared with library ids.
    for (const MeshBatch& b : renderer->lastFrame().views.at(0).opaque) lofts.push_back(b.segments);
    // Nearest first: the full shape at z 10, the halved one at 80, the coarse one at 400. Three
    // different ids also mean three draws, although the renderers name the same loft.
    EXPECT_EQ(lofts, (std::vector<int>{id, LoftLibrary::halved(id), LoftLibrary::coarse(id)}));
    // Every second one of 13 sections, 0, 2, 4 up to 12, leaves 7, with both ends of the body
    // kept.
    EXPECT_EQ(LoftLibrary::shape(LoftLibrary::halved(id)).sections.size(), 7u);
}

// Blending depends on the order, so see-through things are sorted far to near first and equal
// neighbours merged after. Sorted, the panes are blue 45, blue 40, red 20, blue 5. The first two
// merge, but the last can't join them: it would then be painted before the red pane it stands in
// front of.
TEST_F(RenderTest, SeeThroughThingsAreDrawnFarToNearAndNeighboursMerge) {
    addCamera();
    auto glass = [&](const char* n, float z, Color c) {
        MeshRenderer* r = addShape(n, Vec3(0, 0, z), "quad", c);
        r->material().transparent = true;
        return r;
    };
    const Color blue(0, 0, 1, 0.5f), red(1, 0, 0, 0.5f);
    glass("Near", 5, blue);
    glass("Far", 40, blue);
    glass("Middle", 20, red);
    glass("Farther", 45, blue);
    // Opaque things have a list of their own, so this box at z 30 doesn't split the panes although
    // it stands between them.
    addShape("Solid", Vec3(0, 0, 30));
    engine->frame();
    const CameraView& v = renderer->lastFrame().views.at(0);
    ASSERT_EQ(v.opaque.size(), 1u);
    ASSERT_EQ(v.transparent.size(), 3u) << "Farther+Far merge; Middle splits them from Near";
    EXPECT_EQ(v.transparent[0].instances.size(), 2u);
    // Column 3 of the model matrix is the translation, so its z is the pane's distance here. The
    // order inside a merged batch matters as well: 45 has to come before 40.
    EXPECT_FLOAT_EQ(v.transparent[0].instances[0].model[3].z, 45.f);
    EXPECT_FLOAT_EQ(v.transparent[0].instances[1].model[3].z, 40.f);
    EXPECT_EQ(v.transparent[1].material.color, red);
    EXPECT_FLOAT_EQ(v.transparent[2].instances[0].model[3].z, 5.f);
}

// The renderer keeps the last frame's batches to fill them again: a frame still holds only what
// the scene holds then, none of the instances, looks or particles of the frame before.
TEST_F(RenderTest, EachFrameHoldsOnlyWhatTheSceneHoldsThen) {
    addCamera();
    std::vector<MeshRenderer*> cars;
    for (int i = 0; i < 3; ++i) cars.push_back(addShape("RedCar", Vec3(2, 0, 10.f + i * 5.f), "box", Color(1, 0, 0)));
    MeshRenderer* glass = addShape("Glass", Vec3(0, 0, 30), "quad", Color(0, 0, 1, 0.5f));
    glass->material().transparent = true;
    GameObject* smoke = w().create("Smoke");
    smoke->transform.setPosition(Vec3(0, 0, 10));
    auto* ps = smoke->addComponent<ParticleSystem>();
    // Without speed and with ten seconds to live, the particles stay in view and alive through
    // both frames, so the counts depend on emit and clear alone.
    ps->speed = 0;
    ps->lifetime = 10;
    ps->emit(3);

    using Looks = std::vector<std::pair<Color, size_t>>;  // per batch: colour, instances
    // Reduces batches to colour and instance count but keeps their order, so one comparison covers
    // grouping, size and sorting.
    auto looks = [](const std::vector<MeshBatch>& batches) {
        Looks out;
        for (const MeshBatch& b : batches) out.emplace_back(b.material.color, b.instances.size());
        return out;
    };
    engine->frame();
    {
        // This view gets a block of its own because the next frame fills the same storage again;
        // what it refers to is not to be read after that.
        const CameraView& v = renderer->lastFrame().views.at(0);
        EXPECT_EQ(looks(v.opaque), (Looks{{Color(1, 0, 0), 3}}));
        EXPECT_EQ(looks(v.transparent), (Looks{{Color(0, 0, 1, 0.5f), 1}}));
        ASSERT_EQ(v.particles.size(), 1u);
        EXPECT_EQ(v.particles[0].particles.size(), 3u);
    }

    // Two cars gone, the third repainted, a nearer one added, the glass red, one particle left.
    cars[0]->gameObject().setActive(false);
    cars[1]->gameObject().setActive(false);
    cars[2]->material().color = Color(0, 1, 0);
    addShape("BlueCar", Vec3(-2, 0, 12), "box", Color(0, 0, 1));
    glass->material().color = Color(1, 0, 0, 0.5f);
    // Clearing comes first: emitting one more on top of the three would give 4.
    ps->clear();
    ps->emit(1);
    engine->frame();
    const CameraView& v = renderer->lastFrame().views.at(0);
    // The green car stands at z 20 and the blue one at 12, so blue leads although it was added
    // last.
    EXPECT_EQ(looks(v.opaque), (Looks{{Color(0, 0, 1), 1}, {Color(0, 1, 0), 1}})) << "nearest first";
    EXPECT_EQ(looks(v.transparent), (Looks{{Color(1, 0, 0, 0.5f), 1}}));
    ASSERT_EQ(v.particles.size(), 1u);
    EXPECT_EQ(v.particles[0].particles.size(), 1u);
}

// The sun takes a place of its own beside the lamps, so the list holds 1 + kMaxLamps lights even
// with four lamps too many in the scene.
TEST_F(RenderTest, LightsSunsFirstThenTheNearestLampsUpToTheLimit) {
    Camera* cam = addCamera();
    GameObject* sun = w().create("Sun");
    sun->transform.setEulerAngles(Vec3(90, 0, 0));  // shining straight down
    auto* sl = sun->addComponent<Light>();
    sl->type = LightType::Directional;
    w().create("Settings")->addComponent<RenderSettings>();
    // The lamps are made far to near, the first at z 10 * (kMaxLamps + 4) and the last at z 10.
    // Keeping them in the order they were made would therefore fail both the order and the limit
    // checks below.
    for (int i = 0; i < RenderSystem::kMaxLamps + 4; ++i) {
        GameObject* lamp = w().create("Lamp");
        lamp->transform.setPosition(Vec3(0, 5, 10.f * static_cast<float>(RenderSystem::kMaxLamps + 4 - i)));
        lamp->addComponent<Light>()->range = 5;
    }
    engine->frame();
    const CameraView& v = renderer->lastFrame().views.at(0);
    ASSERT_EQ(v.lights.size(), 1u + RenderSystem::kMaxLamps);
    EXPECT_EQ(v.lights[0].type, LightType::Directional);
    EXPECT_NEAR(v.lights[0].direction.y, -1.f, 1e-5f);
    EXPECT_NEAR(v.sky.sunDirection.y, 1.f, 1e-5f) << "the sun disc sits where the light comes from";
    EXPECT_TRUE(v.sky.hasSun);
    // Starts at 2 so that the first pair compared is lights 1 and 2; light 0 is the sun, whose
    // position has no part in the order.
    for (size_t i = 2; i < v.lights.size(); ++i)
        EXPECT_LE(v.lights[i - 1].position.z, v.lights[i].position.z) << "nearest lamps first";
    // The last lamp kept is the kMaxLamps-th nearest, so the four dropped are the four furthest
    // away.
    EXPECT_FLOAT_EQ(v.lights.back().position.z, 10.f * RenderSystem::kMaxLamps);
    (void)cam;
}

// Each instance carries up to four lamps as indices into the view's lights, stored as floats, with
// -1 in the slots left empty. Reach is measured to the object's box and, for a spot, also depends
// on where it shines.
TEST_F(RenderTest, EachObjectIsLitByTheLampsThatReachIt) {
    addCamera(Vec3(0, 5, -20), 500);
    auto lamp = [&](Vec3 p, LightType t = LightType::Point) {
        GameObject* go = w().create("Lamp");
        go->transform.setPosition(p);
        auto* l = go->addComponent<Light>();
        l->type = t;
        l->range = 8;
        return l;
    };
    // Lamps at z 10, 20 up to 60, with a range of 8. For the box at z 30 the one overhead is 5.5
    // from its top, while the next ones, at 20 and 40, are 9.5 from its faces along z alone and so
    // out of reach.
    for (int i = 0; i < 6; ++i) lamp(Vec3(0, 6, 10.f + 10.f * i));
    lamp(Vec3(-8, 1, 0), LightType::Spot);  // shines along +z
    MeshRenderer* under = addShape("UnderLamp3", Vec3(0, 0, 30), "box", Color(1, 0, 0));
    MeshRenderer* dark = addShape("FarFromAll", Vec3(0, 0, 200), "box", Color(0, 1, 0));
    MeshRenderer* road = addShape("Road", Vec3(0, 0, 35), "plane", Color(0, 0, 1));
    road->transform().setLocalScale(Vec3(10, 1, 60));
    // The box's near face is 4.5 from the spot, well within its range of 8, so only the direction
    // can rule the lamp out.
    MeshRenderer* behindSpot = addShape("BehindTheSpot", Vec3(-8, 1, -5), "box", Color(1, 1, 0));
    engine->frame();
    const CameraView& v = renderer->lastFrame().views.at(0);
    ASSERT_EQ(v.sunCount, 0);
    // Finds an object's batch by its colour, so every object in this test needs a colour of its
    // own. If nothing matches it reports a failure and returns -2, which is neither an index nor
    // the empty mark, so the checks that follow fail too.
    auto lampsOf = [&](MeshRenderer* r) {
        for (const auto& b : v.opaque)
            if (b.material.color == r->material().color) return b.instances.at(0).lamps;
        ADD_FAILURE() << r->gameObject().name << " not drawn";
        return Vec4(-2.f);
    };
    const Vec4 u = lampsOf(under);
    // Has to stop the test here: a negative slot cast to size_t below would turn into a huge
    // index.
    ASSERT_GE(u[0], 0.f);
    EXPECT_FLOAT_EQ(v.lights[static_cast<size_t>(u[0])].position.z, 30.f) << "the lamp overhead first";
    EXPECT_EQ(u[3], -1.f) << "only the lamps within reach of its box";
    EXPECT_EQ(lampsOf(dark), Vec4(-1.f));
    const Vec4 r = lampsOf(road);
    for (int k = 0; k < kLampsPerObject; ++k) EXPECT_GE(r[k], 0.f) << "a long road takes as many lamps as it can";
    EXPECT_EQ(lampsOf(behindSpot), Vec4(-1.f)) << "a spot light does not light what is behind it";
}

// Loads a scene from data and checks what arrived in the components, so a field the loader skips
// shows up as a default value here.
TEST_F(RenderTest, SceneDataReadsEveryRenderComponent) {
    ASSERT_TRUE(w().loadSceneNow("render_probe")) << w().lastLoadError();
    engine->frame();
    EXPECT_EQ(Camera::main()->gameObject().name, "Eye");
    auto* sun = w().find("Sun")->getComponent<Light>();
    EXPECT_EQ(sun->type, LightType::Directional);
    auto* checker = w().find("Checker")->getComponent<MeshRenderer>();
    EXPECT_EQ(checker->material().texture, "textures/updown");
    EXPECT_FALSE(checker->material().lit);
    auto* glass = w().find("Glass")->getComponent<MeshRenderer>();
    EXPECT_TRUE(glass->material().transparent);
    EXPECT_FLOAT_EQ(glass->material().color.w, 0.5f);
    for (const char* n : {"RedBlock", "GreenBlock", "LitBall", "Glass", "Checker"})
        EXPECT_TRUE(w().find(n)->getComponent<MeshRenderer>()->isVisible()) << n;

    // Copies of live objects carry the render data along.
    GameObject* copy = w().clone(w().find("Glass"), Vec3(0, 0, 5), identityQuat());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<MeshRenderer>()->material(), glass->material());
}

// `component` is the JSON text of one component, and `mustMention` a piece of the message the
// loader has to give for it.
struct BadData {
    const char* name;
    const char* component;
    const char* mustMention;
};

class BrokenRenderData : public RenderTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(BrokenRenderData, IsRefusedWithAMessageNamingTheProblem) {
    SceneLoader loader(w(), "assets/scenes/inline.json");
    // Wraps the component in the smallest scene that can hold it, one object. Json::array is
    // spelled out because the library takes a braced list of pairs that start with a string for an
    // object.
    const Json scene = {{"objects", Json::array({{{"name", "Thing"},
                                                  {"components", Json::array({Json::parse(GetParam().component)})}}})}};
    // Either step may be the one to refuse, and if building fails, resolving is not tried. The
    // test passes whichever it is, as long as the message names the problem.
    EXPECT_FALSE(loader.buildScene(scene) && loader.resolve(true));
    EXPECT_THAT(loader.error(), HasSubstr(GetParam().mustMention));
}

// Each text has to be valid JSON, or Json::parse would throw before the loader saw it. The
// mistakes are in the values and the field names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRenderData,
    ::testing::Values(
        BadData{"UnknownMesh", R"({"type": "MeshRenderer", "mesh": "cube"})", "unknown mesh 'cube'"},
        BadData{"MaterialTypo", R"({"type": "MeshRenderer", "materials": [{"colour": [1, 0, 0]}]})",
                "Material has no field 'colour'"},
        BadData{"ShortColour", R"({"type": "MeshRenderer", "materials": [{"color": [1, 0]}]})", "expected a colour"},
        BadData{"TextureOutsideTheData", R"({"type": "MeshRenderer", "materials": [{"texture": "../../etc/passwd"}]})",
                "inside the game's data"},
        BadData{"UnknownLightType", R"({"type": "Light", "lightType": "laser"})", "directional, point, spot"}),
    [](const auto& info) { return std::string(info.param.name); });

// Works on a bare command list, so no engine is booted. The seven commands become the ranges 0-2,
// 2-3, 3-6 and 6-7, with `end` one past the last command. The two wheels stay apart because the
// text between them has to be painted in its turn.
TEST(UiBatches, SplitWhereTheTextureChanges) {
    UiDrawList list;
    auto quad = [&](const char* tex) {
        UiDrawCmd c;
        c.texture = tex;
        list.cmds.push_back(c);
    };
    auto text = [&](const char* s) {
        UiDrawCmd c;
        c.kind = UiDrawCmd::Kind::Text;
        c.text = s;
        list.cmds.push_back(c);
    };
    quad("");
    quad("");
    quad("ui/wheel");
    text("SCORE");
    text("");  // nothing to draw: neither a draw nor a break
    text("120");
    quad("ui/wheel");
    std::vector<UiBatch> batches;
    planUiBatches(list, batches);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].end - batches[0].first, 2u);
    EXPECT_EQ(batches[1].texture, "ui/wheel");
    EXPECT_TRUE(batches[2].text);
    // The run of text covers commands 3 to 5, including the empty one at 4, which is inside the
    // range but adds nothing to it.
    EXPECT_EQ(batches[2].first, 3u);
    EXPECT_EQ(batches[2].end, 6u);
    EXPECT_FALSE(batches[3].text);
}

// The answer follows the tag and the active flag at once, as no frame is run between the steps. A
// tagged camera that is switched off loses its claim and the first active one takes over again.
TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirst) {
    GameObject* a = w().create("A");
    auto* ca = a->addComponent<Camera>();
    GameObject* b = w().create("B");
    auto* cb = b->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), ca);
    b->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cb);
    b->setActive(false);
    EXPECT_EQ(Camera::main(), ca);
}

TEST_F(RenderTest, HeadlessScreenshotIsRefusedNotFaked) {
    dravio::testing::TempDir dir;
    // `outcome` starts as true, so the false checked below can only have come from the callback.
    bool called = false, outcome = true;
    const auto file = dir.path() / "never.png";
    // A refusal is reported twice, by the return value and by the callback, and the callback has
    // already run when the call returns: no frame follows here.
    EXPECT_FALSE(renderer->requestScreenshot(file.string(), [&](bool ok) {
        called = true;
        outcome = ok;
    }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace dravio::test
