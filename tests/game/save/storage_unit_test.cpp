/*
 * Pins down how a storage unit lays its values out in the platform store and how their text forms
 * convert. A unit keeps one store key per value plus an index key listing its ids, and a relaunch
 * loads by walking that index. The StorageUnitTest and StoredText cases run against the fixture's
 * fresh in-memory store, either setting values through a unit or planting raw keys and
 * relaunching. The SaveText cases need no store and call the conversions directly.
 */
#include "game/save/storage_unit.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "../../param_names.hpp"
#include "../../platform/log_capture.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/save_game_manager.hpp"
#include "save_fixture.hpp"

namespace dravio {
namespace {

using testing::FreshInstall;

class StorageUnitTest : public FreshInstall {};

// The index lists ids in sorted order, not in order of saving: musicVolume is saved last yet
// stands first. Each id is followed by '%', the last one too.
TEST_F(StorageUnitTest, SavedValueAndIndexLayoutInTheStore) {
    SaveGameManager::saveSteeringMode("TOUCH");
    EXPECT_EQ(store->getString("_tessik_persistent_steeringMode"), "TOUCH");
    EXPECT_EQ(store->getString("_tessik_allkeys_persistent"), "steeringMode%");

    SaveGameManager::saveSteeringMode("WHEEL");  // the same id twice stays once in the index
    SaveGameManager::saveMusicVolume(0.75f);
    EXPECT_EQ(store->getString("_tessik_persistent_steeringMode"), "WHEEL");
    EXPECT_EQ(store->getString("_tessik_persistent_musicVolume"), "0.75");
    EXPECT_EQ(store->getString("_tessik_allkeys_persistent"), "musicVolume%steeringMode%");
}

// The third argument of Set says whether an existing value may be replaced. With false, "keep"
// stays "first", both in memory and in the store, and it counts once among the five ids.
TEST_F(StorageUnitTest, ValuesComeBackAtTheNextLaunch) {
    auto& u = fgStorage::Persistent();
    u.Set("name", "Selin", true);
    u.Set("count", -12, true);
    u.Set("ratio", 0.1f, true);
    u.Set("flag", true, true);
    u.Set("keep", "first", true);
    u.Set("keep", "second", false);  // not overwritten, but written again
    relaunch();
    auto& again = fgStorage::Persistent();
    EXPECT_EQ(again.GetString("name"), "Selin");
    EXPECT_EQ(again.GetInt("count"), -12);
    EXPECT_EQ(again.GetFloat("ratio"), 0.1f);
    EXPECT_TRUE(again.GetBool("flag"));
    EXPECT_EQ(again.GetString("keep"), "first");
    EXPECT_EQ(again.GetAll().size(), 5u);
}

// Loading is driven by the index alone. "lost" is named there but has no value key, so it gets no
// entry and does not stop "b" after it from loading.
TEST_F(StorageUnitTest, LoadingSkipsIdsWithoutAValueAndIgnoresOtherUnits) {
    store->setString("_tessik_allkeys_persistent", "a%lost%b%");
    store->setString("_tessik_persistent_a", "1");
    store->setString("_tessik_persistent_b", "True");
    // Has a value key but no index entry for its unit, so the settings unit never finds it and
    // returns 0 rather than 9.
    store->setString("_tessik_settings_a", "9");
    relaunch();
    auto& u = fgStorage::Persistent();
    EXPECT_EQ(u.GetInt("a"), 1);
    EXPECT_TRUE(u.GetBool("b"));
    EXPECT_FALSE(u.Has("lost"));
    EXPECT_EQ(fgStorage::Settings().GetInt("a"), 0) << "the settings unit has no index";
}

// Deleting an id removes its value key and its entry in memory, while the index goes on naming it.
// That does not bring it back, since loading skips ids without a value. Delete() without an id
// clears every value of the unit and keeps the index key as well.
TEST_F(StorageUnitTest, DeletingRemovesValueKeysButLeavesTheIndex) {
    auto& u = fgStorage::Persistent();
    u.Set("a", 1, true);
    u.Set("b", 2, true);
    u.Delete("a");
    EXPECT_FALSE(u.Has("a"));
    EXPECT_FALSE(store->hasKey("_tessik_persistent_a"));
    EXPECT_EQ(store->getString("_tessik_allkeys_persistent"), "a%b%");
    relaunch();
    EXPECT_FALSE(fgStorage::Persistent().Has("a"));
    EXPECT_EQ(fgStorage::Persistent().GetInt("b"), 2);

    fgStorage::Persistent().Delete();
    EXPECT_TRUE(fgStorage::Persistent().GetAll().empty());
    EXPECT_FALSE(store->hasKey("_tessik_persistent_b"));
    EXPECT_TRUE(store->hasKey("_tessik_allkeys_persistent"));
}

// The temporary unit answers like the others, but even its index is kept out of the store, so
// nothing in it outlives a relaunch.
TEST_F(StorageUnitTest, TemporaryUnitNeverTouchesTheStore) {
    auto& t = fgStorage::Temporary();
    t.Set("x", 5, true);
    EXPECT_EQ(t.GetInt("x"), 5);
    EXPECT_TRUE(store->values().empty());
    t.Delete("x");
    EXPECT_FALSE(t.Has("x"));
}

// An id "a%b" would be read back from the index as the two ids "a" and "b". Set refuses it with
// one logged error and writes neither the value nor an index.
TEST_F(StorageUnitTest, AnIdWithTheIndexSeparatorIsRefused) {
    testing::LogCapture log;
    fgStorage::Persistent().Set("a%b", 1, true);
    EXPECT_FALSE(fgStorage::Persistent().Has("a%b"));
    EXPECT_TRUE(store->values().empty());
    EXPECT_EQ(log.errors().size(), 1u);
}

// Text forms: what a stored text reads back as through every getter.
struct TextCase {
    const char* text;
    const char* asString;
    // Zero when the text is not a whole number that fits an int.
    int asInt;
    float asFloat;
    bool asBool;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StoredText : public FreshInstall, public ::testing::WithParamInterface<TextCase> {};

// The text is planted raw, so each getter must convert what it finds; no type is stored beside the
// value.
TEST_P(StoredText, ReadsBackAsEachKind) {
    const TextCase& c = GetParam();
    store->setString("_tessik_allkeys_persistent", "v%");
    store->setString("_tessik_persistent_v", c.text);
    relaunch();
    auto& u = fgStorage::Persistent();
    EXPECT_EQ(u.GetString("v"), c.asString);
    EXPECT_EQ(u.GetInt("v"), c.asInt);
    EXPECT_EQ(u.GetFloat("v"), c.asFloat);
    EXPECT_EQ(u.GetBool("v"), c.asBool);
}

// Numbers may have spaces around them, but the string getter keeps those spaces. The whole text
// must parse, so "12abc" gives 0 and not 12, and "2.5" and "1e3" are floats only. 99999999999 is
// too large for an int and reads as 0 instead of being cut to the maximum. Booleans ignore case,
// and a number such as "42" is not true.
INSTANTIATE_TEST_SUITE_P(
    Forms, StoredText,
    ::testing::Values(TextCase{"42", "42", 42, 42.f, false}, TextCase{"-7", "-7", -7, -7.f, false},
                      TextCase{" 13 ", " 13 ", 13, 13.f, false}, TextCase{"2.5", "2.5", 0, 2.5f, false},
                      TextCase{"1e3", "1e3", 0, 1000.f, false}, TextCase{"True", "True", 0, 0.f, true},
                      TextCase{"fALSE", "fALSE", 0, 0.f, false}, TextCase{"TRUE", "TRUE", 0, 0.f, true},
                      TextCase{"99999999999", "99999999999", 0, 99999999999.f, false},
                      TextCase{"12abc", "12abc", 0, 0.f, false}, TextCase{"", "", 0, 0.f, false}),
    test::PrintedName());

TEST(SaveText, WrittenForms) {
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int as a
    // literal.
    EXPECT_EQ(savetext::fromInt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(savetext::fromBool(true), "True");
    EXPECT_EQ(savetext::fromBool(false), "False");
    EXPECT_EQ(savetext::fromFloat(0.75f), "0.75");
    // The shortest digits that lead back to the same float are written, not the longer expansion
    // 0.100000001.
    EXPECT_EQ(savetext::fromFloat(0.1f), "0.1");
    EXPECT_EQ(savetext::fromFloat(1e20f), "1e+20");
}

// The values cover the extremes: the largest float, the smallest subnormal and infinity, besides
// fractions with no exact binary form. Equality is exact, so a writer that dropped a digit would
// fail.
TEST(SaveText, FloatsReadBackToTheSameValue) {
    for (float f : {0.1f, 1.f / 3.f, 0.5625f, -123456.78f, 3.4028235e38f, 1.4e-45f, 7e-10f,
                    std::numeric_limits<float>::infinity()})
        EXPECT_EQ(savetext::toFloat(savetext::fromFloat(f)), f) << savetext::fromFloat(f);
    // NaN is unequal even to itself, so it has to be checked with isnan instead of joining the
    // loop.
    EXPECT_TRUE(std::isnan(*savetext::toFloat(savetext::fromFloat(std::nanf("")))));
}

TEST(SaveText, DatesKeepUtcTicksWithTheLocalMark) {
    using namespace std::chrono;
    // The date counts from the Unix epoch, while the stored text counts 100-nanosecond ticks from
    // the year 1, so the conversion has to shift between the two.
    const SaveDate y2k(duration_cast<DateTicks>(sys_days(year(2000) / January / 1).time_since_epoch()));
    // 630822816000000000 ticks since 0001-01-01, with the top bit set.
    const std::string text = savetext::fromDate(y2k);
    // With the top bit set the signed value is negative, so the stored text starts with a minus
    // sign: -8592549220854775808 for this date.
    EXPECT_EQ(text, std::to_string(static_cast<int64_t>(630822816000000000ULL | 0x8000000000000000ULL)));
    EXPECT_EQ(savetext::toDate(text), y2k);

    // The current time has an arbitrary fraction of a second, so equality here shows that no tick
    // is lost on the way through the text.
    const SaveDate now = savetext::now();
    EXPECT_EQ(savetext::toDate(savetext::fromDate(now)), now);
    // A date stored without a mark (UTC ticks as they are) reads the same moment.
    EXPECT_EQ(savetext::toDate("630822816000000000"), y2k);
    EXPECT_EQ(savetext::toDate("yesterday"), std::nullopt);
}

// An absent id and a text that is no date give the same answer, so a caller cannot tell them apart
// by the date. Only the day of the fallback, 1 January 1990, is fixed here; flooring to days
// leaves its time of day open.
TEST_F(StorageUnitTest, AbsentOrUnreadableDateIsTheFallback) {
    auto& u = fgStorage::Persistent();
    EXPECT_EQ(u.GetDate("d"), savetext::fallbackDate());
    u.Set("d", "not a date", true);
    EXPECT_EQ(u.GetDate("d"), savetext::fallbackDate());
    EXPECT_EQ(floor<std::chrono::days>(savetext::fallbackDate()),
              std::chrono::sys_days(std::chrono::year(1990) / std::chrono::January / 1));
}

}  // namespace
}  // namespace dravio
