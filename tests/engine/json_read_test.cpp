// Reading outside JSON: every malformed text gives one positioned message, never an exception,
// and nesting or size past the limits is refused before it can cost stack or memory.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/json_read.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// The name becomes the suffix of the test's name, so it must be unique and hold just letters,
// digits and underscores.
struct BadJson {
    const char* name;
    std::string text;
    const char* mustMention;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadJson. Printing the name keeps a text of 200000 brackets out of the log.
void PrintTo(const BadJson& c, std::ostream* os) { *os << c.name; }

class BadJsonText : public ::testing::TestWithParam<BadJson> {};

TEST_P(BadJsonText, GivesOnePositionedMessageAndNoValue) {
    std::string error;
    std::optional<nlohmann::json> j;
    EXPECT_NO_THROW(j = parseJsonLimited(GetParam().text, error));
    EXPECT_FALSE(j.has_value());
    EXPECT_THAT(error, HasSubstr(GetParam().mustMention));
    // The bound matters for long_garbage: its 5000 characters must not be copied whole into the
    // message.
    EXPECT_LT(error.size(), 250u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadJsonText,
    ::testing::Values(BadJson{"syntax", "{\n  \"a\": 1,,\n}", "2:10: syntax error"},
                      BadJson{"number_too_large", "{\"at\": 1e400}", "1:8: number overflow parsing '1e400'"},
                      BadJson{"negative_too_large", "[0,\n-1e999]", "2:1: number overflow"},
                      BadJson{"arrays_100000_deep", std::string(100000, '[') + std::string(100000, ']'),
                              "1:65: nested deeper than 64 levels"},
                      BadJson{"objects_deep",
                              [] {
                                  std::string s;
                                  // The braces are balanced, so the text is valid JSON and depth
                                  // alone can refuse it.
                                  for (int i = 0; i < 100; ++i) s += "{\"k\": ";
                                  return s + "1" + std::string(100, '}');
                              }(),
                              "nested deeper than 64 levels"},
                      BadJson{"brackets_in_strings_do_not_count",
                              "[\"[[[[\"," + std::string(70, '[') + std::string(70, ']') + "]", "1:72: nested deeper"},
                      BadJson{"long_garbage", "{\"a\": " + std::string(5000, 'x') + "}", "1:7: syntax error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonLimits, NestingUpToTheLimitAndSizeUpToTheLimitAreRead) {
    std::string error;
    EXPECT_TRUE(parseJsonLimited(std::string(64, '[') + std::string(64, ']'), error)) << error;
    EXPECT_FALSE(parseJsonLimited(std::string(65, '[') + std::string(65, ']'), error));

    // The first limit is the size in bytes, and it is inclusive: seven digits, six commas and two
    // brackets make exactly 15.
    const JsonLimits small{15, 64};
    EXPECT_TRUE(parseJsonLimited("[1,2,3,4,5,6,7]", error, small)) << error;  // 15 bytes
    EXPECT_FALSE(parseJsonLimited("[1,2,3,4,5,6,77]", error, small));
    EXPECT_THAT(error, HasSubstr("too large (16 bytes, at most 15"));
}

TEST(JsonExcerpt, CutsLongTextsAndBlanksControlCharacters) {
    EXPECT_EQ(excerpt("short"), "short");
    EXPECT_EQ(excerpt(std::string(200, 'a')), std::string(80, 'a') + "...");
    EXPECT_EQ(excerpt("a\nb\tc"), "a b c");
    // The limit counts the kept text alone; the dots come on top, giving 8 characters for a limit
    // of 5.
    EXPECT_EQ(jsonExcerpt(nlohmann::json::array({1, 2, 3}), 5), "[1,2,...");
    // Text that is not UTF-8 is shown, not thrown on.
    EXPECT_NO_THROW(jsonExcerpt(nlohmann::json(std::string("\xff\xfe"))));
}

}  // namespace
}  // namespace dravio::test

namespace dravio::test {
namespace {

TEST(JsonLimits, ArraysKeepTheirFirstItemsAndCountTheRest) {
    std::string error;
    JsonLimits limits;
    // The limit holds for each array by itself, nested ones too: "c" has two items and keeps both.
    limits.maxArrayItems = 2;
    JsonReadReport report;
    // Dropped elements are still checked as JSON, whatever they hold.
    auto j = parseJsonLimited(R"({"a": [1, {"b": [5, 6, 7]}, [8], "x"], "c": [[], []]})", error, limits, &report);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ(j->dump(), R"({"a":[1,{"b":[5,6]}],"c":[[],[]]})");
    // A dropped array counts as one item, whatever it holds.
    EXPECT_EQ(report.droppedItems, 3u);  // 7, [8] and "x"
    EXPECT_FALSE(parseJsonLimited(R"([1, 2, {"x": }])", error, limits));
    // Column 14 is the brace after "x": , inside the third item, which the limit of 2 would drop.
    EXPECT_THAT(error, HasSubstr("1:14: syntax error"));
}

TEST(JsonLimits, ARaisedStopFlagEndsTheReading) {
    std::atomic<bool> stop{true};
    JsonLimits limits;
    // Limits hold a pointer, so the flag must outlive the reading, and clearing it below needs no
    // new limits.
    limits.stop = &stop;
    std::string list = "[";
    for (int i = 0; i < 100000; ++i) list += i ? ",{}" : "{}";
    list += "]";
    std::string error;
    EXPECT_FALSE(parseJsonLimited(list, error, limits));
    EXPECT_EQ(error, "stopped");
    stop = false;
    auto j = parseJsonLimited(list, error, limits);
    ASSERT_TRUE(j) << error;
    // The default limits leave an array of this length uncut.
    EXPECT_EQ(j->size(), 100000u);
}

}  // namespace
}  // namespace dravio::test
