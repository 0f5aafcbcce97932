// The note on screen while the saved progress cannot be written: up when another copy of the
// game holds the file, gone as soon as a save gets through, and never up for a store that saves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "../../engine/engine_fixture.hpp"
#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/sprite.hpp"
#include "game/save/store_notice.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

class StoreNoticeTest : public EngineTest {
protected:
    void TearDown() override {
        engine.reset();
        platform::setStore(std::move(previous));
    }
    StoreNotice* notice() {
        GameObject* go = w().find(StoreNotice::kObjectName);
        return go ? go->getComponent<StoreNotice>() : nullptr;
    }
    testing::TempDir dir;
    testing::LogCapture log;  // the store's own message about the lock
    std::unique_ptr<platform::KeyValueStore> previous;
};

TEST_F(StoreNoticeTest, AStoreThatSavesPutsNothingUp) {
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(dir.path() / "progress.db"));
    EXPECT_FALSE(StoreNotice::showIfReadOnly());
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(StoreNoticeTest, ASecondCopySaysSoUntilTheFirstLetsGo) {
    const auto file = dir.path() / "progress.db";
    auto first = std::make_unique<platform::SqliteKeyValueStore>(file);
    ASSERT_TRUE(first->onDisk());
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(file));

    ASSERT_TRUE(StoreNotice::showIfReadOnly());
    EXPECT_TRUE(StoreNotice::showIfReadOnly()) << "a second call keeps the one note";
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(w().findComponents<StoreNotice>(true).size(), 1u);
    EXPECT_NE(notice()->text.find("Another copy of the game"), std::string::npos) << notice()->text;
    engine->runFor(2.0);
    ASSERT_NE(notice(), nullptr) << "still read-only: the note stays";

    first.reset();  // the first copy closes; the next save of this copy reopens the file
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    platform::store().setInt("cash", 1500);  // something earned meanwhile, waiting to be saved
    ASSERT_TRUE(platform::store().save());
    engine->runFor(StoreNotice::kFadeSeconds + 0.1);
    EXPECT_EQ(notice(), nullptr) << "the save got through: the note is gone after its fade";
}

TEST_F(StoreNoticeTest, TheNoteGoesAfterItsTimeEvenWhileTheStoreStaysReadOnly) {
    const auto file = dir.path() / "progress.db";
    auto first = std::make_unique<platform::SqliteKeyValueStore>(file);
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(file));
    ASSERT_TRUE(StoreNotice::showIfReadOnly());
    engine->runFor(StoreNotice::kShowSeconds - 0.5);
    EXPECT_NE(notice(), nullptr);
    engine->runFor(0.6);
    EXPECT_EQ(notice(), nullptr);
}

// In the player's language, and set small enough to stay on the note in the longest of them.
TEST_F(StoreNoticeTest, TheNoteSpeaksThePlayersLanguageOnTheNote) {
    std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
    ASSERT_TRUE(Localization::loadJson(Json::parse(in), "localization.json"));
    const auto file = dir.path() / "progress.db";
    auto first = std::make_unique<platform::SqliteKeyValueStore>(file);
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(file));
    for (const std::string lang : {"Turkish", "French", "German", "Arabic"}) {
        Localization::setLanguage(lang);
        ASSERT_TRUE(StoreNotice::showIfReadOnly());
        EXPECT_EQ(notice()->text, Localization::get("label_progress_held")) << lang;
        const auto* label = w().find(StoreNotice::kObjectName)->findChild("Text")->getComponent<Label>();
        const auto* back = w().find(StoreNotice::kObjectName)->findChild("Background")->getComponent<Sprite>();
        EXPECT_LE(label->layoutSize().x, back->size().x) << lang;
        w().destroy(w().find(StoreNotice::kObjectName));
        engine->frame();
    }
    Localization::reset();
}

}  // namespace
}  // namespace dravio::test
