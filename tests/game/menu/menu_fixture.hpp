#pragma once
// The real "menu" scene on a headless engine with the UI toolkit, over a fresh install: an empty
// in-memory store that keeps a copy of itself at every write to disk, the scripted rewarded
// videos, and a promotion source the test fills.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/widget.hpp"
#include "game/menu/m_manager.hpp"
#include "game/menu/menu_links.hpp"
#include "game/menu/menu_promotions.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/services/general_utils.hpp"
#include "game/session/ads_install.hpp"
#include "game/session/game_reset.hpp"
#include "platform/ads/scripted_ads_service.hpp"
#include "platform/os/link_opener.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {

// Keeps what the disk would hold after every save.
class DiskCopyStore final : public platform::MemoryKeyValueStore {
public:
    bool save() override {
        disk.push_back(values());
        return MemoryKeyValueStore::save();
    }
    std::vector<std::map<std::string, platform::StoredValue>> disk;
};

// A promotion source the test fills.
class FakePromotions final : public MenuPromotions {
public:
    bool isReady = false;
    std::vector<MenuPromo> exits;
    std::optional<MenuPromo> main;  // what takeMainPopup hands out (every time)
    std::string link;
    int mainTaken = 0;
    bool ready() override { return isReady; }
    std::vector<MenuPromo> exitTiles() override { return exits; }
    std::optional<MenuPromo> takeMainPopup() override {
        // As the service does: the link of the entry found is kept as the main link.
        if (main) {
            ++mainTaken;
            link = main->link;
        }
        return main;
    }
    std::string mainLink() override { return link; }
};

class MenuTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        resetGame();
        auto s = std::make_unique<DiskCopyStore>();
        store = s.get();
        previousStore_ = platform::setStore(std::move(s));
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        MenuLinks::reset();
        auto p = std::make_unique<FakePromotions>();
        promos = p.get();
        previousPromos_ = MenuPromotions::install(std::move(p));
        // Nothing really starts: the opener only records what it would start.
        previousLauncher_ = platform::setLauncher([this](const platform::Launch& l) {
            launched.push_back(l.argv.empty() ? "" : l.argv.back());
            return true;
        });
    }
    void TearDown() override {
        ads.reset();
        engine.reset();
        Input::reset();
        Time::setTimeScale(1.f);
        MenuPromotions::install(std::move(previousPromos_));
        platform::setLauncher(std::move(previousLauncher_));
        GeneralUtils::clearAddresses();
        platform::setStore(std::move(previousStore_));
        fgStorage::Reload();
        MenuLinks::reset();
        resetGame();
    }

    // Writes the player's settings file before the engine starts.
    void settings(const std::string& json) { std::ofstream(dir.path() / "settings.json") << json; }

    // Starts the engine and opens the scene; the menu's first frame has run when this returns.
    void open(const std::string& scene = "menu") {
        if (!engine) {
            EngineOptions o;
            o.frameDt = kFrame;
            o.input = true;
            o.ui = true;
            o.dataDir = dir.path().string();
            o.assets = DRAVIO_SOURCE_ASSETS;
            engine = bootEngine(std::move(o));
            ads = installAdsServices(*engine, dir.path(), "scripted");
            GeneralUtils::loadAddresses(dir.path());
        }
        ASSERT_TRUE(engine->world().loadSceneNow(scene)) << engine->world().lastLoadError();
        engine->frame();
        ASSERT_NE(menu(), nullptr);
    }
    MManager* menu() const { return engine->world().findComponent<MManager>(); }
    GameObject* find(const char* name) const { return engine->world().find(name); }
    bool shown(const char* name) const {
        GameObject* go = find(name);
        return go && go->activeInHierarchy();
    }
    std::string text(const char* name) const {
        GameObject* go = find(name);
        Label* l = go ? go->getComponent<Label>() : nullptr;
        return l ? l->text() : "<no label " + std::string(name) + ">";
    }
    float alpha(const char* name) const { return find(name)->getComponent<Widget>()->alpha; }
    void frames(int n) { engine->runFrames(n); }
    void seconds(double s) { engine->runFor(s); }
    void back() {
        Input::keyEvent("escape", true);
        engine->frame();
        Input::keyEvent("escape", false);
        engine->frame();
    }
    platform::ScriptedAdsService& videos() { return *platform::ScriptedAdsService::current(); }
    // A video watched to its end while the menu listens.
    void watchVideo() {
        menu()->freeCash.watchVideoPressed();
        frames(1);
        videos().earnReward(true);
        videos().closeAd();
        frames(1);
    }

    dravio::testing::TempDir dir;
    DiskCopyStore* store = nullptr;
    FakePromotions* promos = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AdsServicesHandle> ads;
    std::vector<std::string> launched;  // what the opener would have started, last argument each

private:
    std::unique_ptr<platform::KeyValueStore> previousStore_;
    std::unique_ptr<MenuPromotions> previousPromos_;
    platform::Launcher previousLauncher_;
};

}  // namespace dravio::test
