// The language through the program: the first start takes the system's (standing in with
// --device-language), the next starts keep it whatever the system says by then.
#include <gtest/gtest.h>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

std::string languageAfterStart(const std::filesystem::path& dir, const std::string& locale) {
    const auto lines =
        runProgram(dir,
                   R"({"frame": 5, "inspect": ["Localization.language"]})"
                   "\n",
                   "--seed 1 --frame-dt 0.0166667 --scene lvl_son2_truck --until 0.2 --device-language " + locale);
    if (lines.size() != 1) return "(no answer)";
    return lines[0]["values"]["Localization.language"].get<std::string>();
}

TEST(LocalizeAtlasRun, TheFirstStartsLanguageIsKept) {
    dravio::testing::TempDir player, other;
    EXPECT_EQ(languageAfterStart(player.path(), "pt_BR"), "Brazilian_Portuguese");
    EXPECT_EQ(languageAfterStart(player.path(), "de_DE"), "Brazilian_Portuguese") << "the stored choice wins";
    EXPECT_EQ(languageAfterStart(other.path(), "ja_JP"), "English");
}

}  // namespace
}  // namespace dravio::test
