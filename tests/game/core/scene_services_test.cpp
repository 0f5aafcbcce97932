// The typed record of a scene's services: what it finds in a loaded run scene, what it sees
// when a service comes to life later or goes away, and that a run goes on without a HUD or
// without a sound manager.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../../platform/log_capture.hpp"
#include "../car/car_fixture.hpp"
#include "../traffic/run_fixture.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/car/camera_shaker_mover.hpp"
#include "game/car/steering_controller.hpp"
#include "game/core/run_hud.hpp"
#include "game/core/scene_services.hpp"
#include "game/hud/hud_manager.hpp"

namespace dravio::test {
namespace {

// A run HUD that notes every close pass it is told about.
class ProbeHud : public RunHud {
    DRAVIO_COMPONENT(ProbeHud)
public:
    std::vector<std::pair<float, float>> wows;
    void playWow(float posX, float playerSpeed) override { wows.emplace_back(posX, playerSpeed); }
};

using SceneServicesTest = CarTest;

TEST_F(SceneServicesTest, AComponentAddedToTheSceneIsCalledThroughTheRecord) {
    EXPECT_EQ(services().hud(), nullptr) << "an empty scene has no HUD";
    auto* probe = w().create("HUDManager")->addComponent<ProbeHud>();
    RunHud* hud = services().hud();
    ASSERT_EQ(hud, probe);
    hud->playWow(11.f, 120.f);
    ASSERT_EQ(probe->wows.size(), 1u);
    EXPECT_EQ(probe->wows[0], std::make_pair(11.f, 120.f));

    // The player's car built after the scene is seen as well.
    CarMover* car = makeCar();
    EXPECT_EQ(services().car(), car);

    w().destroy(w().find("HUDManager"));
    engine->frame();
    EXPECT_EQ(services().hud(), nullptr) << "a destroyed service reads as missing";
    EXPECT_EQ(services().car(), car);
}

TEST_F(SceneServicesTest, ANewWorldDoesNotSeeTheServicesOfTheOldOne) {
    makeCar();
    makeLanes();
    ASSERT_NE(services().car(), nullptr);
    ASSERT_NE(services().spawner(), nullptr);
    makeEngine(1.0 / 60.0);
    EXPECT_EQ(services().car(), nullptr);
    EXPECT_EQ(services().spawner(), nullptr);
}

TEST(SceneServicesRun, TheRunSceneResolvesEveryServiceItCarries) {
    HeadlessRun run(Level::SUBURB);
    ASSERT_TRUE(run.start()) << run.engine->world().lastLoadError();
    World& w = run.engine->world();
    GameObject* body = w.findWithTag("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(services().car(), body->getComponent<CarMover>()) << "the car the run scene built at creation";
    EXPECT_NE(services().car(), nullptr);
    EXPECT_EQ(services().sound(), w.find("SoundManager")->getComponent<SoundManager>());
    EXPECT_EQ(services().spawner(), w.find("RandomCarSpawner")->getComponent<RandomCarSpawner>());
    EXPECT_EQ(services().steering(), w.find("SteeringController")->getComponent<SteeringController>());
    EXPECT_EQ(services().cameraRig(), w.findComponent<CameraShakerMover>());
    EXPECT_NE(services().cameraRig(), nullptr);
    EXPECT_EQ(services().hud(), w.findComponent<HUDManager>());
    EXPECT_NE(services().hud(), nullptr);
}

// A minute of autopilot in the run scene with one of its services taken out right after the load.
struct MissingCase {
    const char* name;
    const char* object;  // the scene object removed
    bool hud;            // it is the HUD: the test starts the run the way the HUD would
};
class RunWithout : public ::testing::TestWithParam<MissingCase> {};

TEST_P(RunWithout, AMinuteOfAutopilotLogsNoError) {
    const MissingCase& c = GetParam();
    testing::LogCapture log;
    HeadlessRun run(Level::SUBURB, 7);
    ASSERT_TRUE(run.start()) << run.engine->world().lastLoadError();
    World& w = run.engine->world();
    GameObject* gone = w.find(c.object);
    ASSERT_NE(gone, nullptr) << "the run scene carries " << c.object;
    w.destroy(gone);
    w.endOfFrame();
    ASSERT_EQ(w.find(c.object), nullptr);
    EXPECT_EQ(c.hud ? static_cast<void*>(services().hud()) : static_cast<void*>(services().sound()), nullptr);

    while (Time::time() < 60.0) {
        run.engine->frame();
        if (c.hud && GameStateManager::gameState == GameState::STARTING)
            GameStateManager::gameState = GameState::RUNNING;
        if (GameStateManager::gameState == GameState::FINISHED) break;
    }
    EXPECT_GE(Time::time(), 60.0) << "the run lasted the minute";
    EXPECT_EQ(run.watcher->problem, "");
    EXPECT_GE(run.watcher->maxActive, 8u) << "the traffic was released";
    EXPECT_GT(services().car()->getPosZ(), 3000.f) << "the car drove down the road";
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
}
INSTANTIATE_TEST_SUITE_P(Services, RunWithout,
                         ::testing::Values(MissingCase{"Hud", "HUD", true},
                                           MissingCase{"SoundManager", "SoundManager", false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace dravio::test
