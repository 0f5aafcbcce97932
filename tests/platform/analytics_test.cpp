// The analytics kept on the machine: JSON Lines in the data folder, capped and rotated.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "../param_names.hpp"
#include "platform/analytics/analytics.hpp"
#include "temp_dir.hpp"

namespace dravio::platform {
namespace {

// Parses the file line by line. A line that is not valid JSON fails the calling test and is left
// out of the result, while reading goes on. A file that cannot be opened gives an empty list, so
// callers check the count.
std::vector<nlohmann::json> readLines(const std::filesystem::path& f) {
    std::vector<nlohmann::json> out;
    std::ifstream in(f);
    std::string l;
    while (std::getline(in, l)) {
        EXPECT_NO_THROW(out.push_back(nlohmann::json::parse(l))) << f << ": " << l;
    }
    return out;
}

TEST(Analytics, WritesOneJsonLineAnEventWithItsParametersAsGiven) {
    dravio::testing::TempDir dir;
    {
        JsonLinesAnalytics a(dir.path());
        // The quotes and the line break must be escaped on writing. A raw line break would split
        // this event over two lines and break the rule of one event a line.
        a.logEvent("display_cross", {{"game", "Park \"Deluxe\"\nline two"}, {"adId", "17"}});
        a.logEvent("Ovalis_init", {});
    }
    const auto lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "display_cross");
    EXPECT_EQ(lines[0]["params"]["game"], "Park \"Deluxe\"\nline two");
    EXPECT_EQ(lines[0]["params"]["adId"], "17");
    // The trailing Z marks the time as UTC in ISO 8601 notation.
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(lines[1]["event"], "Ovalis_init");
    EXPECT_TRUE(lines[1]["params"].empty());
}

struct RotationCase {
    int keepFiles;
    int events;
};
// PrintedName builds the test name from this text, so the row {1, 200} becomes keep_1_events_200.
// Changing the wording renames the tests.
void PrintTo(const RotationCase& c, std::ostream* os) { *os << "keep " << c.keepFiles << " events " << c.events; }

class AnalyticsRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(AnalyticsRotation, NoFilePassesTheCapAndTheNewestEventsAreKeptInOrder) {
    constexpr int64_t kCap = 4096;
    dravio::testing::TempDir dir;
    const auto [keep, events] = GetParam();
    {
        JsonLinesAnalytics a(dir.path(), kCap, keep);
        // The padding alone is 90 bytes an event, so each row overflows what may be kept: 400
        // events are over 36000 bytes, while three old files and the live one hold at most 4 *
        // 4096 = 16384. The oldest events must therefore be dropped.
        for (int i = 0; i < events; ++i) a.logEvent("tick", {{"n", std::to_string(i)}, {"pad", std::string(90, 'x')}});
    }
    // Oldest file first, the live file last.
    std::vector<std::filesystem::path> files;
    // A higher number means an older file: with keep 2 the order is analytics.2, analytics.1 and
    // then the live file, which makes the event numbers rise across the files.
    for (int n = keep; n >= 1; --n) files.push_back(dir.path() / ("analytics." + std::to_string(n) + ".jsonl"));
    files.push_back(dir.path() / "analytics.jsonl");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ("analytics." + std::to_string(keep + 1) + ".jsonl")));
    std::vector<int> kept;
    for (auto& f : files) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        EXPECT_LE(static_cast<int64_t>(std::filesystem::file_size(f)), kCap) << f;
        for (auto& j : readLines(f)) kept.push_back(std::stoi(j["params"]["n"].get<std::string>()));
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), events - 1);
    // The first number kept is left open, since old events may go. From there on each must follow
    // the last by one, also across the border between two files.
    for (size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i], kept[i - 1] + 1) << "a gap or a reordering at " << i;
    // A file is rotated only when the next line would not fit: the old ones are nearly full.
    for (size_t i = 0; i + 1 < files.size(); ++i)
        EXPECT_GT(static_cast<int64_t>(std::filesystem::file_size(files[i])), kCap - 200) << files[i];
}

INSTANTIATE_TEST_SUITE_P(Files, AnalyticsRotation,
                         ::testing::Values(RotationCase{1, 200}, RotationCase{2, 200}, RotationCase{3, 400}),
                         test::PrintedName());

TEST(Analytics, AnEventTornByAKillCostsOnlyItsOwnLine) {
    dravio::testing::TempDir dir;
    // Leaves a file as a killed process might: one complete line, then half an event with no line
    // break after it.
    std::ofstream(dir.path() / "analytics.jsonl") << R"({"event":"whole","params":{}})"
                                                     "\n"
                                                     R"({"event":"to)";
    {
        JsonLinesAnalytics a(dir.path());
        a.logEvent("after", {});
    }
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The new event must begin on a line of its own. Appended straight to the torn half it would
    // be lost as well, and there would be two lines instead of three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "after");
}

TEST(Analytics, EventsFromManyThreadsAreEachAWholeLine) {
    dravio::testing::TempDir dir;
    {
        // The cap of 1048576 bytes leaves over 2600 bytes for each of the 400 events, so no
        // rotation can take lines away from the count.
        JsonLinesAnalytics a(dir.path(), 1 << 20, 1);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&a, t] {
                for (int i = 0; i < 100; ++i) a.logEvent("t" + std::to_string(t), {{"i", std::to_string(i)}});
            });
        for (auto& t : threads) t.join();
    }
    EXPECT_EQ(readLines(dir.path() / "analytics.jsonl").size(), 400u);
}

TEST(Analytics, TheSettingsSwitchItOff) {
    dravio::testing::TempDir dir;
    std::ofstream(dir.path() / "settings.json") << R"({"analytics": {"enabled": false}})";
    installAnalytics(dir.path());
    analytics().logEvent("display_cross", {{"game", "x"}});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics.jsonl"));

    std::ofstream(dir.path() / "settings.json") << R"({"analytics": {"enabled": true}})";
    installAnalytics(dir.path());
    analytics().logEvent("display_cross", {{"game", "x"}});
    // The installed analytics is process-wide, so it is taken out before the file is read and the
    // temporary folder goes away.
    setAnalytics(nullptr);
    // One line in total: the event logged while analytics was off has not been held back and
    // written later.
    EXPECT_EQ(readLines(dir.path() / "analytics.jsonl").size(), 1u);
}

}  // namespace
}  // namespace dravio::platform
