// The note on screen about the saved progress: up when another copy of the game holds the file,
// when it cannot be read or written, when a save fails during the game and when the file had to
// be moved aside; gone as soon as a save gets through, and never up for a store that saves.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <sqlite3.h>

#include "../../engine/engine_fixture.hpp"
#include "../../platform/faulty_vfs.hpp"
#include "../../platform/log_capture.hpp"
#include "../../platform/store_clock.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/sprite.hpp"
#include "game/save/store_notice.hpp"
#include "game/session/game_reset.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

class StoreNoticeTest : public EngineTest {
protected:
    void SetUp() override {
        resetGame();
        EngineTest::SetUp();
    }
    void TearDown() override {
        engine.reset();
        platform::setStore(std::move(previous));
        testing::setDiskFault(testing::DiskFault::None);
        Localization::reset();
        resetGame();
    }
    StoreNotice* notice() {
        GameObject* go = w().find(StoreNotice::kObjectName);
        return go ? go->getComponent<StoreNotice>() : nullptr;
    }
    testing::TempDir dir;
    testing::StoreClock clock;  // a store waiting to reopen its file is moved on by hand
    testing::LogCapture log;    // the store's own message about the lock
    std::unique_ptr<platform::KeyValueStore> previous;
};

TEST_F(StoreNoticeTest, AStoreThatSavesPutsNothingUp) {
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(dir.path() / "progress.db"));
    EXPECT_FALSE(StoreNotice::showIfNeeded());
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(StoreNoticeTest, ASecondCopySaysSoUntilTheFirstLetsGo) {
    const auto file = dir.path() / "progress.db";
    auto first = std::make_unique<platform::SqliteKeyValueStore>(file);
    ASSERT_TRUE(first->onDisk());
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(file));

    ASSERT_TRUE(StoreNotice::showIfNeeded());
    EXPECT_TRUE(StoreNotice::showIfNeeded()) << "a second call keeps the one note";
    ASSERT_NE(notice(), nullptr);
    EXPECT_EQ(w().findComponents<StoreNotice>(true).size(), 1u);
    EXPECT_NE(notice()->text.find("Another copy of the game"), std::string::npos) << notice()->text;
    engine->runFor(2.0);
    ASSERT_NE(notice(), nullptr) << "still read-only: the note stays";

    first.reset();  // the first copy closes; the next save of this copy reopens the file
    clock.passReopenInterval();
    platform::store().setInt("cash", 1500);  // something earned meanwhile, waiting to be saved
    ASSERT_TRUE(platform::store().save());
    engine->runFor(StoreNotice::kFadeSeconds + 0.1);
    EXPECT_EQ(notice(), nullptr) << "the save got through: the note is gone after its fade";
}

TEST_F(StoreNoticeTest, TheNoteGoesAfterItsTimeEvenWhileTheStoreStaysReadOnly) {
    const auto file = dir.path() / "progress.db";
    auto first = std::make_unique<platform::SqliteKeyValueStore>(file);
    previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(file));
    ASSERT_TRUE(StoreNotice::showIfNeeded());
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
        StoreNotice::saidProblem = 0;  // said again, in this language
        ASSERT_TRUE(StoreNotice::showIfNeeded());
        EXPECT_EQ(notice()->text, Localization::get("label_progress_held")) << lang;
        const auto* label = w().find(StoreNotice::kObjectName)->findChild("Text")->getComponent<Label>();
        const auto* back = w().find(StoreNotice::kObjectName)->findChild("Background")->getComponent<Sprite>();
        EXPECT_LE(label->layoutSize().x, back->size().x) << lang;
        w().destroy(w().find(StoreNotice::kObjectName));
        engine->frame();
    }
    Localization::reset();
}

// Each thing that can stand between the progress and the disk has its own note, in every
// language of the game, and each fits on the note.
struct Situation {
    const char* name;
    const char* key;  // the text the note must say
    // Sets the store up (and whatever happens to it during the game) in `dir`; `other` keeps
    // another copy's store open for the test's length.
    std::function<std::unique_ptr<platform::SqliteKeyValueStore>(const std::filesystem::path& dir,
                                                                 std::unique_ptr<platform::SqliteKeyValueStore>& other)>
        make;
};
void PrintTo(const Situation& c, std::ostream* os) { *os << c.name; }

void garbage(const std::filesystem::path& file) { std::ofstream(file) << "not a saved game, not even close\n"; }

class Situations : public StoreNoticeTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(Situations, EachIsSaidInEveryLanguageOnTheNote) {
    std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
    ASSERT_TRUE(Localization::loadJson(Json::parse(in), "localization.json"));
    std::unique_ptr<platform::SqliteKeyValueStore> other;
    previous = platform::setStore(GetParam().make(dir.path(), other));
    for (const std::string& lang : Localization::languages()) {
        Localization::setLanguage(lang);
        StoreNotice::saidProblem = 0;
        StoreNotice::saidMovedAside.clear();
        ASSERT_TRUE(StoreNotice::showIfNeeded()) << lang;
        ASSERT_NE(notice(), nullptr);
        EXPECT_EQ(notice()->text, Localization::get(GetParam().key)) << lang;
        const auto* label = w().find(StoreNotice::kObjectName)->findChild("Text")->getComponent<Label>();
        const auto* back = w().find(StoreNotice::kObjectName)->findChild("Background")->getComponent<Sprite>();
        EXPECT_LE(label->layoutSize().x, back->size().x) << lang;
        w().destroy(w().find(StoreNotice::kObjectName));
        engine->frame();
    }
    // Said once: the next frames put nothing up again.
    EXPECT_FALSE(StoreNotice::showIfNeeded());
}

INSTANTIATE_TEST_SUITE_P(
    Progress, Situations,
    ::testing::Values(Situation{"HeldByAnotherCopy", "label_progress_held",
                                [](const std::filesystem::path& d, auto& first) {
                                    first = std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db");
                                    return std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db");
                                }},
                      Situation{"ReadOnlyFolder", "label_progress_unwritable",
                                [](const std::filesystem::path& d, auto&) {
                                    { platform::SqliteKeyValueStore(d / "progress.db").setInt("cash", 1); }
                                    testing::setDiskFault(testing::DiskFault::ReadOnlyFolder);
                                    return std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db",
                                                                                           testing::faultyVfsName());
                                }},
                      Situation{"CouldNotBeRead", "label_progress_unreadable",
                                [](const std::filesystem::path& d, auto&) {
                                    // Neither opened for writing nor readable: it is not moved aside either.
                                    garbage(d / "progress.db");
                                    testing::setDiskFault(testing::DiskFault::ReadOnlyFolder);
                                    return std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db",
                                                                                           testing::faultyVfsName());
                                }},
                      Situation{"DiskFilledDuringTheGame", "label_progress_save_failed",
                                [](const std::filesystem::path& d, auto&) {
                                    auto s = std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db",
                                                                                             testing::faultyVfsName());
                                    EXPECT_FALSE(s->readOnly());
                                    testing::setDiskFault(testing::DiskFault::DiskFull);
                                    s->setInt("cash", 2500);
                                    EXPECT_FALSE(s->save());
                                    return s;
                                }},
                      Situation{"Damaged", "label_progress_damaged",
                                [](const std::filesystem::path& d, auto&) {
                                    garbage(d / "progress.db");
                                    return std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db");
                                }},
                      Situation{"HoldingATrigger", "label_progress_repaired",
                                [](const std::filesystem::path& d, auto&) {
                                    { platform::SqliteKeyValueStore(d / "progress.db").setInt("cash", 17500); }
                                    sqlite3* db = nullptr;
                                    sqlite3_open((d / "progress.db").c_str(), &db);
                                    sqlite3_exec(
                                        db, "CREATE TRIGGER t BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'no'); END",
                                        nullptr, nullptr, nullptr);
                                    sqlite3_close(db);
                                    return std::make_unique<platform::SqliteKeyValueStore>(d / "progress.db");
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A disk that fills during the game: the note comes with the failed save, not only at the start,
// and goes once a save gets through again.
TEST_F(StoreNoticeTest, AFullDiskDuringTheGameIsSaidAndClearsWithTheNextSave) {
    auto owned = std::make_unique<platform::SqliteKeyValueStore>(dir.path() / "progress.db", testing::faultyVfsName());
    auto* s = owned.get();
    previous = platform::setStore(std::move(owned));
    EXPECT_FALSE(StoreNotice::showIfNeeded());
    testing::setDiskFault(testing::DiskFault::DiskFull);
    s->setInt("cash", 2500);
    EXPECT_FALSE(s->save());
    ASSERT_TRUE(StoreNotice::showIfNeeded());
    EXPECT_NE(notice()->text.find("could not be saved"), std::string::npos) << notice()->text;
    engine->runFor(2.0);
    ASSERT_NE(notice(), nullptr) << "the disk is still full";
    testing::setDiskFault(testing::DiskFault::None);
    ASSERT_TRUE(s->save());
    engine->runFor(StoreNotice::kFadeSeconds + 0.1);
    EXPECT_EQ(notice(), nullptr);
    EXPECT_FALSE(StoreNotice::showIfNeeded()) << "nothing to say while the saves get through";
    // Full again later: said again.
    testing::setDiskFault(testing::DiskFault::DiskFull);
    s->setInt("cash", 5000);
    EXPECT_FALSE(s->save());
    EXPECT_TRUE(StoreNotice::showIfNeeded());
}

}  // namespace
}  // namespace dravio::test
