// The localization table: lookup by key in the current language, switching languages, the
// fallbacks for missing keys, texts and languages, broken table files, labels that follow the
// language, and the game's own table file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>

#include "engine/automation/paths.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {
namespace {

// Runs the static Localization state through a small in-memory table, then checks the game's own
// localization.json and loads it too. Texts are positional: the nth entry of a key's row belongs
// to the nth language, so German has an empty label_reward and label_pause has English alone. The
// fixture reloads this table for each test and attaches a sink to the default logger, so tests
// count warnings as well as compare texts. Table, language and logger outlive a test, which is why
// they are put back afterwards.
const char* kTable = R"({
  "languages": ["English", "Turkish", "German"],
  "keys": {
    "label_go": ["GO!", "BAŞLA!", "LOS!"],
    "label_reward": ["YOU WON %1", "%1 KAZANDIN", ""],
    "label_pause": ["PAUSE"]
  }
})";

class LocalizationTest : public UiTest {
protected:
    // The sink is attached last, so messages logged while the table loads are not among those a
    // test counts.
    void SetUp() override {
        UiTest::SetUp();
        Localization::reset();
        ASSERT_TRUE(Localization::loadJson(Json::parse(kTable), "table"));
        // Keeps the latest 64 messages; older ones drop out and are no longer counted.
        sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        spdlog::default_logger()->sinks().push_back(sink);
    }
    // gtest also runs this when an ASSERT in SetUp fails. The sink may then still be null, and the
    // erase simply finds nothing to remove.
    void TearDown() override {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        Localization::reset();
        UiTest::TearDown();
    }
    // Counts captured lines of whatever level that contain the text; a line holding it twice
    // counts once.
    int warningsMentioning(const std::string& what) {
        int n = 0;
        for (const auto& line : sink->last_formatted())
            if (line.find(what) != std::string::npos) ++n;
        return n;
    }
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink;
};

TEST_F(LocalizationTest, TextsFollowTheCurrentLanguage) {
    EXPECT_EQ(Localization::language(), "English");
    EXPECT_EQ(Localization::get("label_go"), "GO!");
    Localization::setLanguage("Turkish");
    EXPECT_EQ(Localization::language(), "Turkish");
    EXPECT_EQ(Localization::get("label_go"), "BAŞLA!");
    EXPECT_EQ(Localization::get("label_reward"), "%1 KAZANDIN");
}

TEST_F(LocalizationTest, MissingTextsFallBackAndMissingKeysReadAsTheKeyWithOneWarning) {
    Localization::setLanguage("German");
    EXPECT_EQ(Localization::get("label_reward"), "YOU WON %1");  // empty in German
    EXPECT_EQ(Localization::get("label_pause"), "PAUSE");        // row shorter than the languages
    EXPECT_EQ(Localization::get("label_nothing"), "label_nothing");
    // The repeated lookup matters: the count of 1 below shows that the second miss is not logged
    // again.
    EXPECT_EQ(Localization::get("label_nothing"), "label_nothing");
    EXPECT_EQ(warningsMentioning("label_nothing"), 1);
    EXPECT_FALSE(Localization::has("label_nothing"));
}

TEST_F(LocalizationTest, AnUnknownLanguageFallsBackToTheFirst) {
    Localization::setLanguage("Klingon");
    // The unknown name is not kept: language() reports the one actually in use.
    EXPECT_EQ(Localization::language(), "English");
    EXPECT_EQ(Localization::get("label_go"), "GO!");
    EXPECT_EQ(warningsMentioning("Klingon"), 1);
}

TEST_F(LocalizationTest, ABrokenTableIsRefusedAndTheOldOneKept) {
    // In turn: a root that is no object, an empty language list, a language that is no string, and
    // a table without keys.
    for (const char* bad : {R"([1, 2])", R"({"languages": [], "keys": {}})",
                            R"({"languages": ["English", 3], "keys": {}})", R"({"languages": ["English"]})"})
        EXPECT_FALSE(Localization::loadJson(Json::parse(bad), "bad")) << bad;
    EXPECT_EQ(Localization::get("label_go"), "GO!");

    // A bad row is skipped, the rest of the table loads.
    ASSERT_TRUE(Localization::loadJson(
        Json::parse(R"({"languages": ["English"], "keys": {"label_a": ["A"], "label_b": [1], "label_c": "C"}})"), "t"));
    EXPECT_EQ(Localization::get("label_a"), "A");
    // The row of label_b holds a number, and label_c is a bare string where an array is needed.
    EXPECT_FALSE(Localization::has("label_b"));
    EXPECT_FALSE(Localization::has("label_c"));
}

TEST_F(LocalizationTest, LabelsWithAKeyFollowTheLanguage) {
    GameObject* go = w().create("Countdown", root);
    auto* label = go->addComponent<Label>();
    label->setKey("label_go");
    ui->afterRoutines();
    EXPECT_EQ(ui->drawList().cmds.at(0).text, "GO!");
    Localization::setLanguage("Turkish");
    ui->afterRoutines();
    EXPECT_EQ(ui->drawList().cmds.at(0).text, "BAŞLA!");
    label->setText("3");  // code may still write the text
    ui->afterRoutines();
    EXPECT_EQ(ui->drawList().cmds.at(0).text, "3");
    // The key stays bound after setText, so the next language change replaces the written "3".
    Localization::setLanguage("German");
    // Read without another afterRoutines: the text is already current before the draw list is
    // rebuilt.
    EXPECT_EQ(label->text(), "LOS!");
}

TEST_F(LocalizationTest, TheLanguageIsReachableFromScripts) {
    std::string err;
    ASSERT_TRUE(automation::writePath("Localization.language", "Turkish", err)) << err;
    EXPECT_EQ(Localization::get("label_go"), "BAŞLA!");
}

TEST(GameLocalizationTable, EveryKeyHasATextInEveryLanguage) {
    const auto path = std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    const Json data = Json::parse(in);
    const auto& langs = data.at("languages");
    for (const char* name : {"English", "Arabic", "Dutch", "French", "German", "Hungarian", "Italian", "Polish",
                             "Brazilian_Portuguese", "Russian", "Spanish", "Swedish", "Turkish"})
        EXPECT_NE(std::find(langs.begin(), langs.end(), name), langs.end()) << name;
    for (auto& [key, texts] : data.at("keys").items()) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(key.rfind("label_", 0), 0u) << key;
        ASSERT_EQ(texts.size(), langs.size()) << key;
        for (const auto& t : texts) EXPECT_FALSE(t.get<std::string>().empty()) << key;
    }
    for (const char* key :
         {"label_go", "label_waiting", "label_reward", "label_vungle_no_reward", "label_mail_subject"})
        EXPECT_TRUE(data["keys"].contains(key)) << key;
    // Each translation must keep the %1 placeholder, or the amount would have nowhere to go.
    for (const auto& t : data["keys"]["label_reward"]) EXPECT_NE(t.get<std::string>().find("%1"), std::string::npos);
    // This test has no fixture, so it clears the static table itself, before and after loading.
    Localization::reset();
    EXPECT_TRUE(Localization::loadJson(data, "assets/localization.json"));
    Localization::reset();
}

}  // namespace
}  // namespace dravio::test
