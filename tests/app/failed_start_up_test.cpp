// A start-up scene that cannot be loaded ends the program with code 1, and the program stops
// its sound workers before it returns: left running into the static teardown, a worker starting
// its next clip asked a sound maker whose tables were already destroyed ("no sound maker knows
// it") and now and then crashed the exit.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.hpp"
#include "copied_assets.hpp"
#include "engine/audio/audio_clip.hpp"
#include "game/session/game_reset.hpp"

namespace dravio::test {
namespace {

TEST(FailedStartUp, StopsTheSoundWorkersBeforeTheProgramEnds) {
    const CopiedAssets copy;
    // The run scene builds its sounds (the workers start on them), then fails on its last object.
    const auto scene = copy.scene("lvl_son2_truck");
    nlohmann::json j = nlohmann::json::parse(std::ifstream(scene));
    auto& objects = j.is_object() ? j["objects"] : j;
    objects.push_back({{"name", "Broken"}, {"components", nlohmann::json::array({{{"type", "NoSuchComponent"}}})}});
    std::ofstream(scene, std::ios::trunc) << j.dump();

    clipLibrary().shutdown();
    std::vector<std::string> args = {"dravio",     "--headless",
                                     "--seed",     "1",
                                     "--scene",    "lvl_son2_truck",
                                     "--assets",   copy.assets().string(),
                                     "--data-dir", (copy.dir() / "data").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(runApp(static_cast<int>(argv.size()), argv.data()), 1);
    EXPECT_FALSE(clipLibrary().working()) << "the program returned with its sound workers still running";
    EXPECT_GT(clipLibrary().stats().synthesized + clipLibrary().stats().fromCache, 0)
        << "the scene made sounds before it failed: the workers had work";
    clipLibrary().shutdown();
    resetGame();
}

}  // namespace
}  // namespace dravio::test
