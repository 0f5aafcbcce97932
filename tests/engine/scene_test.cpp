// Scenes and templates from data: loading, replacing, finding, copying, and broken files.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "../platform/log_capture.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

TEST_F(EngineTest, SceneLoadsObjectsFieldsAndReferences) {
    ASSERT_TRUE(w().loadSceneNow("alpha")) << w().lastLoadError();
    GameObject* road = w().find("Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->tag, "road");
    auto* p = road->getComponent<ProbeComponent>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    // findChild returns the object found below Road, and position() is its place in the world, not
    // its offset from the parent.
    EXPECT_EQ(road->findChild("Marker")->transform.position(), Vec3(4, 0, 10));

    GameObject* linker = w().find("Linker");
    // The reference resolves to the very component on Road, compared by address; an equal copy
    // would fail. The next checks do the same for references to objects, single and in a list.
    EXPECT_EQ(linker->getComponent<ProbeLink>()->probe.get(), p);
    auto* lp = linker->getComponent<ProbeComponent>();
    EXPECT_EQ(lp->target.get(), road->findChild("Marker"));
    ASSERT_EQ(lp->targets.size(), 2u);
    EXPECT_EQ(lp->targets[1].get(), road->findChild("Lane"));
}

TEST_F(EngineTest, FindCoversInactiveObjectsTagsAndChildren) {
    ASSERT_TRUE(w().loadSceneNow("alpha"));
    GameObject* marker = w().find("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeInHierarchy());
    EXPECT_EQ(w().findWithTag("road"), w().find("Road"));
    EXPECT_EQ(w().findWithTag("body"), w().find("PlayerCar"));
    EXPECT_EQ(w().find("Road")->findChild("Marker"), marker);
    // Marker lies deeper than the first level under Road: findChild searches the whole subtree,
    // directChild just the immediate children.
    EXPECT_EQ(w().find("Road")->directChild("Marker"), nullptr);
    EXPECT_EQ(w().find("nothing"), nullptr);
    EXPECT_EQ(w().findByComponent("ProbeLink"), w().find("Linker"));
}

TEST_F(EngineTest, TemplateCopiesAreIndependentAndKeepTheirOwnReferences) {
    ASSERT_TRUE(w().loadSceneNow("alpha"));
    GameObject* car = w().find("PlayerCar");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform.position(), Vec3(1, 2, 3));
    // The scene's own value of 9 replaces the template's 1, which the copies made below still
    // show.
    EXPECT_FLOAT_EQ(car->findChild("wheel")->getComponent<ProbeComponent>()->speed, 9.f) << "override applied";

    GameObject* a = w().instantiate("templates/car", Vec3(0, 0, 100), identityQuat());
    GameObject* b = w().instantiate("templates/car", Vec3(0, 0, 200), identityQuat());
    ASSERT_TRUE(a && b);
    // A reference inside the template has to point into its own copy. If it kept pointing at a
    // shared or earlier wheel, a change made through one car would reach another.
    EXPECT_EQ(a->getComponent<ProbeComponent>()->target.get(), a->findChild("wheel"));
    EXPECT_EQ(b->getComponent<ProbeComponent>()->target.get(), b->findChild("wheel"));
    // The wheel sits 2 ahead of its car, so a car placed at z 200 has its wheel at 202.
    EXPECT_EQ(b->findChild("wheel")->transform.position(), Vec3(0, 0, 202));
    EXPECT_FLOAT_EQ(a->findChild("wheel")->getComponent<ProbeComponent>()->speed, 1.f);

    // clone copies the object as it stands in the scene, override included, so this wheel has
    // speed 9 where a fresh template copy has 1.
    GameObject* c = w().clone(car, Vec3(5, 0, 0), identityQuat());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getComponent<ProbeComponent>()->target.get(), c->findChild("wheel"));
    EXPECT_FLOAT_EQ(c->findChild("wheel")->getComponent<ProbeComponent>()->speed, 9.f);
    // An unknown template gives null, so callers have to check the result.
    EXPECT_EQ(w().instantiate("templates/none"), nullptr);
}

TEST_F(EngineTest, SceneLoadReplacesAtEndOfFrameAndPersistentObjectsSurvive) {
    ASSERT_TRUE(w().loadSceneNow("alpha"));
    engine->frame();
    GameObject* keeper = w().find("Keeper");
    // An ObjRef notices that its object is gone and reads as empty. A plain pointer such as keeper
    // would dangle, and may be kept here because its object survives the change.
    ObjRef road = w().find("Road");
    w().loadScene("beta");
    EXPECT_EQ(w().sceneName(), "alpha") << "nothing changes before the end of the frame";
    engine->frame();
    EXPECT_EQ(w().sceneName(), "beta");
    EXPECT_FALSE(road) << "references to objects of the old scene read as empty";
    EXPECT_EQ(w().find("Road"), nullptr);
    EXPECT_EQ(w().find("Keeper"), keeper);
    EXPECT_NE(w().find("Other"), nullptr);
    // Both scenes have an object with this tag, so a lookup that still held the old Road would
    // show up here.
    EXPECT_EQ(w().findWithTag("road"), w().find("Other"));
}

TEST_F(EngineTest, HooksRunInOrderAndDestroyWaitsForTheEndOfTheFrame) {
    GameObject* go = w().create("p");
    auto* p = go->addComponent<ProbeComponent>();
    // Created and enabled run inside addComponent, before any frame; start waits for the first
    // frame and comes before the first update.
    EXPECT_EQ(HookLog::lines(), (std::vector<std::string>{"p:create", "p:enable"}));
    engine->frame();
    EXPECT_EQ(HookLog::lines().back(), "p:start");
    EXPECT_EQ(p->updates, 1);
    p->setEnabled(false);
    engine->frame();
    EXPECT_EQ(p->updates, 1);
    p->setEnabled(true);
    w().destroy(go);
    // destroy only marks the object. It can still be found until the frame ends, so code later in
    // the same frame may meet it.
    EXPECT_NE(w().find("p"), nullptr);
    engine->frame();
    EXPECT_EQ(w().find("p"), nullptr);
    // Start appears once although the component was enabled twice, and the destroyed object gets
    // its disable before its destroy.
    EXPECT_EQ(HookLog::lines(), (std::vector<std::string>{"p:create", "p:enable", "p:start", "p:disable", "p:enable",
                                                          "p:disable", "p:destroy"}));
}

TEST_F(EngineTest, InactiveObjectsWaitForTheirCreatedHook) {
    ASSERT_TRUE(w().loadSceneNow("alpha"));
    // Loading the scene has already logged hooks of its own objects, so the log is emptied before
    // the part under test.
    HookLog::clear();
    GameObject* marker = w().find("Marker");
    marker->addComponent<ProbeComponent>();
    // On an inactive object even the created hook is held back; it runs, followed by enable,
    // inside the setActive call that first makes the object active.
    EXPECT_TRUE(HookLog::lines().empty());
    marker->setActive(true);
    EXPECT_EQ(HookLog::lines(), (std::vector<std::string>{"Marker:create", "Marker:enable"}));
}

// The scene name serves three times: to load, to build the expected path and as the test's name.
// It may therefore hold only letters, digits and underscores.
struct BrokenCase {
    const char* scene;
    const char* mustMention;
};

class BrokenScene : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, StopsTheLoadWithOneClearMessageAndKeepsTheCurrentScene) {
    // A good scene has to be loaded first, otherwise there would be nothing for the failed load to
    // leave untouched.
    ASSERT_TRUE(w().loadSceneNow("beta"));
    // The count catches objects built before the fault was met and left behind; the scene name
    // alone would not show them.
    const size_t before = w().objectCount();
    EXPECT_FALSE(w().loadSceneNow(GetParam().scene));
    const std::string& msg = w().lastLoadError();
    EXPECT_THAT(msg, HasSubstr(std::string("assets/scenes/") + GetParam().scene + ".json"));
    EXPECT_THAT(msg, HasSubstr(GetParam().mustMention));
    EXPECT_LT(msg.size(), 300u) << "a message quotes a short excerpt, not the data";
    EXPECT_EQ(w().sceneName(), "beta");
    EXPECT_EQ(w().objectCount(), before);
    EXPECT_NE(w().find("Other"), nullptr);
}

// Numbers such as 3:55 are line and column. 1e400 is beyond the largest double, about 1.8e308, so
// it is refused and not read as infinity. These texts are tied to the data files: moving a line or
// renaming a field there breaks the match.
INSTANTIATE_TEST_SUITE_P(Files, BrokenScene,
                         ::testing::Values(BrokenCase{"broken_syntax", ":3:"},  // the line of the stray comma
                                           BrokenCase{"broken_component", "unknown component 'NoSuchMover'"},
                                           BrokenCase{"broken_field", "ProbeComponent has no field 'sped'"},
                                           BrokenCase{"broken_ref", "no object named 'Nowhere'"},
                                           BrokenCase{"broken_type", "ProbeComponent.speed: expected a number"},
                                           BrokenCase{"broken_template", "template 'templates/missing'"},
                                           BrokenCase{"no_such_scene", "file not found"},
                                           BrokenCase{"broken_name_array", "\"name\" must be a text"},
                                           BrokenCase{"broken_number", "3:55: number overflow parsing '1e400'"},
                                           BrokenCase{"broken_persistent", "\"persistent\" must be true or false"},
                                           BrokenCase{"broken_deep_value", "1:101: nested deeper than 64 levels"},
                                           BrokenCase{"broken_deep_children", "nested deeper than 64 levels"},
                                           BrokenCase{"broken_many_components", "600 components, at most 512"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Objects built inside each other (children, templates) stop at a fixed depth before the
// stack runs out, also for data that never passed through the file reader.
TEST_F(EngineTest, ObjectNestingIsLimitedBeforeItRecurses) {
    auto nested = [](int levels) {
        Json leaf = {{"name", "leaf"}};
        // Wraps from the inside out, so the last name given is the outermost, and nested(40) is 41
        // objects deep with the leaf. Json::array is spelled out because a bare brace list around
        // one value can be read as that value itself.
        for (int i = 0; i < levels; ++i)
            leaf = Json{{"name", "n" + std::to_string(i)}, {"children", Json::array({leaf})}};
        return Json{{"objects", Json::array({leaf})}};
    };
    {
        SceneLoader ok(w(), "assets/scenes/shallow.json");
        EXPECT_TRUE(ok.buildScene(nested(40))) << ok.error();
    }
    // The path is used in messages; the data comes straight from memory.
    SceneLoader loader(w(), "assets/scenes/deep.json");
    // 71 levels pass the limit of 64. buildScene is called directly, so the limit has to hold in
    // the builder as well as in the file reader, whose message is worded differently.
    EXPECT_FALSE(loader.buildScene(nested(70)));
    EXPECT_THAT(loader.error(), HasSubstr("objects nest deeper than 64 levels"));
    EXPECT_THAT(loader.error(), HasSubstr("assets/scenes/deep.json"));
    EXPECT_LT(loader.error().size(), 300u);
}

TEST_F(EngineTest, MessagesNameTheObject) {
    EXPECT_FALSE(w().loadSceneNow("broken_field"));
    EXPECT_THAT(w().lastLoadError(), HasSubstr("object 'A'"));
    // A wrong field name is answered with the names the component does have.
    EXPECT_THAT(w().lastLoadError(), HasSubstr("fields: speed, count"));
}

// A button, slider or checkbox that names a handler nobody declares is reported as the file
// loads, with the file, the object and the name; the scene still loads, the rest still works.
TEST_F(EngineTest, HandlerNamesAreLookedUpWhenTheSceneLoads) {
    // Has to exist before the load, since the handler names are reported during it.
    dravio::testing::LogCapture logs;
    ASSERT_TRUE(w().loadSceneNow("unknown_handlers")) << w().lastLoadError();
    const std::vector<std::string> errors = logs.errors();
    // Stops here unless there are exactly three, because the lines below index the list. The three
    // cases are a wrong handler, a wrong component and a name without a dot.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("unknown_handlers.json: object 'Misspelt': Button.onClick"));
    EXPECT_THAT(errors[0], HasSubstr("ProbeComponent has no handler 'bunp'"));
    EXPECT_THAT(errors[1], HasSubstr("object 'NoSuchClass': Slider.onChange"));
    EXPECT_THAT(errors[1], HasSubstr("there is no component 'NoSuchComponent'"));
    EXPECT_THAT(errors[2], HasSubstr("object 'NoDot': Button.onClick"));
    EXPECT_THAT(errors[2], HasSubstr("expected Component.handler, got 'bump'"));
    // Fires the correctly named handler. Its count shows that the three bad names did not keep the
    // good one from being connected.
    w().find("Known")->getComponent<Button>()->OnClick();
    EXPECT_EQ(w().find("Known")->getComponent<ProbeComponent>()->count, 1);
}

}  // namespace
}  // namespace dravio::test
