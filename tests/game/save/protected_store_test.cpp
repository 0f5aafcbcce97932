/*
 * Checks how protected values are scrambled, doubled and read back, and how the keys are chosen. A
 * text is XORed with a key and written as two alphabet symbols per character; each protected value
 * goes into the store twice, once per key, under names scrambled the same way. A read counts only
 * when both copies decode and agree, otherwise the caller's default comes back. The later tests
 * load keys and alphabet from settings.json. These settings are shared, so a change made with
 * use() or loadAtStartUp() acts on the saves and loads that follow.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/core/registry.hpp"
#include "game/core/globals.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_helper.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/save/string_encryptor.hpp"
#include "game/save/xor_encryption_decryption.hpp"
#include "save_fixture.hpp"

namespace dravio {
namespace {

using testing::FreshInstall;
using X = XOREncryptionDecryption;

const std::string kKeyA = ProtectedStoreSettings::builtIn().keyA;
const std::string kKeyB = ProtectedStoreSettings::builtIn().keyB;

class Scrambling : public FreshInstall {};

TEST_F(Scrambling, BuiltInSettingsAreValid) {
    const auto s = ProtectedStoreSettings::builtIn();
    // An empty answer means no problem. The keys must also differ, or the two copies of a value
    // would be the same text.
    EXPECT_EQ(ProtectedStoreSettings::keyProblem(s.keyA), "");
    EXPECT_EQ(ProtectedStoreSettings::keyProblem(s.keyB), "");
    EXPECT_NE(s.keyA, s.keyB);
    EXPECT_EQ(ProtectedStoreSettings::alphabetProblem(s.alphabet), "");
}

// Saves already on players' devices depend on these exact symbols.
TEST_F(Scrambling, KnownTextGivesItsKnownSymbols) {
    // '5' ^ 'v' = 67, + 9 = 76 = groups 4 and 12 -> positions 16 and 49; '0' ^ 'o' = 95, + 9 =
    // 104 = groups 6 and 8 -> positions 26 and 35.
    EXPECT_EQ(X::Encode("50", kKeyA), "7mgA");
    EXPECT_EQ(X::Decode("7mgA", kKeyA), "50");
}

// The empty text, the lowest int, the largest float and all 128 ASCII codes, NUL included, must
// come back unchanged under both keys.
TEST_F(Scrambling, RoundTripsWithTwoSymbolsPerCharacter) {
    std::string everyAscii;
    for (int c = 0; c < 128; ++c) everyAscii += static_cast<char>(c);
    for (const std::string& text :
         {std::string(), std::string("500"), std::string("True"), std::string("False"), std::string("aaavvvdddeee"),
          std::string("-2147483648"), std::string("3.4028235e+38"), everyAscii}) {
        for (const std::string& key : {kKeyA, kKeyB}) {
            const std::string enc = X::Encode(text, key);
            EXPECT_EQ(enc.size(), 2 * text.size());
            EXPECT_EQ(X::Decode(enc, key), text);
        }
    }
    EXPECT_NE(StringEncryptor::EncryptStr("500"), StringEncryptor::EncryptStrControl("500"));
}

TEST_F(Scrambling, NeverProducesTheLastSymbol) {
    // Every character at every key letter and every group phase.
    std::string text;
    // 128 leaves 2 over when divided by the key's 9 letters, so each repetition starts two letters
    // further on; after 9 repetitions each character has met each letter, and 36 makes four such
    // rounds.
    for (int rep = 0; rep < 36; ++rep)
        for (int c = 0; c < 128; ++c) text += static_cast<char>(c);
    const std::string& alphabet = ProtectedStoreSettings::current().alphabet;
    std::set<int> used;
    for (const std::string& key : {kKeyA, kKeyB})
        for (char s : X::Encode(text, key)) used.insert(X::GetNFromB64(std::string(1, s)));
    // -1 would mean a symbol outside the alphabet; 64 is the alphabet's last position.
    EXPECT_EQ(used.count(-1), 0u);
    EXPECT_EQ(used.count(64), 0u) << "symbol '" << alphabet[64] << "' was produced";
    // The set is ordered, so this is the highest position used. Reaching 63 shows that the text
    // covers the range right up to the symbol that must not appear.
    EXPECT_EQ(*used.rbegin(), 63);
}

struct DecodeCase {
    const char* name;
    std::string data;
    // No value means unreadable, which is not the same as readable and empty: the Empty case
    // expects "".
    std::optional<std::string> text;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class Decoding : public FreshInstall, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Decoding, UnreadableCopiesGiveNothing) { EXPECT_EQ(X::Decode(GetParam().data, kKeyA), GetParam().text); }

// Symbols are read in pairs, so a fifth one after "7mgA" has no partner and is dropped, while a
// foreign symbol inside a pair spoils the whole text, not just its character.
INSTANTIATE_TEST_SUITE_P(
    Copies, Decoding,
    ::testing::Values(DecodeCase{"Valid", "7mgA", "50"}, DecodeCase{"TrailingHalfIgnored", "7mgAp", "50"},
                      DecodeCase{"SymbolNotInAlphabet", "7m=A", std::nullopt},
                      DecodeCase{"Space", "7m A", std::nullopt},
                      // The last symbol stands for group 16 in the first phase.
                      DecodeCase{"GroupAbove15", ProtectedStoreSettings::builtIn().alphabet[64] + std::string("mgA"),
                                 std::nullopt},
                      // Groups 0 and 0: a character below the key's length was never written.
                      DecodeCase{"BelowKeyLength", "pk", std::nullopt}, DecodeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scrambling, HelperDigits) {
    // 76 = 64 + 8 + 4, and its halves 0100 and 1100 are the groups 4 and 12 that '5' gives under
    // the first key.
    EXPECT_EQ(X::DecToBinary(76, 8), "01001100");
    // The width only pads: 5 needs three digits and keeps them all.
    EXPECT_EQ(X::DecToBinary(5, 2), "101");
    EXPECT_EQ(X::BinToDec("01001100"), 76);
    EXPECT_EQ(X::BinToDec(std::string(31, '1')), 2147483647);
    EXPECT_EQ(X::BinToDec(std::string(200, '1')), 2147483647) << "saturates, no overflow";
    EXPECT_EQ(X::GetB64FromN(0), std::string(1, ProtectedStoreSettings::builtIn().alphabet[0]));
    EXPECT_EQ(X::GetB64FromN(65), "=");
    EXPECT_EQ(X::GetNFromB64("="), -1);
}

// ---- the doubled copies ----

class DoubledStore : public FreshInstall {
protected:
    // Names are scrambled like values, so a test must scramble a name itself to find a copy in the
    // store.
    std::string primaryKey(const std::string& k) { return StringEncryptor::EncryptStr(k); }
    std::string controlKey(const std::string& k) { return StringEncryptor::EncryptStrControl(k); }
};

TEST_F(DoubledStore, KeepsTwoScrambledCopiesAndNothingInPlainText) {
    SaveHelper::SaveInt("aaavvvdddeee", 2750);
    ASSERT_EQ(store->values().size(), 2u);
    EXPECT_EQ(StringEncryptor::DecryptStr(store->getString(primaryKey("aaavvvdddeee"))), "2750");
    EXPECT_EQ(StringEncryptor::DecryptStrControl(store->getString(controlKey("aaavvvdddeee"))), "2750");
    for (auto& [k, v] : store->values()) {
        EXPECT_EQ(k.find("aaavvvdddeee"), std::string::npos);
        EXPECT_EQ(std::get<std::string>(v).find("2750"), std::string::npos);
    }
    EXPECT_TRUE(SaveHelper::HasKey("aaavvvdddeee"));
    // The default 1 differs from the stored number, so a failed read could not pass for a good
    // one.
    EXPECT_EQ(SaveHelper::LoadInt("aaavvvdddeee", 1), 2750);
}

// A copy taken away, swapped or edited: the value reads as the caller's default.
struct TamperCase {
    const char* name;
    std::function<void(platform::KeyValueStore&, const std::string& primary, const std::string& control)> tamper;
    // Whether both copies still decode to the same text afterwards. HasKey then answers true even
    // though that text is no number.
    bool copiesAgree = false;
};
void PrintTo(const TamperCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class Tampering : public DoubledStore, public ::testing::WithParamInterface<TamperCase> {};

// The cash is first read back as 90000, so the 500 at the end comes from the tampering and not
// from a failed save. HasKey reports that the copies agree, not that one is present: with a valid
// but different copy it is false.
TEST_P(Tampering, CashFallsBackToTheStartingBalance) {
    SecureSaveGameManager::saveTotalCoins(90000, true);
    ASSERT_EQ(SecureSaveGameManager::getTotalCoins(), 90000);
    GetParam().tamper(*store, primaryKey("aaavvvdddeee"), controlKey("aaavvvdddeee"));
    EXPECT_EQ(SaveHelper::HasKey("aaavvvdddeee"), GetParam().copiesAgree);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 500);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, Tampering,
    ::testing::Values(TamperCase{"ControlRemoved", [](auto& s, auto&, auto& c) { s.deleteKey(c); }},
                      TamperCase{"PrimaryRemoved", [](auto& s, auto& p, auto&) { s.deleteKey(p); }},
                      TamperCase{"PrimaryAnotherValidNumber",
                                 [](auto& s, auto& p, auto&) { s.setString(p, StringEncryptor::EncryptStr("99999")); }},
                      TamperCase{
                          "ControlAnotherValidNumber",
                          [](auto& s, auto&, auto& c) { s.setString(c, StringEncryptor::EncryptStrControl("1")); }},
                      TamperCase{"PrimaryGarbled", [](auto& s, auto& p, auto&) { s.setString(p, "!!not symbols!!"); }},
                      TamperCase{"PrimaryWrongType", [](auto& s, auto& p, auto&) { s.setInt(p, 90000); }},
                      TamperCase{"BothNotANumber",
                                 [](auto& s, auto& p, auto& c) {
                                     // Both copies hold the same text, so comparing them succeeds
                                     // and only turning "lots" into a number fails; the default
                                     // must come from that later step.
                                     s.setString(p, StringEncryptor::EncryptStr("lots"));
                                     s.setString(c, StringEncryptor::EncryptStrControl("lots"));
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoubledStore, NonAsciiTextIsRefusedAndTheOldValueStays) {
    SaveHelper::SaveString("name", "Ayse");
    dravio::testing::LogCapture log;
    // The literal is split after \x9f because a hex escape takes in all the hex digits that
    // follow, and the e of the name is one. The bytes c5 9f are a single letter in UTF-8, both
    // outside ASCII.
    SaveHelper::SaveString("name",
                           "Ay\xc5\x9f"
                           "e");
    EXPECT_EQ(SaveHelper::LoadString("name", "?"), "Ayse");
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(DoubledStore, FreshInstallDefaults) {
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 500);
    EXPECT_FALSE(SecureSaveGameManager::getHasCar2());
    EXPECT_FALSE(SecureSaveGameManager::getHasCar3());
    EXPECT_FALSE(SecureSaveGameManager::getHasCar4());
    EXPECT_FALSE(SecureSaveGameManager::getHasCar5());
    EXPECT_EQ(SecureSaveGameManager::getTotalMoneyNew(), 0);
    EXPECT_TRUE(SecureSaveGameManager::getWillAuthGoogle());
    EXPECT_FALSE(SecureSaveGameManager::getAgreement());
    EXPECT_EQ(SecureSaveGameManager::getFirstPlayedDate(), savetext::fallbackDate());
}

// The saves counter separates putting a value in the store from asking for a write: the first six
// saves, with a false flag or none at all, leave it at 0, one flagged save makes it 1 and two more
// make it 3.
TEST_F(DoubledStore, EveryValueUnderItsOwnKeyAndOnlyFlaggedSavesWriteToDisk) {
    SecureSaveGameManager::saveTotalCoins(10, false);
    SecureSaveGameManager::saveHasCar2(true, false);
    SecureSaveGameManager::saveHasCar3(true, false);
    SecureSaveGameManager::saveWillAuthGoogle(false);
    SecureSaveGameManager::saveAgreement(true);
    SecureSaveGameManager::saveRatedApp(true);
    EXPECT_EQ(store->saves, 0);
    SecureSaveGameManager::saveHasCar4(true, true);
    EXPECT_EQ(store->saves, 1);
    SecureSaveGameManager::saveHasCar5(true, true);
    SecureSaveGameManager::saveTotalMoneyNew(77, true);
    EXPECT_EQ(store->saves, 3);

    relaunch();
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 10);
    EXPECT_TRUE(SecureSaveGameManager::getHasCar2());
    EXPECT_TRUE(SecureSaveGameManager::getHasCar3());
    EXPECT_TRUE(SecureSaveGameManager::getHasCar4());
    EXPECT_TRUE(SecureSaveGameManager::getHasCar5());
    EXPECT_EQ(SecureSaveGameManager::getTotalMoneyNew(), 77);
    EXPECT_FALSE(SecureSaveGameManager::getWillAuthGoogle());
    EXPECT_TRUE(SecureSaveGameManager::getAgreement());
    EXPECT_TRUE(SaveHelper::LoadBool("g56hh3djsvb1", false));
    // Seven distinct values, two copies each.
    EXPECT_EQ(store->values().size(), 18u);
}

TEST_F(DoubledStore, FirstPlayedDateIsPlainInThePersistentUnit) {
    const SaveDate before = savetext::now();
    SecureSaveGameManager::saveFirstPlayedDate();
    const SaveDate stored = SecureSaveGameManager::getFirstPlayedDate();
    // The saved time must lie between two clock readings, which also needs the stored text to keep
    // the precision that now() gives.
    EXPECT_GE(stored, before);
    EXPECT_LE(stored, savetext::now());
    EXPECT_EQ(savetext::toDate(store->getString("_tessik_persistent_azabb4344761")), stored);
    relaunch();
    EXPECT_EQ(SecureSaveGameManager::getFirstPlayedDate(), stored);
}

TEST(GlobalsFields, ReachableByScripts) {
    const auto* lister = StaticFieldRegistry::instance().find("Globals");
    ASSERT_NE(lister, nullptr);
    FieldNameLister names;
    (*lister)(names);
    EXPECT_EQ(names.names, (std::vector<std::string>{"totalCoins", "hasCar2", "hasCar3", "hasCar4", "hasCar5",
                                                     "selectedCar", "trafficWarmedUp"}));
    FieldContext ctx;
    // The callback runs only for the field of this name. Were it not found, the check inside would
    // not run at all, and the comparison of the value below would fail instead.
    FieldFinder set("totalCoins", [&](FieldAccess& f) { EXPECT_TRUE(f.set(Json(4321), ctx)); });
    (*lister)(set);
    EXPECT_EQ(Globals::totalCoins, 4321);
    // The field is static and outlives the test, so it is put back for those that follow.
    Globals::totalCoins = 0;
}

// ---- the keys as settings ----

class SettingsFile : public FreshInstall {
protected:
    dravio::testing::TempDir dir;
    std::filesystem::path file() const { return dir.path() / "settings.json"; }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next read. Each call replaces the whole file.
    void write(const std::string& text) { std::ofstream(file()) << text; }
};

TEST_F(SettingsFile, MissingFileOrSectionGivesTheBuiltInValuesQuietly) {
    dravio::testing::LogCapture log;
    const auto builtIn = ProtectedStoreSettings::builtIn();
    auto s = ProtectedStoreSettings::fromFile(file());
    EXPECT_EQ(s.keyA, builtIn.keyA);
    write(R"({"audio": {"master": 1}})");
    s = ProtectedStoreSettings::fromFile(file());
    EXPECT_EQ(s.keyB, builtIn.keyB);
    EXPECT_EQ(s.alphabet, builtIn.alphabet);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SettingsFile, ValuesFromTheFileAreUsedByTheScrambling) {
    // Still 65 different symbols, so the alphabet passes its check, but each one except the middle
    // one changes its place.
    std::string alphabet = ProtectedStoreSettings::builtIn().alphabet;
    std::reverse(alphabet.begin(), alphabet.end());
    // The alphabet is pasted in without escaping, so it must hold no quote or backslash.
    write(R"({"protectedStore": {"keyA": "qwertyuio", "keyB": "asdfghjkl", "alphabet": ")" + alphabet + R"("}})");
    ProtectedStoreSettings::loadAtStartUp(dir.path());
    EXPECT_EQ(ProtectedStoreSettings::current().keyA, "qwertyuio");
    EXPECT_EQ(ProtectedStoreSettings::current().alphabet, alphabet);
    EXPECT_NE(StringEncryptor::EncryptStr("50"), "7mgA");
    SecureSaveGameManager::saveTotalCoins(31, false);
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 31);
    ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 500) << "other keys cannot read these copies";
}

// Keys that read none of the protected values already stored are a misconfiguration the player
// would only see as lost cash: the log says so.
TEST_F(SettingsFile, KeysThatReadNoneOfTheStoredValuesAreReported) {
    // Two values, so the single warning expected below shows that it is given once per start-up,
    // not once per value.
    SecureSaveGameManager::saveTotalCoins(2500, false);
    SecureSaveGameManager::saveHasCar3(true, false);
    auto warnings = [](const dravio::testing::LogCapture& log) {
        size_t n = 0;
        for (auto& l : log.lines()) n += l.rfind("warning ", 0) == 0 && l.find("read none") != std::string::npos;
        return n;
    };
    {
        dravio::testing::LogCapture log;
        ProtectedStoreSettings::loadAtStartUp(dir.path());  // no file: the built-in keys that wrote them
        EXPECT_EQ(warnings(log), 0u);
    }
    write(R"({"protectedStore": {"keyA": "qwertyuio", "keyB": "asdfghjkl"}})");
    dravio::testing::LogCapture log;
    ProtectedStoreSettings::loadAtStartUp(dir.path());
    EXPECT_EQ(SecureSaveGameManager::getTotalCoins(), 500);
    EXPECT_EQ(warnings(log), 1u);
    // A fresh install has nothing to read: no warning whatever the keys.
    store->deleteAll();
    dravio::testing::LogCapture fresh;
    ProtectedStoreSettings::loadAtStartUp(dir.path());
    EXPECT_EQ(warnings(fresh), 0u);
}

struct BadSetting {
    const char* name;
    std::string json;
    // True where the built-in value must be in force, false where the file's own value is good and
    // must be kept.
    bool keyAIsBuiltIn, keyBIsBuiltIn, alphabetIsBuiltIn;
};
void PrintTo(const BadSetting& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class BadSettings : public SettingsFile, public ::testing::WithParamInterface<BadSetting> {};

// One bad setting does not throw out a good one beside it: KeyTooShort keeps keyA from the file
// and falls back only for keyB. Exactly one error is logged, and it names the file.
TEST_P(BadSettings, FallBackToTheBuiltInValueWithAnError) {
    write(GetParam().json);
    dravio::testing::LogCapture log;
    const auto s = ProtectedStoreSettings::fromFile(file());
    const auto builtIn = ProtectedStoreSettings::builtIn();
    EXPECT_EQ(s.keyA == builtIn.keyA, GetParam().keyAIsBuiltIn);
    EXPECT_EQ(s.keyB == builtIn.keyB, GetParam().keyBIsBuiltIn);
    EXPECT_EQ(s.alphabet == builtIn.alphabet, GetParam().alphabetIsBuiltIn);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(file().string()), std::string::npos);
}

// One symbol short of a full alphabet. Adding its first symbol again, or a tab, brings the length
// back to 65, so only the repeat or the control character is left to be refused.
const std::string kAlpha64 = ProtectedStoreSettings::builtIn().alphabet.substr(0, 64);

// A setting left out of the file stays built-in without an error of its own, as the keys do in
// Alphabet64. KeysEqual drops both keys, although each alone would be valid; KeyUpperCase drops
// only the bad one.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    ::testing::Values(
        BadSetting{"Malformed", R"({"protectedStore": {"keyA": )", true, true, true},
        BadSetting{"SectionNotAnObject", R"({"protectedStore": "vormelika"})", true, true, true},
        BadSetting{"KeyUpperCase", R"({"protectedStore": {"keyA": "Qwertyuio", "keyB": "asdfghjkl"}})", true, false,
                   true},
        BadSetting{"KeyTooShort", R"({"protectedStore": {"keyA": "qwertyuio", "keyB": "asdfghjk"}})", false, true,
                   true},
        BadSetting{"KeyNotText", R"({"protectedStore": {"keyA": 123456789}})", true, true, true},
        BadSetting{"KeysEqual", R"({"protectedStore": {"keyA": "qwertyuio", "keyB": "qwertyuio"}})", true, true, true},
        BadSetting{"Alphabet64", R"({"protectedStore": {"alphabet": ")" + kAlpha64 + R"("}})", true, true, true},
        BadSetting{"AlphabetRepeats",
                   R"({"protectedStore": {"alphabet": ")" + kAlpha64 + kAlpha64.substr(0, 1) + R"("}})", true, true,
                   true},
        BadSetting{"AlphabetControlChar",
                   R"({"protectedStore": {"keyA": "qwertyuio", "alphabet": ")" + kAlpha64 + R"(\t"}})", false, true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dravio
