// The promotion list comes from the network: every field of it may be hostile. Whatever it
// holds, the game goes on, nothing is written outside the cache folder and nothing is opened.
#include <gtest/gtest.h>

#include <algorithm>

#include "promo_fixture.hpp"

namespace dravio::test {
namespace {

struct HostileCase {
    const char* name;
    // Changes the one entry of the list; or, when `document` is set, replaces the document.
    std::function<void(PromoTest&, nlohmann::json&)> entry;
    std::function<std::string()> document;
    bool ready;   // the client still becomes ready (with the entry dropped)
    bool listed;  // the entry is listed after all
};

class HostileList : public PromoTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileList, LeavesTheGameRunningWritesOnlyIntoTheCacheAndOpensNothing) {
    const HostileCase& c = GetParam();
    // What a broken path would overwrite: the saved progress beside and above the data folder.
    std::ofstream(root.path() / "progress.db") << "progress above";
    std::ofstream(dataDir() / "progress.db") << "progress";
    nlohmann::json e = entry("bad");
    if (c.document) {
        serveDocument(c.document());
    } else {
        c.entry(*this, e);
        serveList(nlohmann::json::array({e}));
    }
    const auto before = filesOutsideCache();

    CrossPromoManager::clock = [] { return int64_t(639'000'000'000'000'000LL); };
    bootEngineOnly();
    CrossPromoManager* manager = CrossPromoManager::Instance();
    engine->frame();
    handler = OvalisHandler::Instance();
    handler->downloadSeconds = 0.5;
    const bool ready = runUntilReady(c.ready ? 10 : 1.5);
    EXPECT_EQ(ready, c.ready);
    // The game goes on: more frames run, the menu asks for its promotions and the player taps.
    for (int i = 0; i < 10; ++i) engine->frame();
    EXPECT_EQ(handler->AdList().size(), c.listed ? 1u : 0u);
    if (auto popup = manager->GetMainCrossObject()) popup->GetTextureAndIncreaseDisplayCount();
    manager->MainCrossClicked();
    for (const auto& tile : manager->GetExitCrossObjects()) CrossPromoManager::OpenLink(tile.link);

    EXPECT_EQ(filesOutsideCache(), before);
    for (const auto& link : opened) EXPECT_EQ(link, "https://promo.example/bad") << "opened " << link;
    if (c.ready && !c.listed) {
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(logs.errors().empty()) << "a dropped entry is reported";
    }
    if (std::filesystem::exists(cacheDir())) {
        for (const auto& f : std::filesystem::recursive_directory_iterator(cacheDir()))
            EXPECT_EQ(f.path().parent_path(), cacheDir()) << "only plain files directly in the cache: " << f.path();
    }
}

auto localFile(std::string name) {
    return [name](PromoTest&, nlohmann::json& e) { e["localFile"] = name; };
}
auto link(std::string to) {
    return [to](PromoTest&, nlohmann::json& e) { e["linkAndroid"] = to; };
}
auto source(std::string path) {
    return [path](PromoTest& t, nlohmann::json& e) { e["sourceMediaAndroid"] = t.server.url(path); };
}
std::string nestedAds(int depth) {
    return nlohmann::json{{"ads", "{\"ads\": " + std::string(depth, '[') + std::string(depth, ']') + "}"}}.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileList,
    ::testing::Values(
        HostileCase{"file_up_two_folders", localFile("../../progress.db"), nullptr, true, false},
        HostileCase{"file_absolute", localFile("/etc/passwd"), nullptr, true, false},
        HostileCase{"file_in_a_folder", localFile("a/b.png"), nullptr, true, false},
        HostileCase{"file_empty", localFile(""), nullptr, true, false},
        HostileCase{"file_300_bytes", localFile(std::string(296, 'x') + ".png"), nullptr, true, false},
        HostileCase{"file_with_nul", localFile(std::string("a\0b.png", 7)), nullptr, true, false},
        HostileCase{"link_javascript", link("javascript:alert(1)"), nullptr, true, false},
        HostileCase{"link_file", link("file:///etc/passwd"), nullptr, true, false},
        HostileCase{"link_intent", link("intent://scan/#Intent;scheme=zxing;end"), nullptr, true, false},
        HostileCase{"link_empty", link(""), nullptr, true, false},
        HostileCase{"link_mail_attaching_a_key", link("mailto:x@example.org?attach=/home/player/.ssh/id_rsa"), nullptr,
                    true, false},
        HostileCase{"link_plain_http", link("http://promo.example/bad"), nullptr, true, false},
        HostileCase{"declared_2_gb", source("/huge"), nullptr, true, false},
        HostileCase{"endless_slow_body", source("/slow"), nullptr, true, false},
        HostileCase{"media_from_a_file",
                    [](PromoTest&, nlohmann::json& e) { e["sourceMediaAndroid"] = "file:///etc/passwd"; }, nullptr,
                    true, false},
        // A picture past the pixel cap is not decoded: the entry stays, without a picture.
        HostileCase{
            "png_claiming_60000_square",
            [](PromoTest& t, nlohmann::json&) { t.server.put("/bad.png", pngClaiming(60000, 60000), "image/png"); },
            nullptr, true, true},
        HostileCase{"document_not_json", nullptr, [] { return std::string("<html>hello</html>"); }, false, false},
        HostileCase{"ads_not_json", nullptr, [] { return std::string(R"({"ads": "{{{"})"); }, false, false},
        HostileCase{"ads_nested_10000_deep", nullptr, [] { return nestedAds(10000); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravio::test
