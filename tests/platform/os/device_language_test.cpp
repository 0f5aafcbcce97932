// The system language the game reads at first start: the language part of a locale, the
// window layer's preferred locales before the POSIX variables, those in POSIX precedence, and a
// forced locale over all of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../../param_names.hpp"
#include "platform/os/device_language.hpp"

namespace dravio::test {
namespace {

struct CodeCase {
    const char* locale;
    const char* code;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.locale << '"'; }
class LanguageCode : public ::testing::TestWithParam<CodeCase> {};
TEST_P(LanguageCode, IsTheLowerCaseLanguagePart) {
    EXPECT_EQ(platform::languageCode(GetParam().locale), GetParam().code) << GetParam().locale;
}
INSTANTIATE_TEST_SUITE_P(Locales, LanguageCode,
                         ::testing::Values(CodeCase{"pt_BR.UTF-8", "pt"}, CodeCase{"en-US", "en"}, CodeCase{"de", "de"},
                                           CodeCase{"sr@latin", "sr"}, CodeCase{"TR_tr", "tr"},
                                           CodeCase{"fil_PH", "fil"}, CodeCase{"C", ""}, CodeCase{"C.UTF-8", ""},
                                           CodeCase{"POSIX", ""}, CodeCase{"", ""}, CodeCase{"12_34", ""},
                                           CodeCase{"english", ""}),
                         PrintedName());

// The variables and the window layer's list of one case, put back afterwards.
struct SourceCase {
    std::vector<std::string> preferred;  // what the window layer says
    const char* lcAll;                   // nullptr: unset
    const char* lcMessages;
    const char* lang;
    const char* expected;  // the system language
};

// Named after the language and the first source that names a locale.
void PrintTo(const SourceCase& c, std::ostream* os) {
    const char* from = "nothing";
    for (const char* v : {c.lang, c.lcMessages, c.lcAll}) {
        if (v && *v) from = v;
    }
    *os << c.expected << " from " << (c.preferred.empty() ? from : c.preferred[0].c_str());
}

class LocaleEnv : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : kVars)
            saved_.push_back(std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVars); ++i) put(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        platform::setPreferredLocales(nullptr);
        platform::forceDeviceLocale("");
    }
    static void put(const char* var, const char* value) {
        if (value)
            setenv(var, value, 1);
        else
            unsetenv(var);
    }
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};
class DeviceLanguage : public LocaleEnv, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(DeviceLanguage, ComesFromTheFirstSourceThatNamesOne) {
    const SourceCase& c = GetParam();
    put("LC_ALL", c.lcAll);
    put("LC_MESSAGES", c.lcMessages);
    put("LANG", c.lang);
    platform::setPreferredLocales([list = c.preferred] { return list; });
    EXPECT_EQ(platform::systemLanguage(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DeviceLanguage,
    ::testing::Values(
        SourceCase{{"tr_TR", "en_US"}, "de_DE.UTF-8", "fr_FR", "ru_RU", "Turkish"},  // the window layer first
        SourceCase{{"C", "pt_BR"}, nullptr, nullptr, "de_DE", "Portuguese"},         // its first real locale
        SourceCase{{}, "de_DE.UTF-8", "fr_FR", "ru_RU", "German"},                   // then LC_ALL
        SourceCase{{}, nullptr, "fr_FR.UTF-8", "ru_RU", "French"},                   // then LC_MESSAGES
        SourceCase{{}, "", "", "ru_RU.UTF-8", "Russian"},                            // empty ones do not count
        SourceCase{{}, nullptr, nullptr, "ja_JP.UTF-8", "Japanese"},                 // then LANG
        SourceCase{{}, "C", nullptr, "ru_RU", "Unknown"},                            // LC_ALL=C overrides LANG
        SourceCase{{}, nullptr, nullptr, nullptr, "Unknown"},                        // nothing says
        SourceCase{{}, nullptr, nullptr, "xx_YY", "Unknown"}),                       // a code without a name
    PrintedName());

TEST_F(LocaleEnv, AForcedLocaleStandsInForTheSystem) {
    platform::setPreferredLocales([] { return std::vector<std::string>{"tr_TR"}; });
    put("LC_ALL", "de_DE");
    platform::forceDeviceLocale("ar_EG");
    EXPECT_EQ(platform::deviceLocale(), "ar_EG");
    EXPECT_EQ(platform::systemLanguage(), "Arabic");
    platform::forceDeviceLocale("");
    EXPECT_EQ(platform::systemLanguage(), "Turkish");
}

}  // namespace
}  // namespace dravio::test
