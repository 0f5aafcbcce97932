// The "ads" section of settings.json: every entry read, every wrong one logged and replaced by
// its built-in value, the rest kept.
#include <gmock/gmock.h>

#include <fstream>

#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "game/services/ads_settings.hpp"

namespace dravio::test {
namespace {

// One row: the text of settings.json and what reading it must give. `error` says only whether
// anything is logged as an error, not how many entries are wrong.
struct SettingsCase {
    const char* name;
    const char* file;  // null: no file at all
    const char* backend;
    double reelSeconds;
    bool enableTestAds;
    bool error;
};
// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name instead
// of as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
class AdsSettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdsSettingsFile, ReadsWhatIsValidAndReportsTheRest) {
    const auto& c = GetParam();
    testing::TempDir dir;
    testing::LogCapture logs;
    // With a null `file` nothing is written, so fromFile meets a missing path. That must give the
    // built-in values without an error.
    if (c.file) std::ofstream(dir.path() / "settings.json") << c.file;
    const AdsSettings s = AdsSettings::fromFile(dir.path() / "settings.json");
    EXPECT_EQ(s.service.backend, c.backend);
    EXPECT_DOUBLE_EQ(s.service.reelSeconds, c.reelSeconds);
    EXPECT_EQ(s.enableTestAds, c.enableTestAds);
    EXPECT_EQ(!logs.errors().empty(), c.error);
}

// The reel length is checked at its limits: 1 is accepted, 0.5 and 601 are refused and fall back
// to 15. UnknownBackend also sets a reel of 3 and keeps it, so one refused entry does not discard
// its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Files, AdsSettingsFile,
    ::testing::Values(
        SettingsCase{"NoFile", nullptr, "house", 15, false, false},
        SettingsCase{"NoAdsSection", R"({"protectedStore": {}})", "house", 15, false, false},
        SettingsCase{"All", R"({"ads": {"backend": "none", "reelSeconds": 4, "enableTestAds": true}})", "none", 4, true,
                     false},
        SettingsCase{"Scripted", R"({"ads": {"backend": "scripted"}})", "scripted", 15, false, false},
        SettingsCase{"UnknownBackend", R"({"ads": {"backend": "network", "reelSeconds": 3}})", "house", 3, false, true},
        SettingsCase{"BackendNotText", R"({"ads": {"backend": 1}})", "house", 15, false, true},
        SettingsCase{"ReelTooShort", R"({"ads": {"reelSeconds": 0.5}})", "house", 15, false, true},
        SettingsCase{"ReelTooLong", R"({"ads": {"reelSeconds": 601}})", "house", 15, false, true},
        SettingsCase{"ReelShortest", R"({"ads": {"reelSeconds": 1}})", "house", 1, false, false},
        SettingsCase{"ReelNotNumber", R"({"ads": {"reelSeconds": "15"}})", "house", 15, false, true},
        SettingsCase{"TestSwitchNotBool", R"({"ads": {"enableTestAds": "yes"}})", "house", 15, false, true},
        SettingsCase{"SectionNotObject", R"({"ads": "house"})", "house", 15, false, true},
        SettingsCase{"BrokenJson", R"({"ads": {"backend": )", "house", 15, false, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AdsSettingsIds, TheTestDeviceMustBe32HexDigitsAndIdsNotEmpty) {
    testing::TempDir dir;
    testing::LogCapture logs;
    const AdsSettings builtIn = AdsSettings::builtIn();
    // One good entry beside two bad ones: "unit-7" is taken, while the empty id and the
    // five-character device id each keep the built-in value and log one error, hence the 2 below.
    std::ofstream(dir.path() / "settings.json")
        << R"({"ads": {"rewardedId": "unit-7", "testRewardedId": "", "testDeviceId": "12345"}})";
    AdsSettings s = AdsSettings::fromFile(dir.path() / "settings.json");
    EXPECT_EQ(s.rewardedId, "unit-7");
    EXPECT_EQ(s.testRewardedId, builtIn.testRewardedId);
    EXPECT_EQ(s.testDeviceId, builtIn.testDeviceId);
    EXPECT_EQ(logs.errors().size(), 2u);
    // Opening the stream truncates the first file, and the temporary closes at the end of the
    // statement, so the text is on disk before the next read. The id mixes both letter cases: 10 +
    // 6 + 6 + 10 = 32 digits.
    std::ofstream(dir.path() / "settings.json") << R"({"ads": {"testDeviceId": "0123456789abcdefABCDEF0123456789"}})";
    s = AdsSettings::fromFile(dir.path() / "settings.json");
    EXPECT_EQ(s.testDeviceId, "0123456789abcdefABCDEF0123456789");
}

}  // namespace
}  // namespace dravio::test
