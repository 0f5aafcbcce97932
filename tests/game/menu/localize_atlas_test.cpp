// LocalizeAtlas: the language picked once at first start from the device (every row of the
// game's language table, and a language without texts), the stored choice winning afterwards,
// and the getters that fill in texts at run time.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "../../engine/engine_fixture.hpp"
#include "../../param_names.hpp"
#include "../save/save_fixture.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/localization.hpp"
#include "game/menu/localize_atlas.hpp"
#include "game/save/save_game_manager.hpp"
#include "platform/os/device_language.hpp"

namespace dravio::test {
namespace {

// Runs the component against a fresh save and the game's own language table, with the device's
// language dictated by the test. SetUp loads the table into the static Localization and forces a
// locale; a test may force another, then createInScene boots an engine for one frame, and the
// outcome is read back from Localization and SaveGameManager, not from the component. A relaunch()
// between two starts separates what was stored from what was merely in memory. The forced locale,
// the locale source and the loaded table outlive a test, so TearDown has to reset them.
class LocalizeAtlasTest : public dravio::testing::FreshInstall {
protected:
    void SetUp() override {
        FreshInstall::SetUp();
        std::ifstream in(std::filesystem::path(DRAVIO_SOURCE_ASSETS) / "localization.json");
        // A fatal failure here ends SetUp early and gtest skips the test body, so no test runs on
        // an empty table; TearDown still follows.
        ASSERT_TRUE(Localization::loadJson(Json::parse(in), "localization.json"));
        // Nothing of the machine the tests run on leaks in.
        platform::setPreferredLocales([] { return std::vector<std::string>{}; });
        platform::forceDeviceLocale("en_US");
    }
    // Undone in reverse: SetUp started with the base fixture, so the base is torn down last, after
    // the state laid over it.
    void TearDown() override {
        platform::forceDeviceLocale("");
        platform::setPreferredLocales(nullptr);
        Localization::reset();
        FreshInstall::TearDown();
    }
    // A scene object with the component, created as a scene creates it.
    void createInScene() {
        EngineOptions o;
        o.frameDt = 1.0 / 60.0;
        o.assets = testAssets();
        auto engine = bootEngine(std::move(o));
        // One frame is enough for the component to make its choice; the callers check the language
        // straight after this returns.
        engine->world().create("LocalizeAtlas")->addComponent<LocalizeAtlas>();
        engine->frame();
    }
};

struct DeviceCase {
    const char* locale;
    const char* language;
};
// gtest finds this by argument-dependent lookup, so it must stay in DeviceCase's namespace;
// without it a failing case would print as raw bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.locale; }
class FirstStart : public LocalizeAtlasTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(FirstStart, PicksTheDeviceLanguageAndStoresIt) {
    platform::forceDeviceLocale(GetParam().locale);
    createInScene();
    EXPECT_EQ(Localization::language(), GetParam().language);
    EXPECT_EQ(SaveGameManager::getLanguage(), GetParam().language);
    // The check before this could be met by a value held in memory; the one after it needs the
    // choice to have been saved.
    relaunch();
    EXPECT_EQ(SaveGameManager::getLanguage(), GetParam().language) << "written through to the platform store";
}

// The rows also cover what a plain language match leaves open: pt_PT shares the Brazilian texts,
// es_MX shows that the region need not be Spain, and uk_UA goes to English, not to Russian.
INSTANTIATE_TEST_SUITE_P(Devices, FirstStart,
                         ::testing::Values(DeviceCase{"ar_EG", "Arabic"}, DeviceCase{"nl_NL", "Dutch"},
                                           DeviceCase{"fr_FR", "French"}, DeviceCase{"de_DE", "German"},
                                           DeviceCase{"hu_HU", "Hungarian"}, DeviceCase{"it_IT", "Italian"},
                                           DeviceCase{"pl_PL", "Polish"}, DeviceCase{"pt_BR", "Brazilian_Portuguese"},
                                           DeviceCase{"pt_PT", "Brazilian_Portuguese"}, DeviceCase{"ru_RU", "Russian"},
                                           DeviceCase{"es_MX", "Spanish"}, DeviceCase{"sv_SE", "Swedish"},
                                           DeviceCase{"tr_TR", "Turkish"}, DeviceCase{"ja_JP", "English"},
                                           DeviceCase{"en_GB", "English"}, DeviceCase{"uk_UA", "English"}),
                         PrintedName());

TEST_F(LocalizeAtlasTest, TheStoredChoiceWinsOverALaterDeviceLanguage) {
    platform::forceDeviceLocale("pt_BR");
    createInScene();
    ASSERT_EQ(SaveGameManager::getLanguage(), "Brazilian_Portuguese");

    relaunch();
    // Moves the current language away from the stored one, so the component has to bring it back.
    // Stored, current and device language now all differ, and a choice from the wrong source
    // shows.
    Localization::setLanguage("English");
    platform::forceDeviceLocale("de_DE");
    createInScene();
    EXPECT_EQ(Localization::language(), "Brazilian_Portuguese");
    EXPECT_EQ(SaveGameManager::getLanguage(), "Brazilian_Portuguese");
}

TEST_F(LocalizeAtlasTest, AStoredLanguageWithoutTextsIsPassedOnAndKept) {
    SaveGameManager::saveLanguage("Klingon");
    // Had the device been asked, the answer would be Turkish, which the table does have.
    platform::forceDeviceLocale("tr_TR");
    EXPECT_EQ(LocalizeAtlas::chooseLanguage(), "English") << "the toolkit falls back to its first language";
    EXPECT_EQ(SaveGameManager::getLanguage(), "Klingon") << "the device is not asked and nothing is rewritten";
}

TEST_F(LocalizeAtlasTest, GettersFillInTheCurrentLanguagesTexts) {
    ASSERT_TRUE(Localization::loadJson(Json::parse(R"({
      "languages": ["English", "German", "Turkish"],
      "keys": {
        "label_go": ["GO!", "LOS!", "BAŞLA!"],
        "label_waiting": ["WAIT", "WARTEN", "BEKLE"],
        "label_reward": ["%1 won, %1!", "%1 gewonnen", "%1 KAZANDIN"],
        "label_vungle_no_reward": ["NO REWARD", "KEINE", "YOK"],
        "label_mail_subject": ["Mail", "Betreff aus der Tabelle", "Kullanıcıdan Öneri/Hata Bildirimi:"]
      }})"),
                                       "table"));
    // No language has been set since the load, so the first one applies. Both %1 in the English
    // text are replaced, not just the first.
    EXPECT_EQ(LocalizeAtlas::getRewardLabel(500), "500 won, 500!");
    Localization::setLanguage("German");
    EXPECT_EQ(LocalizeAtlas::getGoLabel(), "LOS!");
    EXPECT_EQ(LocalizeAtlas::getWaitingLabel(), "WARTEN");
    EXPECT_EQ(LocalizeAtlas::getVungleNoRewardLabel(), "KEINE");
    EXPECT_EQ(LocalizeAtlas::getRewardLabel(-2500), "-2500 gewonnen");
    // The table's German subject is deliberately different from this: the getter gives the fixed
    // English line for German and the Turkish one for Turkish.
    EXPECT_EQ(LocalizeAtlas::getMailSubjectLabel(), "Suggestion/Bug Report from user:");
    Localization::setLanguage("Turkish");
    EXPECT_EQ(LocalizeAtlas::getMailSubjectLabel(), "Kullanıcıdan Öneri/Hata Bildirimi:");
    EXPECT_EQ(LocalizeAtlas::getRewardLabel(1000000), "1000000 KAZANDIN") << "no digit grouping";
}

}  // namespace
}  // namespace dravio::test
