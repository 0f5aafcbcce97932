#pragma once
// A headless engine stepping one physics step per frame, with a road built in code: sets of
// pieces, a camera the test moves, and a sound manager stand-in that notes every thunder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/world/yol_manager2.hpp"
#include "game/world/yol_set.hpp"

namespace dravio::test {

// The scene's sound manager, without sources to play through: remembers when thunder was asked for.
struct ThunderProbe {
    std::vector<double> thunderTimes;
    void attachTo(GameObject* soundManagerObject) {
        soundManagerObject->addComponent<SoundManager>()->effects.onEffectAsked = [this](std::string_view op) {
            if (op == "playRandomThunder") thunderTimes.push_back(Time::time());
        };
    }
};

struct RoadLayout {
    std::vector<int> pieces;   // pieces per set
    std::vector<int> repeats;  // repeat count per set
};
inline void PrintTo(const RoadLayout& l, std::ostream* os) {
    *os << "sets";
    for (size_t i = 0; i < l.pieces.size(); ++i) *os << " " << l.pieces[i] << "x" << l.repeats[i];
}

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kLen = 100.f;  // piece length
    static constexpr float kPass = 60.f;  // camera beyond a piece's centre before it counts as passed

    void SetUp() override {
        EngineOptions o;
        o.frameDt = Time::kFixedDeltaTime;  // exactly one physics step per frame
        o.assets = std::filesystem::path(DRAVIO_TEST_DATA).parent_path() / "game/world/data/assets";
        o.seed = 7;
        engine = bootEngine(std::move(o));
        camera = w().create("Main Camera");
        camera->tag = "MainCamera";
    }
    void TearDown() override { engine.reset(); }

    World& w() { return engine->world(); }

    // Builds the sets (pieces scattered off the road, so the layout has to put them right) and
    // a manager over them; `tune` sets the switches before the manager comes to life.
    YolManager2* buildRoad(const RoadLayout& layout, const std::function<void(YolManager2&)>& tune = {}) {
        GameObject* roadObj = w().create("Road");
        roadObj->setActive(false);
        manager = roadObj->addComponent<YolManager2>();
        manager->yollarArasiFark = kLen;
        manager->yolFarkToPass = kPass;
        manager->yolRepeats = layout.repeats;
        for (size_t s = 0; s < layout.pieces.size(); ++s) {
            GameObject* setObj = w().create("set" + std::to_string(s));
            auto* set = setObj->addComponent<YolSet>();
            for (int k = 0; k < layout.pieces[s]; ++k) {
                GameObject* p = w().create("s" + std::to_string(s) + "p" + std::to_string(k));
                p->transform.setPosition(Vec3(s == 0 && k == 0 ? 0.f : 7.f * k, 2.f,
                                              s == 0 && k == 0 ? 0.f : -3000.f - 500.f * s - 37.f * k));
                set->yolParcalari.emplace_back(p);
            }
            manager->yolSetleri.emplace_back(set);
        }
        if (tune) tune(*manager);
        roadObj->setActive(true);
        return manager;
    }
    GameObject* piece(int set, int k) { return w().find("s" + std::to_string(set) + "p" + std::to_string(k)); }
    float pieceZ(int set, int k) { return piece(set, k)->transform.position().z; }

    void setCameraZ(float z) { camera->transform.setPositionZ(z); }
    float cameraZ() const { return camera->transform.position().z; }
    // One frame = one physics step, the camera first moved by `dz`.
    void step(float dz = 0.f) {
        setCameraZ(cameraZ() + dz);
        engine->frame();
    }

    std::unique_ptr<Engine> engine;
    GameObject* camera = nullptr;
    YolManager2* manager = nullptr;
};

}  // namespace dravio::test
