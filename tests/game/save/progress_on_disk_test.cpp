// The whole path of a saved value: game code, the storage layers, the store, the file.
#include <gtest/gtest.h>

#include "../../platform/temp_dir.hpp"
#include "app/bootstrap.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/save/string_encryptor.hpp"
#include "platform/sqlite/progress_store.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"

namespace dravio {
namespace {

// Boots the game on a real database file in a temporary folder and reads that file through a
// second store, so a test can tell what is written from what is only held in memory.
class ProgressOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        launch();
    }
    void TearDown() override {
        platform::closeProgressStore();
        fgStorage::Reload();
    }
    void launch() {
        GameOptions o;
        o.engine.frameDt = 0.1;
        o.engine.dataDir = dir.path().string();
        o.progressStore = true;  // as the program opens it
        // The old engine is destroyed before the next one boots, so the two never run side by side
        // on one folder.
        engine.reset();
        engine = bootGame(std::move(o));
        fgStorage::Reload();
    }
    // What another reader of the file sees right now.
    bool onDisk(const std::string& key) {
        // A new connection for each question sees only what the game's own store has committed.
        platform::SqliteKeyValueStore reader(dir.path() / "progress.db");
        return reader.hasKey(key);
    }

    // Declared before the engine and so destroyed after it: members go in reverse order.
    dravio::testing::TempDir dir;
    std::unique_ptr<Engine> engine;
};

TEST_F(ProgressOnDisk, PurchasesGoOutAtOnceSettingsOnTheTimerAndBothSurviveARelaunch) {
    SecureSaveGameManager::saveTotalCoins(1234, true);
    EXPECT_TRUE(onDisk(StringEncryptor::EncryptStr("aaavvvdddeee")));
    EXPECT_TRUE(onDisk(StringEncryptor::EncryptStrControl("aaavvvdddeee")));

    SaveGameManager::saveSteeringMode("WHEEL");
    engine->runFor(1);
    // Nothing after 1 s, written by 2.1 s: the timed write falls between the two.
    EXPECT_FALSE(onDisk("_tessik_persistent_steeringMode"));
    engine->runFor(1.1);
    EXPECT_TRUE(onDisk("_tessik_persistent_steeringMode"));

    SaveGameManager::saveLanguage("English");
    platform::closeProgressStore();  // quitting writes what is left
    launch();
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 1234);
    EXPECT_EQ(SaveGameManager::getSteeringMode(), "WHEEL");
    EXPECT_EQ(SaveGameManager::getLanguage(), "English");
}

}  // namespace
}  // namespace dravio
