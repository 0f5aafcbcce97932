/*
 * Checks that settings, the runs-played counter and the money total reach the platform store as
 * text under fixed keys and read back after a relaunch. The tests call SaveGameManager and look at
 * the raw text in the fixture's in-memory store. A relaunch rebuilds the units from that store, so
 * a value kept only in memory would be lost there. Tests that plant their own data write both the
 * index key and the value key and then relaunch before they call the manager, because a unit loads
 * only the ids its index names.
 */
#include "game/save/save_game_manager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "../../param_names.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "save_fixture.hpp"

namespace dravio {
namespace {

using testing::FreshInstall;

class SaveGameManagerTest : public FreshInstall {};

// An absent value reads as zero, false or an empty string. The last check covers the whole store,
// index key included, so a getter that stored its default would fail here.
TEST_F(SaveGameManagerTest, FreshInstallReadsAbsentValues) {
    EXPECT_EQ(SaveGameManager::getMusicVolume(), 0.f);
    EXPECT_EQ(SaveGameManager::getSoundVolume(), 0.f);
    EXPECT_FALSE(SaveGameManager::getPlayedOnce());
    EXPECT_EQ(SaveGameManager::getTotalMoney(), 0);
    EXPECT_EQ(SaveGameManager::getBestSprintScoreNormal(), 0.f);
    EXPECT_EQ(SaveGameManager::getSteeringMode(), "");
    EXPECT_EQ(SaveGameManager::getAccelerationMode(), "");
    EXPECT_EQ(SaveGameManager::getLanguage(), "");
    EXPECT_FALSE(SaveGameManager::getPlayedSpeedTutorial());
    EXPECT_FALSE(SaveGameManager::playedBefore16());
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), 0);
    EXPECT_TRUE(store->values().empty()) << "reading writes nothing";
}

// Each setting under its own key of the "persistent" unit, in its text form.
struct KeyCase {
    // The bare id; the test puts "_tessik_persistent_" in front of it. It is also the test's name,
    // so it must be unique in the list and hold only characters googletest accepts in names.
    const char* key;
    std::function<void()> save;
    const char* text;
    // Runs after the relaunch, so it must ask the getter again and not compare with anything
    // remembered from the save.
    std::function<bool()> readsBack;
};
// googletest finds this by argument lookup and prints the key for a failing case; without it the
// parameter would be shown as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.key << '"'; }

class SettingKeys : public FreshInstall, public ::testing::WithParamInterface<KeyCase> {};

// The raw text is compared before the relaunch, which separates a wrong key or text form from a
// failure to load it again.
TEST_P(SettingKeys, StoredUnderTheirKeyAndReadBackAfterRelaunch) {
    GetParam().save();
    EXPECT_EQ(store->getString(std::string("_tessik_persistent_") + GetParam().key), GetParam().text);
    relaunch();
    EXPECT_TRUE(GetParam().readsBack());
}

// The float values are exact in binary (0.5625 is 9/16), so both the short text and the == in the
// getters hold without a tolerance.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingKeys,
    ::testing::Values(KeyCase{"musicVolume", [] { SaveGameManager::saveMusicVolume(0.5625f); }, "0.5625",
                              [] { return SaveGameManager::getMusicVolume() == 0.5625f; }},
                      KeyCase{"soundVolume", [] { SaveGameManager::saveSoundVolume(0.75f); }, "0.75",
                              [] { return SaveGameManager::getSoundVolume() == 0.75f; }},
                      KeyCase{"playedOnce", [] { SaveGameManager::savePlayedOnce(true); }, "True",
                              [] { return SaveGameManager::getPlayedOnce(); }},
                      KeyCase{"bestSprintScoreNormal", [] { SaveGameManager::saveBestSprintScoreNormal(1234.5f); },
                              "1234.5", [] { return SaveGameManager::getBestSprintScoreNormal() == 1234.5f; }},
                      KeyCase{"steeringMode", [] { SaveGameManager::saveSteeringMode("WHEEL"); }, "WHEEL",
                              [] { return SaveGameManager::getSteeringMode() == "WHEEL"; }},
                      KeyCase{"accelerationMode", [] { SaveGameManager::saveAccelerationMode("AUTO"); }, "AUTO",
                              [] { return SaveGameManager::getAccelerationMode() == "AUTO"; }},
                      KeyCase{"language", [] { SaveGameManager::saveLanguage("Turkish"); }, "Turkish",
                              [] { return SaveGameManager::getLanguage() == "Turkish"; }},
                      KeyCase{"mdf64lx20dg",
                              [] {
                                  // Two runs from an absent count must give 2, which shows that
                                  // the second call adds to the first instead of writing a
                                  // constant.
                                  SaveGameManager::incrementTimesPlayed();
                                  SaveGameManager::incrementTimesPlayed();
                              },
                              "2", [] { return SaveGameManager::getTimesPlayed() == 2; }}),
    [](const auto& info) { return std::string(info.param.key); });

// The runs-played counter saturates: a stored count at the top of the int range stays there.
struct CounterCase {
    const char* stored;
    // The expected count after exactly one more run, both at once and after a relaunch.
    int after;
};
void PrintTo(const CounterCase& c, std::ostream* os) { *os << "stored " << c.stored; }

class TimesPlayed : public FreshInstall, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(TimesPlayed, OneMoreRunSaturatesAtTheTop) {
    // The index has to name the id, each one ended by '%', or the relaunch would skip the planted
    // count and the test would start from zero.
    store->setString("_tessik_allkeys_persistent", "mdf64lx20dg%");
    store->setString("_tessik_persistent_mdf64lx20dg", GetParam().stored);
    relaunch();
    SaveGameManager::incrementTimesPlayed();
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), GetParam().after);
    // The second relaunch proves that the saturated count was stored too, not only held in memory.
    relaunch();
    EXPECT_EQ(SaveGameManager::getTimesPlayed(), GetParam().after);
}

// 2147483646 still has room for one more and becomes INT_MAX, while 2147483647 stays as it is. A
// negative count is taken as zero before the run is added, so -3 gives 1 and not -2.
INSTANTIATE_TEST_SUITE_P(Counts, TimesPlayed,
                         ::testing::Values(CounterCase{"0", 1}, CounterCase{"41", 42},
                                           CounterCase{"2147483646", INT_MAX}, CounterCase{"2147483647", INT_MAX},
                                           CounterCase{"-3", 1}),
                         test::PrintedName());

// Where the money total lives for each kind of player.
struct LayoutCase {
    const char* name;
    const char* marker;  // legacy marker stored as "True", or none
    // The expected answer of playedBefore16(), and with it the layer that must hold the total.
    bool legacy;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class MoneyTotalLayout : public FreshInstall, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The base SetUp comes first because it creates the store that the marker is written to. The
    // relaunch afterwards makes the persistent unit load the marker before the test body asks for
    // the layout.
    void SetUp() override {
        FreshInstall::SetUp();
        if (GetParam().marker) {
            store->setString("_tessik_allkeys_persistent", std::string(GetParam().marker) + "%");
            store->setString(std::string("_tessik_persistent_") + GetParam().marker, "True");
            relaunch();
        }
    }
};

// A legacy player's total sits in the plain persistent unit, anyone else's in the protected layer.
// The same limits must hold in both: never below zero, never past INT_MAX, and unchanged by a
// relaunch.
TEST_P(MoneyTotalLayout, RoutedToItsLayerAndNeverNegative) {
    EXPECT_EQ(SaveGameManager::playedBefore16(), GetParam().legacy);
    // Taken as a baseline so that only the writes caused by the next save are counted.
    const int savesBefore = store->saves;
    SaveGameManager::saveTotalMoney(1200, true);
    EXPECT_EQ(SaveGameManager::getTotalMoney(), 1200);
    EXPECT_EQ(fgStorage::Persistent().Has("totalMoney"), GetParam().legacy);
    EXPECT_EQ(SecureSaveGameManager::getTotalMoneyNew(), GetParam().legacy ? 0 : 1200);
    // Only the protected layer writes to disk at once.
    EXPECT_EQ(store->saves - savesBefore, GetParam().legacy ? 0 : 1);

    // 1200 - 5000 would be -3800; the total stops at zero instead.
    SaveGameManager::increaseTotalMoney(-5000);
    EXPECT_EQ(SaveGameManager::getTotalMoney(), 0);
    SaveGameManager::saveTotalMoney(-1, false);
    EXPECT_EQ(SaveGameManager::getTotalMoney(), 0);
    if (GetParam().legacy) {
        // The raw text shows that the negative total was limited before it was stored, not merely
        // when it was read.
        EXPECT_EQ(store->getString("_tessik_persistent_totalMoney"), "0");
    }

    // Ten below the top plus 100 would pass INT_MAX by 90, so the addition itself must be kept
    // from overflowing.
    SaveGameManager::saveTotalMoney(INT_MAX - 10, false);
    SaveGameManager::increaseTotalMoney(100);
    EXPECT_EQ(SaveGameManager::getTotalMoney(), INT_MAX) << "a huge total must not wrap to nothing";

    relaunch();
    EXPECT_EQ(SaveGameManager::getTotalMoney(), INT_MAX);
}

// Either marker alone is enough to make a player legacy; with a null marker nothing is planted and
// the store stays empty.
INSTANTIATE_TEST_SUITE_P(Players, MoneyTotalLayout,
                         ::testing::Values(LayoutCase{"CurrentLayout", nullptr, false},
                                           LayoutCase{"WhatsNewShown", "whatsNewShownOnce", true},
                                           LayoutCase{"PlayedMainMenu", "playedOnceMainMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The marker's value decides, not the presence of its key: "False" is loaded from the index like
// any other value and still leaves the player on the current layout.
TEST_F(SaveGameManagerTest, AMarkerStoredAsFalseIsNotLegacy) {
    store->setString("_tessik_allkeys_persistent", "whatsNewShownOnce%");
    store->setString("_tessik_persistent_whatsNewShownOnce", "False");
    relaunch();
    EXPECT_FALSE(SaveGameManager::playedBefore16());
}

}  // namespace
}  // namespace dravio
