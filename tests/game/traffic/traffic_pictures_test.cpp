// The traffic as the player sees it, drawn offscreen by the GL renderer: a road full of cars from
// the driver's seat, a car pulling out after the high beam, a crash, and an emergency car with
// its light bar. The pictures are kept in the test temp folder for a look.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "../../platform/temp_dir.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/core/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "game/car/car_collision_detector.hpp"
#include "game/car/car_crashed_mover.hpp"
#include "game/traffic/ambulance_controller.hpp"
#include "traffic_fixture.hpp"

namespace dravio::test {
namespace {

// Draws whole scenes into a hidden 640 by 360 window and judges them by the colour of single
// pixels. SetUp adds a renderer and a road made of scaled boxes to the traffic fixture, with the
// camera a child of the player, so that moving the player moves the view. The tests make a
// spawner, hold its spawning and release chosen pool cars by hand, so each scene is known. Then
// shoot draws one frame to a PNG and reads it back, onScreen finds an object in it, and
// Picture::at gives the colour there.
constexpr int kW = 640, kH = 360;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // The point is clamped to the picture, so an object just outside the view reads the nearest
    // edge pixel. The picture must have been loaded first.
    glm::ivec3 at(Vec3 screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
        const int y = std::clamp(static_cast<int>(screen.y), 0, h - 1);
        // Screen points count y from the bottom while the PNG's rows start at the top, so the row
        // is flipped: y 0 of a 360 high picture is row 359. Four bytes a pixel make (10, 0) start
        // at byte (359 * 640 + 10) * 4.
        const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

class TrafficPictures : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        Assets::setRoot(DRAVIO_SOURCE_ASSETS);
        WindowOptions opt;
        opt.width = kW;
        opt.height = kH;
        opt.hidden = true;
        opt.vsync = false;
        auto backend = makeRenderBackend(false, opt);
        // Skipping leaves SetUp here and the test body does not run, so renderer stays null and no
        // scene is built.
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context here; the traffic pictures are not drawn";
        renderer = &engine->install<RenderSystem>(SystemOrder::kRender, std::move(backend));
        buildRoad();
        makePlayer(0.f, 120.f);
        // The middle of the third of four lanes, between the dashes at x 0 and 22.
        placePlayer(11.f, 0.f);
        GameObject* eye = w().create("Eye", &player->gameObject());
        eye->tag = "MainCamera";
        // Local to the player, so the eye follows each placePlayer call; the crash test has to
        // detach it to hold the view still.
        eye->transform.setLocalPosition(Vec3(-2.5f, 11.f, 4.f));
        eye->transform.setLocalEulerAngles(Vec3(4.f, 0.f, 0.f));
        auto* cam = eye->addComponent<Camera>();
        cam->fieldOfView = 58.f;
        cam->nearClip = 0.5f;
        cam->farClip = 3000.f;
        cam->fogEnabled = true;
        cam->fogColor = Color(0.72f, 0.8f, 0.9f, 1.f);
        cam->fogStart = 300.f;
        cam->fogEnd = 2200.f;
    }
    void TearDown() override { TrafficTest::TearDown(); }
    // Each box is placed by its centre, so the asphalt, centred half a unit down and one unit
    // thick, has its top at y 0, and its length of 4000 about z 1500 runs from -500 to 3500. The
    // paint is centred at 0.02 to stand slightly proud of the asphalt instead of being hidden in
    // it, and is unlit so that the sun does not change its colour.
    void buildRoad() {
        auto box = [&](const char* name, Vec3 pos, Vec3 size, Color c, bool lit = true) {
            GameObject* g = w().create(name);
            g->transform.setPosition(pos);
            g->transform.setLocalScale(size);
            auto* r = g->addComponent<MeshRenderer>();
            r->materials[0].color = c;
            r->materials[0].lit = lit;
            return g;
        };
        w().create("Settings")->addComponent<RenderSettings>();
        GameObject* sun = w().create("Sun");
        sun->transform.setEulerAngles(Vec3(35.f, -30.f, 0.f));
        sun->addComponent<Light>()->type = LightType::Directional;
        box("asphalt", Vec3(0, -0.5f, 1500), Vec3(100, 1, 4000), Color(0.2f, 0.2f, 0.22f, 1));
        box("verge_l", Vec3(-150, -0.6f, 1500), Vec3(200, 1, 4000), Color(0.3f, 0.45f, 0.2f, 1));
        box("verge_r", Vec3(150, -0.6f, 1500), Vec3(200, 1, 4000), Color(0.3f, 0.45f, 0.2f, 1));
        for (float x : {-22.f, 0.f, 22.f})
            for (int i = 0; i < 60; ++i)
                box("dash", Vec3(x, 0.02f, -50.f + i * 60.f), Vec3(0.8f, 0.05f, 18), Color(0.95f, 0.95f, 0.9f, 1),
                    false);
        for (float x : {-47.f, 47.f})
            box("edge", Vec3(x, 0.02f, 1500), Vec3(0.8f, 0.05f, 4000), Color(0.95f, 0.95f, 0.9f, 1), false);
        for (float x : {-52.f, 52.f})
            box("rail", Vec3(x, 2.2f, 1500), Vec3(0.6f, 1.2f, 4000), Color(0.7f, 0.7f, 0.72f, 1));
    }
    // The request is only filled when the next frame is drawn, so one engine frame runs here and
    // the world moves on by it. The callback writes to a local, which is why that frame must run
    // before the return.
    Picture shoot(const std::string& name) {
        const std::string path = (dravio::testing::processTempDir() / ("dravio_traffic_" + name + ".png")).string();
        bool written = false;
        EXPECT_TRUE(renderer->requestScreenshot(path, [&](bool ok) { written = ok; }));
        engine->frame();
        EXPECT_TRUE(written) << path;
        Picture p;
        int n = 0;
        // The last argument makes stb_image give four channels whatever the file holds, as the
        // indexing in Picture::at expects.
        if (unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 4)) {
            p.px.assign(d, d + static_cast<size_t>(p.w) * p.h * 4);
            stbi_image_free(d);
        } else {
            ADD_FAILURE() << "cannot read back " << path;
        }
        return p;
    }
    // Uses the object's position at the time of the call, so ask after shoot, whose frame may have
    // moved the object or the camera. The size must be that of the picture.
    Vec3 onScreen(GameObject* go) { return Camera::main()->worldToScreenPoint(go->transform.position(), Vec2(kW, kH)); }
    // A missing name fails the test but still returns the first pool car, so callers need no null
    // check.
    TrafficMover* car(const std::string& name) {
        for (TrafficMover* t : spawner->pool())
            if (t->gameObject().name == name) return t;
        ADD_FAILURE() << "no " << name << " in the pool";
        return spawner->pool()[0];
    }
    // Switches off the movers on the road at this moment only, so call it after the last release.
    // The cars stay in the scene to be drawn.
    void standStill() {
        for (TrafficMover* t : spawner->activeTrafficList) t->setEnabled(false);
    }
    std::vector<std::string> allTemplates() {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "traffic"))
            if (e.path().extension() == ".json") out.push_back("traffic/" + e.path().stem().string());
        // A directory is listed in no set order; sorting makes the pool the same on every machine.
        std::sort(out.begin(), out.end());
        return out;
    }
    RenderSystem* renderer = nullptr;
};

TEST_F(TrafficPictures, DenseTrafficWithStopLampsLit) {
    makeSpawner(allTemplates());
    holdSpawning();
    ASSERT_GE(spawner->pool().size(), 15u);
    // Everything on the road at once, nearest first, as a wall of backs to weave through.
    const char* order[] = {"saloon",     "van",       "lorry",     "hatchback_yellow", "suv",       "bus",
                           "compact",    "police",    "pickup",    "minibus",          "sports",    "estate",
                           "saloon_red", "ambulance", "suv_white", "saloon_silver",    "hatchback", "lorry_red"};
    int i = 0;
    for (const char* n : order) {
        TrafficMover* t = car(n);
        // A car already on the road is not released twice, and as i stays put it leaves no gap in
        // the row.
        if (t->enabled()) continue;
        // Big vehicles alternate between lanes 2 and 3; the others go through lanes 1, 0, 3, 2 as
        // i grows from 0.
        const int lane = t->isBig ? 2 + i % 2 : (i * 3 + 1) % 4;
        // Odd lanes stand 12 further on, so neighbours are not evenly spaced: i 0 in lane 1 gives
        // 75 + 12 = 87, i 1 in lane 0 gives 107.
        release(t, lane, 75.f + 32.f * i + (lane % 2) * 12.f, 60.f);
        ++i;
    }
    standStill();
    TrafficMover* braking = nullptr;  // the nearest car in our lane
    // Lane 2 is the player's. Its nearest car has no other car of that lane before it to cover the
    // lamp whose pixel is read.
    for (TrafficMover* t : spawner->activeTrafficList)
        if (t->getLaneNo() == 2 && (!braking || t->getPosZ() < braking->getPosZ())) braking = t;
    ASSERT_NE(braking, nullptr);
    braking->crashedMover()->turnStopsOn(true);
    const Picture p = shoot("dense");
    const glm::ivec3 lamp = p.at(onScreen(braking->gameObject().findChild("stop_left")));
    EXPECT_GT(lamp.x, 180) << "a lit stop lamp is bright red";
    EXPECT_LT(lamp.y, 120);
}

TEST_F(TrafficPictures, ACarPullsOutAfterTheHighBeam) {
    makeSpawner({"traffic/hatchback", "traffic/van"});
    holdSpawning();
    TrafficMover* hatch = release(car("hatchback"), 1, 90.f, 60.f);
    release(car("van"), 0, 300.f, 60.f);
    player->setSpeed(60.f);
    // The lane change is asked of the mover directly; no beam is flashed in this test.
    hatch->increaseSwitchLaneSpeed();
    hatch->setCanSwitchLane(0);
    // Stops once the car is past x 3, over the dashes at 0 but short of its new lane's middle at
    // 11. The limit of 300 steps ends the wait if it never pulls out, and the assert below reports
    // that.
    for (int i = 0; i < 300 && !(hatch->laneSwitched && hatch->getCurPosX() > 3.f); ++i) {
        placePlayer(-11.f, hatch->getPosZ() - 70.f);  // right behind it, in the lane it leaves
        steps(1);
    }
    ASSERT_TRUE(hatch->laneSwitched);
    EXPECT_GT(hatch->getCurPosX(), kLanes[1]);
    EXPECT_LT(hatch->getCurPosX(), kLanes[2]);
    // The indicator blinks; take the picture while it is lit.
    Component* lamp = hatch->gameObject().findChild("signal_right")->getComponent("MeshRenderer");
    // The player is put back behind the car at each step here too, so the view stays the same
    // however long the lamp is dark.
    for (int i = 0; i < 40 && !lamp->enabled(); ++i) {
        placePlayer(-11.f, hatch->getPosZ() - 70.f);
        steps(1);
    }
    ASSERT_TRUE(lamp->enabled()) << "the right indicator blinks during the lane change";
    const Picture p = shoot("lane_change");
    const glm::ivec3 signal = p.at(onScreen(hatch->gameObject().findChild("signal_right")));
    EXPECT_GT(signal.x, 170) << "the right indicator shows amber";
    // Enough green rules out a plain red lamp, and little blue rules out white.
    EXPECT_GT(signal.y, 90);
    EXPECT_LT(signal.z, 90);
}

TEST_F(TrafficPictures, ACrashWithTheExplosion) {
    GameObject& body = player->gameObject();
    body.addComponent<CarCrashedMover>()->setEnabled(false);
    auto* detector = body.addComponent<CarCollisionDetector>();
    makeSpawner({"traffic/estate"});
    holdSpawning();
    TrafficMover* estate = release(car("estate"), 1, 60.f, 50.f);
    // Released in lane 1, then moved across to x 11, straight ahead of the player.
    estate->setPosX(11.f);
    engine->frame();
    // Leaves 40 units from the estate's tail, as released at z 60, to the player: a back length of
    // 10 puts the player at z 10.
    placePlayer(11.f, 60.f - estate->getBackLength() - 40.f);
    // The contact is made by hand and given straight to the detector, so the crash does not depend
    // on the two cars really touching.
    TriggerContact c;
    c.otherObject = estate->gameObject().findChild("back_trigger");
    c.otherTag = "back_trigger";
    c.otherParent = &estate->gameObject();
    // The view stays where the crash happened while the wreck drifts on.
    w().find("Eye")->setParent(nullptr, true);
    detector->onTriggerEnter(c);
    ASSERT_EQ(GameStateManager::carState, CarState::CRASHED);
    engine->runFor(0.2);
    GameObject* boom = w().find("explosion");
    ASSERT_NE(boom, nullptr) << "the explosion is in the scene";
    const Picture p = shoot("crash");
    const glm::ivec3 fire = p.at(onScreen(boom));
    // The sum accepts orange, such as 220 + 90, as well as pale yellow.
    EXPECT_GT(fire.x + fire.y, 300) << "the fireball is bright";
    EXPECT_TRUE(estate->gameObject().findChild("stop_left")->activeSelf()) << "the hit car lights up";
}

TEST_F(TrafficPictures, AnEmergencyCarFlashesItsLightBar) {
    makeSpawner({"traffic/ambulance", "traffic/police"});
    holdSpawning();
    TrafficMover* amb = release(car("ambulance"), 1, 70.f, 60.f);
    TrafficMover* police = release(car("police"), 2, 110.f, 60.f);
    // Both pictures are later read at points worked out after the second one, which holds only if
    // the cars do not move between them.
    standStill();
    amb->setSiren(true);
    police->setSiren(true);
    steps(2);
    GameObject* left = amb->gameObject().findChild("siren_lamp_left");
    GameObject* right = amb->gameObject().findChild("siren_lamp_right");
    // Which lamp lights first is not assumed; the pictures are sorted by this value below.
    const bool leftLit = left->activeSelf();
    EXPECT_NE(leftLit, right->activeSelf());
    const Picture first = shoot("siren_a");
    engine->runFor(0.5);
    EXPECT_NE(left->activeSelf(), leftLit) << "the lamps swap every half second";
    const Picture second = shoot("siren_b");
    // The ambulance's bar is red on the left and blue on the right.
    auto redness = [](glm::ivec3 c) { return c.x - (c.y + c.z) / 2; };
    // Both take one channel less the mean of the other two, so brightness alone counts for
    // nothing: grey (90, 90, 90) gives 0, blue (30, 60, 200) gives 155.
    auto blueness = [](glm::ivec3 c) { return c.z - (c.x + c.y) / 2; };
    const Picture& redShot = leftLit ? first : second;
    const Picture& blueShot = leftLit ? second : first;
    EXPECT_GT(redness(redShot.at(onScreen(left))), 120) << "the left lamp glows red";
    EXPECT_LT(redness(blueShot.at(onScreen(left))), 60) << "and is dark while the right one is lit";
    EXPECT_GT(blueness(blueShot.at(onScreen(right))), 60) << "the right lamp glows blue";
    // Compared with the same lamp when lit, as an unlit blue lens may still look bluish: a lit
    // value of 100 needs a dark one under 60.
    EXPECT_LT(blueness(redShot.at(onScreen(right))), blueness(blueShot.at(onScreen(right))) - 40);

    // The wail plays while the siren is on, and stops with it.
    auto* wail = amb->gameObject().findChild("siren")->getComponent<AudioSource>();
    ASSERT_NE(wail, nullptr);
    EXPECT_TRUE(wail->enabled());
    EXPECT_TRUE(wail->isPlaying());
    // No frame runs before the check, so the sound has to stop within setSiren itself.
    amb->setSiren(false);
    EXPECT_FALSE(wail->isPlaying());
}

}  // namespace
}  // namespace dravio::test
