// The game's language table against what the game uses: every "label_..." key that a scene, a
// template or the code names has a text in all thirteen languages with English's placeholders;
// the table loads without a complaint; and a broken table file is reported while the game runs
// on, showing the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../../app/program_run.hpp"
#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/core/fields.hpp"
#include "engine/ui/localization.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = DRAVIO_SOURCE_ASSETS;
const fs::path kSources = fs::path(DRAVIO_SOURCE_ASSETS).parent_path() / "src";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool isLabelKey(const std::string& s) {
    static const std::regex key("label_[a-z0-9_]+");
    return std::regex_match(s, key);
}

void objectNames(const Json& j, std::set<std::string>& out) {
    if (j.is_array()) {
        for (const Json& e : j) objectNames(e, out);
    } else if (j.is_object()) {
        for (auto& [name, value] : j.items())
            if (name == "name" && value.is_string())
                out.insert(value.get<std::string>());
            else
                objectNames(value, out);
    }
}

// Keys used by a data file: any text value that is a whole key. Object names are left out, and
// so are references to them: an object may be called after the text it shows, and a field that
// reaches it names it, without looking anything up.
void keysInJson(const Json& j, const std::string& where, const std::set<std::string>& objects,
                std::map<std::string, std::string>& out) {
    if (j.is_string()) {
        if (isLabelKey(j.get<std::string>()) && !objects.count(j.get<std::string>()))
            out.emplace(j.get<std::string>(), where);
    } else if (j.is_array()) {
        for (const Json& e : j) keysInJson(e, where, objects, out);
    } else if (j.is_object()) {
        for (auto& [name, value] : j.items())
            if (name != "name") keysInJson(value, where, objects, out);
    }
}

// Every key the game names: in the data files under assets/ (the table itself aside) and as a
// whole string literal in the code.
std::map<std::string, std::string> usedKeys() {
    std::map<std::string, std::string> used;
    for (const auto& e : fs::recursive_directory_iterator(kAssets)) {
        if (!e.is_regular_file() || e.path().extension() != ".json" || e.path().filename() == "localization.json")
            continue;
        const Json j = Json::parse(readFile(e.path()), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << e.path();
        std::set<std::string> objects;
        objectNames(j, objects);
        keysInJson(j, fs::relative(e.path(), kAssets).string(), objects, used);
    }
    // A field declared under a name of that form (`v("label_score", ...)`) is not a key.
    static const std::regex literal("(\\b(?:v|property)\\(\\s*)?\"(label_[a-z0-9_]+)\"");
    for (const auto& e : fs::recursive_directory_iterator(kSources)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        const std::string text = readFile(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
            if ((*m)[1].matched) continue;
            // A key built at run time ("label_car" + number) is a prefix: some key must begin with it.
            const size_t after = text.find_first_not_of(' ', static_cast<size_t>(m->position() + m->length()));
            const bool prefix = after != std::string::npos && text[after] == '+';
            used.emplace((*m)[2].str() + (prefix ? "*" : ""), fs::relative(e.path(), kSources).string());
        }
    }
    return used;
}

// The placeholders of a text, "%1", "%2" ..., each once.
std::set<std::string> placeholders(const std::string& text) {
    static const std::regex ph("%[0-9]+");
    std::set<std::string> out;
    for (std::sregex_iterator m(text.begin(), text.end(), ph), end; m != end; ++m) out.insert(m->str());
    return out;
}

Json gameTable() { return Json::parse(readFile(kAssets / "localization.json")); }

const std::vector<std::string> kLanguages = {
    "English", "Arabic",  "Dutch",   "French", "German", "Hungarian", "Italian", "Polish", "Brazilian_Portuguese",
    "Russian", "Spanish", "Swedish", "Turkish"};

TEST(LocalizationTable, EveryKeyTheGameUsesHasATextInEveryLanguage) {
    const Json table = gameTable();
    ASSERT_EQ(table.at("languages").get<std::vector<std::string>>(), kLanguages);
    const Json& keys = table.at("keys");
    const auto used = usedKeys();
    ASSERT_TRUE(used.count("label_go")) << "the scan finds the code's own keys";
    for (const auto& [name, where] : used) {
        std::string key = name;
        if (key.back() == '*') {  // the first key with that prefix stands for them all
            key.pop_back();
            auto it = keys.begin();
            while (it != keys.end() && it.key().rfind(key, 0) != 0) ++it;
            ASSERT_TRUE(it != keys.end()) << "no key begins with " << key << " (used in " << where << ")";
            continue;
        }
        ASSERT_TRUE(keys.contains(key)) << key << " (used in " << where << ") is not in the table";
        const Json& texts = keys[key];
        ASSERT_EQ(texts.size(), kLanguages.size()) << key;
        for (size_t i = 0; i < kLanguages.size(); ++i)
            EXPECT_TRUE(texts[i].is_string() && !texts[i].get<std::string>().empty())
                << key << " has no " << kLanguages[i] << " text";
    }
}

TEST(LocalizationTable, EveryTextHasEnglishsPlaceholders) {
    const Json table = gameTable();
    for (auto& [key, texts] : table.at("keys").items()) {
        ASSERT_TRUE(texts.is_array() && !texts.empty()) << key;
        const auto english = placeholders(texts[0].get<std::string>());
        for (size_t i = 1; i < texts.size(); ++i)
            EXPECT_EQ(placeholders(texts[i].get<std::string>()), english) << key << " in " << kLanguages.at(i);
    }
}

TEST(LocalizationTable, LoadsWithoutAComplaint) {
    dravio::testing::LogCapture log;
    Localization::reset();
    EXPECT_TRUE(Localization::loadJson(gameTable(), "assets/localization.json"));
    for (const std::string& l : log.lines()) ADD_FAILURE() << l;
    for (const std::string& lang : kLanguages) {
        Localization::setLanguage(lang);
        EXPECT_EQ(Localization::language(), lang);
    }
    Localization::reset();
}

// The game's data with the table cut off half way, as a broken download or disk would leave it.
TEST(LocalizationTable, ABrokenTableIsReportedAndTheGameRunsOn) {
    dravio::testing::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(kAssets, assets, fs::copy_options::recursive);
    const std::string table = readFile(kAssets / "localization.json");
    std::ofstream(assets / "localization.json", std::ios::trunc) << table.substr(0, table.size() / 2);

    const auto lines = runProgram(dir.path(),
                                  R"({"at": 1.0, "inspect": ["Localization.language"]})"
                                  "\n",
                                  "--seed 1 --frame-dt 0.0166667 --scene lvl_son2_truck --device-language tr_TR "
                                  "--until 1.5 --assets " +
                                      assets.string());
    ASSERT_EQ(lines.size(), 1u) << "the run went on to its end";
    EXPECT_EQ(lines[0]["values"]["Localization.language"], "Turkish");
    const std::string log = readFile(dir.path() / "log.txt");
    EXPECT_NE(log.find("localization.json"), std::string::npos) << log;
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
}

}  // namespace
}  // namespace dravio::test
