// Every traffic template of the game loads and carries what the traffic code looks for, with
// contact volumes that match its length and width.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/traffic/ambulance_controller.hpp"
#include "game/traffic/traffic_crashed_mover.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio::test {
namespace {

// Takes the list of vehicles from the JSON files in the asset folder, so a new template is tested
// without a change here. The list is read straight from disk because the parameterized suite needs
// it while tests are registered, before an engine exists. That suite boots an engine for each
// template and checks one car's parts and volumes; the last test loads them all into one engine
// and counts the kinds.
std::vector<std::string> trafficTemplates() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "traffic"))
        if (e.path().extension() == ".json") out.push_back("traffic/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class TrafficTemplate : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        EngineOptions o;
        o.assets = DRAVIO_SOURCE_ASSETS;
        engine = bootEngine(std::move(o));
    }
    std::unique_ptr<Engine> engine;
};

TEST_P(TrafficTemplate, HasItsPartsAndMatchingVolumes) {
    GameObject* car = engine->world().instantiate(GetParam());
    ASSERT_NE(car, nullptr) << engine->world().lastLoadError();
    auto* tm = car->getComponent<TrafficMover>();
    ASSERT_NE(tm, nullptr);
    ASSERT_NE(car->getComponent<TrafficCrashedMover>(), nullptr);
    EXPECT_FALSE(car->getComponent<TrafficCrashedMover>()->enabled()) << "a car starts unhit";
    EXPECT_GE(tm->hornType, 1);
    EXPECT_LE(tm->hornType, 3);
    // The lanes are 22 apart, so even a half width of 8 leaves 3 units free on each side.
    EXPECT_GT(tm->halfWidth, 3.f);
    EXPECT_LT(tm->halfWidth, 8.f) << "wider than a lane allows";
    for (const char* n :
         {"signal_left", "signal_right", "stop_left", "stop_right", "left_flare", "right_flare", "tr_light_ground"})
        EXPECT_NE(car->findChild(n), nullptr) << n;
    // Asserted again because the loop above only notes a missing part and goes on, while the next
    // line uses this one.
    ASSERT_NE(car->findChild("stop_left"), nullptr);
    EXPECT_NE(car->findChild("stop_left")->findChild("left_flare_mirror"), nullptr);
    EXPECT_NE(car->findChild("stop_right")->findChild("right_flare_mirror"), nullptr);
    if (tm->isAmbulance) {
        auto* bar = car->getComponentInChildren<AmbulanceController>(true);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->leftSiren && bar->rightSiren);
        ASSERT_NE(car->findChild("siren"), nullptr);
        EXPECT_NE(car->findChild("siren")->getComponent("AudioSource"), nullptr) << "the siren has its sound";
    }

    // Volumes: children of the root, tagged by their names, inside the car's outline.
    Vec3 lo, hi;
    for (const char* n : {"left_trigger", "right_trigger", "back_trigger"}) {
        // Looks only at the root's own children; a volume deeper in the car does not count.
        GameObject* v = car->directChild(n);
        ASSERT_NE(v, nullptr) << n;
        // A contact carries the tag of the object that was hit, so the tag has to match the name.
        EXPECT_EQ(v->tag, n);
        auto* box = v->getComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << n;
        EXPECT_TRUE(box->isTrigger);
        // The car was loaded without being moved, so these world bounds are compared directly with
        // its own lengths: the front is at positive z, the tail at negative z.
        box->worldBounds(lo, hi);
        EXPECT_GE(lo.x, -tm->halfWidth - 0.01f) << n;
        EXPECT_LE(hi.x, tm->halfWidth + 0.01f) << n;
        EXPECT_GE(lo.z, -tm->backLength - 0.01f) << n;
        EXPECT_LE(hi.z, tm->frontLength + 0.01f) << n;
        // With front and back lengths of 10 each, the back volume must reach behind z -9, while a
        // side volume must be more than 16 long.
        if (std::string_view(n) == "back_trigger")
            EXPECT_LT(lo.z, -tm->backLength + 1.f) << "the back volume is at the rear";
        else
            EXPECT_GT(hi.z - lo.z, 0.8f * (tm->frontLength + tm->backLength)) << n << " runs along the side";
    }
    car->findChild("left_trigger")->getComponent<BoxCollider>()->worldBounds(lo, hi);
    // Left is negative x, so a left volume placed on the other side fails: a half width of 5 needs
    // an edge beyond -3.
    EXPECT_LT(lo.x, -tm->halfWidth + 2.f);
}
INSTANTIATE_TEST_SUITE_P(Game, TrafficTemplate, ::testing::ValuesIn(trafficTemplates()),
                         [](const auto& i) { return i.param.substr(i.param.find('/') + 1); });

TEST(TrafficTemplates, ThePoolHasEveryKindOfVehicle) {
    EngineOptions o;
    o.assets = DRAVIO_SOURCE_ASSETS;
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    const auto all = trafficTemplates();
    EXPECT_GE(all.size(), 15u) << "the cap climbs to 14 only with more templates than that";
    int big = 0, speedy = 0, emergency = 0;
    for (const auto& t : all) {
        GameObject* car = engine.world().instantiate(t);
        ASSERT_NE(car, nullptr) << t;
        auto* tm = car->getComponent<TrafficMover>();
        // Each flag adds 0 or 1, and a vehicle with two flags counts in both kinds.
        big += tm->isBig;
        speedy += tm->isSpeedy;
        emergency += tm->isAmbulance;
    }
    EXPECT_GE(big, 2);
    EXPECT_GE(speedy, 1);
    EXPECT_GE(emergency, 2);
}

}  // namespace
}  // namespace dravio::test
