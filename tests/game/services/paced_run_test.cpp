// A headless run paced to the wall clock: the promotion list and its picture, each answered a
// second after being asked for by the test's own server, arrive inside the script's timings.
#include <gtest/gtest.h>

#include "../../app/program_run.hpp"
#include "promo_fixture.hpp"

namespace dravio::test {
namespace {

TEST(PacedRun, AFetchFromALocalServerLandsInsideTheScriptsTimings) {
    const testing::TempDir tmp;
    testing::TestHttpServer server;
    server.delayDocuments(1.0);
    server.put("/paced.png", tinyPng(), "image/png");
    const nlohmann::json entry = {{"enabledAndroid", true},
                                  {"location", "exit"},
                                  {"sourceMediaAndroid", server.url("/doc/paced.png")},
                                  {"localFile", "paced.png"},
                                  {"linkAndroid", "https://promo.example/paced"},
                                  {"adId", "paced"},
                                  {"adType", "image"},
                                  {"appName", "Paced"},
                                  {"appBundleIdAndroid", "com.example.paced"}};
    const std::string address =
        server.put("/remote.json", nlohmann::json{{"ads", {{"ads", {entry}}}}}.dump(), "application/json");
    std::filesystem::create_directories(tmp.path() / "data");
    std::ofstream(tmp.path() / "data" / "settings.json")
        << nlohmann::json{{"remoteConfig", {{"address", address}}}}.dump();

    // Two answers a second apart each: the list is in after 1 s, its picture after 2 s.
    const auto lines =
        runProgram(tmp.path(),
                   R"({"at": 0.5, "inspect": ["Ovalis/OvalisHandler.mAdsReady"]})"
                   "\n"
                   R"({"at": 3.5, "inspect": ["Ovalis/OvalisHandler.mAdsReady", "Ovalis/OvalisHandler.mAdDataList"]})"
                   "\n"
                   R"({"at": 3.5, "quit": true})"
                   "\n",
                   "--seed 1 --frame-dt 0.0166667 --paced --scene menu");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["values"]["Ovalis/OvalisHandler.mAdsReady"], false) << "the server has not answered yet";
    EXPECT_EQ(lines[1]["values"]["Ovalis/OvalisHandler.mAdsReady"], true);
    EXPECT_EQ(lines[1]["values"]["Ovalis/OvalisHandler.mAdDataList"],
              nlohmann::json::parse(R"([{"adId": "paced", "location": "exit", "link": "https://promo.example/paced",
                                         "texture": true}])"));
    EXPECT_EQ(server.hits("/doc/remote.json"), 1);
    EXPECT_EQ(server.hits("/doc/paced.png"), 1);
}

}  // namespace
}  // namespace dravio::test
