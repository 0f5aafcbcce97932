#pragma once
// A headless engine with the promotion client over the test's own HTTP server: the data folder,
// the key-value store, the analytics and the remote configuration are the test's; the client
// searches the test's folders for installed apps; links land in `opened`.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "../../platform/test_http_server.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/world.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/ovalis_handler.hpp"
#include "game/services/ovalis_utils.hpp"
#include "platform/analytics/analytics.hpp"
#include "platform/http/http_client.hpp"
#include "platform/remote_config/remote_config.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {

// A small valid PNG (2x2, opaque red), made once.
inline const std::string& tinyPng() {
    static const std::string png = [] {
        static const unsigned char bytes[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
            0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a,
            0x73, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xfc, 0xcf, 0xc0, 0xc0,
            0xc0, 0xc0, 0xc0, 0xc4, 0xc0, 0xc0, 0xc0, 0xc0, 0xc0, 0x00, 0x00, 0x0d, 0x1d, 0x01, 0x03, 0x6a,
            0xc2, 0x9b, 0xe9, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
        return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
    }();
    return png;
}

// A PNG whose header claims `w` x `h` pixels (the rest is not there).
inline std::string pngClaiming(uint32_t w, uint32_t h) {
    std::string p = tinyPng().substr(0, 33);
    for (int i = 0; i < 4; ++i) {
        p[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
        p[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
    }
    return p + std::string(64, '\0');
}

class PromoTest : public ::testing::Test {
public:
    static constexpr const char* kOwnPackage = "com.dravio.highway";

    void SetUp() override {
        std::filesystem::create_directories(dataDir());
        std::filesystem::create_directories(appsDir());
        Utils::SetDataDirsForTesting(std::vector<std::filesystem::path>{root.path() / "xdg"});
        oldStore = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        auto a = std::make_unique<platform::MemoryAnalytics>();
        analytics = a.get();
        oldAnalytics = platform::setAnalytics(std::move(a));
        CrossPromoManager::OvalisInitialized = false;
        CrossPromoManager::linkOpener = [this](const std::string& link) {
            opened.push_back(link);
            return true;
        };
        savedLogDebug = OvalisHandler::LogDebug;
        OvalisHandler::LogDebug = true;
    }
    void TearDown() override {
        engine.reset();
        platform::resetHttpClient();
        platform::setRemoteConfig(nullptr);
        platform::setStore(std::move(oldStore));
        platform::setAnalytics(std::move(oldAnalytics));
        Utils::SetDataDirsForTesting(std::nullopt);
        CrossPromoManager::OvalisInitialized = false;
        CrossPromoManager::linkOpener = nullptr;
        CrossPromoManager::clock = nullptr;
        OvalisHandler::LogDebug = savedLogDebug;
    }

    std::filesystem::path dataDir() const { return root.path() / "data"; }
    std::filesystem::path cacheDir() const { return dataDir() / OvalisHandler::kCacheFolder; }
    std::filesystem::path appsDir() const { return root.path() / "xdg" / "applications"; }

    // One entry of the list: an enabled image for the menu's popup, its picture on the server.
    nlohmann::json entry(const std::string& id, const std::string& location = "main") {
        server.put("/" + id + ".png", tinyPng(), "image/png");
        return {{"enabledAndroid", true},
                {"location", location},
                {"sourceMediaAndroid", server.url("/doc/" + id + ".png")},
                {"localFile", id + ".png"},
                {"linkAndroid", "https://promo.example/" + id},
                {"adDelay", 60},
                {"adDisplayCount", 2},
                {"adRepeatEachDay", true},
                {"adId", id},
                {"adType", "image"},
                {"appName", "Game " + id},
                {"appBundleIdAndroid", "com.example." + id}};
    }
    // Puts the remote document {"ads": <text of {"ads": entries}>} up and installs the service.
    void serveList(const nlohmann::json& entries) { serveDocument(nlohmann::json{{"ads", {{"ads", entries}}}}.dump()); }
    void serveDocument(const std::string& text) {
        platform::RemoteConfigOptions o;
        o.address = server.put("/remote.json", text, "application/json");
        o.dataDir = dataDir();
        o.assetsDir = DRAVIO_SOURCE_ASSETS;
        platform::setRemoteConfig(std::make_unique<platform::RemoteConfig>(std::move(o)));
    }
    void bootEngineOnly() {
        EngineOptions o;
        o.frameDt = 1.0 / 60.0;
        o.assets = DRAVIO_SOURCE_ASSETS;
        o.dataDir = dataDir().string();
        engine = bootEngine(std::move(o));
    }
    // Boots the engine and starts the client with `config` (the handler is made at once).
    OvalisHandler* startClient(OvalisConfig config = {}) {
        bootEngineOnly();
        handler = OvalisHandler::Instance();
        handler->downloadSeconds = 0.5;
        handler->Initialize(config);
        return handler;
    }
    // Runs frames until the client is ready, for at most `wallSeconds`; false when it never was.
    bool runUntilReady(double wallSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!handler->IsReady()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine->frame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::vector<std::string> listedIds() const {
        std::vector<std::string> ids;
        for (const auto& m : handler->AdList()) ids.push_back(m.GetAdId());
        return ids;
    }
    // Every file under the test's folder outside the cache, with its content.
    std::map<std::string, std::string> filesOutsideCache() const {
        std::map<std::string, std::string> out;
        for (auto it = std::filesystem::recursive_directory_iterator(root.path());
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            if (it->path() == cacheDir()) {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            if (it->path().filename() == platform::RemoteConfig::kKeptFile) continue;
            std::ifstream in(it->path(), std::ios::binary);
            out[it->path().string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return out;
    }

    testing::TempDir root;
    testing::TestHttpServer server;
    testing::LogCapture logs;
    std::unique_ptr<Engine> engine;
    OvalisHandler* handler = nullptr;
    platform::MemoryAnalytics* analytics = nullptr;
    std::vector<std::string> opened;
    int frames = 0;

private:
    std::unique_ptr<platform::KeyValueStore> oldStore;
    std::unique_ptr<platform::Analytics> oldAnalytics;
    bool savedLogDebug = true;
};

}  // namespace dravio::test
