// The engine's bootstrap and its systems: the order of the systems' table whatever the order
// of installing, one system per class, and the script runner wired to the UI and the renderer.
#include "engine/bootstrap/engine_bootstrap.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/script_runner.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/render/render_system.hpp"
#include "ui/ui_fixture.hpp"

namespace dravio::test {
namespace {

std::vector<std::string>& systemLog() {
    static std::vector<std::string> log;
    return log;
}

// A system that notes its frame starts and its end under its own name.
template <int Id>
struct NotingSystem : EngineSystem {
    std::string name = "system" + std::to_string(Id);
    ~NotingSystem() override { systemLog().push_back(name + " freed"); }
    void frameStart() override { systemLog().push_back(name); }
};

class Systems : public EngineTest {
protected:
    void SetUp() override {
        systemLog().clear();
        EngineTest::SetUp();
    }
};

TEST_F(Systems, RunInTheOrderOfTheTableWhateverTheOrderOfInstalling) {
    engine->install<NotingSystem<1>>(SystemOrder::kAudio);
    engine->install<NotingSystem<2>>(SystemOrder::kAutomation);
    engine->install<NotingSystem<3>>(SystemOrder::kTriggers);
    engine->frame();
    EXPECT_EQ(systemLog(), (std::vector<std::string>{"system2", "system3", "system1"}));
}

TEST_F(Systems, InstallingAgainReplacesTheSystemOfThatClassAndUninstallFreesIt) {
    NotingSystem<1>& first = engine->install<NotingSystem<1>>(SystemOrder::kInput);
    first.name = "first";
    NotingSystem<1>& second = engine->install<NotingSystem<1>>(SystemOrder::kInput);
    second.name = "second";
    engine->frame();
    EXPECT_EQ(systemLog(), (std::vector<std::string>{"first freed", "second"}));
    EXPECT_EQ(engine->system<NotingSystem<1>>(), &second);

    engine->uninstall<NotingSystem<1>>();
    EXPECT_EQ(engine->system<NotingSystem<1>>(), nullptr);
    engine->frame();
    EXPECT_EQ(systemLog().back(), "second freed");
}

// Notes when it is freed.
class FreeWatcher : public Component {
    DRAVIO_COMPONENT(FreeWatcher)
public:
    ~FreeWatcher() override { systemLog().push_back("object freed"); }
};

TEST_F(Systems, TheEngineFreesItsSystemsAfterTheObjects) {
    engine->install<NotingSystem<1>>(SystemOrder::kInput);
    w().create("watched")->addComponent<FreeWatcher>();
    engine.reset();
    EXPECT_EQ(systemLog(), (std::vector<std::string>{"object freed", "system1 freed"}));
}

// The bootstrap hands the script runner the UI's presses and the renderer's screenshots.
class BootstrapWiring : public UiTest {
protected:
    void SetUp() override {
        EngineOptions o = options();
        o.automation = &out;
        o.render = std::make_unique<HeadlessBackend>(320, 180);
        bootUi(std::move(o));
    }
    std::ostringstream out;
};

TEST_F(BootstrapWiring, ScriptPressesReachTheWidgetsAndScreenshotsTheRenderer) {
    button("Button_GAS", {0, 0}, {100, 100});
    auto* runner = engine->system<ScriptRunner>();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(engine->system<RenderSystem>(), nullptr);
    EXPECT_TRUE(runner->hooks().press);
    EXPECT_TRUE(runner->hooks().screenshot);
    runner->load(R"({"frame": 2, "press": "Button_GAS", "down": true})");
    engine->runFrames(4);
    EXPECT_EQ(events(), std::vector<std::string>{"Button_GAS:press@Button_GAS"});
}

}  // namespace
}  // namespace dravio::test
