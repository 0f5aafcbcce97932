// Every input that once crashed a reader (the fuzz targets' findings under tests/data/fuzz, the
// audit's hostile files under tests/data/hostile) goes through the same reader again: it must
// come back with the reader's own error, without an abort, a sanitizer report or a hang.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../app/copied_assets.hpp"
#include "../engine/engine_fixture.hpp"
#include "../platform/log_capture.hpp"
#include "engine/core/assets.hpp"
#include "game/save/protected_store_settings.hpp"
#include "platform/store/key_value_store.hpp"
#include "readers.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

struct KeptInput {
    std::string reader;  // script, scene, settings, settings_file, remote_document, promotion_list, protected_value
    fs::path file;
};
void PrintTo(const KeptInput& k, std::ostream* os) { *os << k.file.string(); }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<KeptInput> keptInputs() {
    std::vector<KeptInput> out;
    const fs::path data = DRAVIO_TEST_DATA;
    std::error_code ec;
    for (const char* reader :
         {"script", "scene", "settings", "settings_file", "remote_document", "promotion_list", "protected_value"})
        for (auto& e : fs::directory_iterator(data / "fuzz" / reader, ec))
            if (e.is_regular_file()) out.push_back({reader, e.path()});
    for (auto& e : fs::directory_iterator(data / "hostile", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("scene_", 0) == 0) out.push_back({"scene", e.path()});
        if (name.rfind("script_", 0) == 0) out.push_back({"script", e.path()});
    }
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.file < b.file; });
    return out;
}

std::string testName(const KeptInput& k) {
    std::string n = k.file.parent_path().filename().string() + "_" + k.file.stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

class KeptInputs : public EngineTest, public ::testing::WithParamInterface<KeptInput> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::setRoot(DRAVIO_SOURCE_ASSETS);  // scenes refer to the game's own templates
        previous_ = platform::setStore(std::make_unique<platform::MemoryKeyValueStore>());
        fuzz::setUp(true);
    }
    void TearDown() override {
        platform::setStore(std::move(previous_));
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        Assets::setRoot(testAssets());
        EngineTest::TearDown();
    }
    std::unique_ptr<platform::KeyValueStore> previous_;
};

// The hostile files that are well-formed data: their fault shows only when the game runs them
// (see HostileFiles below).
bool wellFormedOnPurpose(const fs::path& p) {
    const std::string n = p.filename().string();
    return n.find("targetLane9") != std::string::npos || n.find("timescale") != std::string::npos;
}

TEST_P(KeptInputs, GoThroughTheirReaderWithOneShortMessage) {
    const std::string text = readAll(GetParam().file);
    const std::string& r = GetParam().reader;
    dravio::testing::LogCapture log;
    // An abort, an uncaught exception or a sanitizer report ends the test binary here.
    if (r == "script") fuzz::feedScript(text);
    if (r == "scene") fuzz::feedScene(text);
    if (r == "settings") fuzz::feedSettings(text);
    if (r == "settings_file") fuzz::feedSettingsFile(text);
    if (r == "remote_document") fuzz::feedRemoteDocument(text);
    if (r == "promotion_list") fuzz::feedPromotionList(text);
    if (r == "protected_value") fuzz::feedProtectedValue(text);
    for (const std::string& line : log.lines()) EXPECT_LT(line.size(), 400u) << "messages quote excerpts: " << line;
    if ((r == "script" || r == "scene") && !wellFormedOnPurpose(GetParam().file)) {
        const auto errors = log.errors();
        ASSERT_FALSE(errors.empty()) << "the reader must say what is wrong";
        EXPECT_THAT(errors[0], ::testing::HasSubstr(r == "script" ? "fuzz.jsonl" : "fuzz.json"));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KeptInputs, ::testing::ValuesIn(keptInputs()),
                         [](const auto& info) { return testName(info.param); });

// The audit's hostile files run by the real program the way a modder would: scenes put in a copy
// of the game's data in place of the scene they replace, scripts given with --script. The game
// says what is wrong and stops or goes on; it never aborts or trips a sanitizer.
struct HostileRun {
    const char* file;
    const char* replaces;  // the scene the file stands in for; empty for a script
    const char* scene;     // the scene to start in
    bool starts;           // whether the game can still run (exit 0) or stops with a message (exit 1)
};
void PrintTo(const HostileRun& h, std::ostream* os) { *os << h.file; }

class HostileFiles : public ::testing::TestWithParam<HostileRun> {};

TEST_P(HostileFiles, AreReportedAndNeverCrashTheGame) {
    const HostileRun& h = GetParam();
    const CopiedAssets copy;
    const fs::path src = fs::path(DRAVIO_TEST_DATA) / "hostile" / h.file;
    std::ostringstream cmd;
    cmd << DRAVIO_BINARY << " --headless --seed 7 --frame-dt 0.0166667 --autopilot --until 3 --scene " << h.scene
        << " --assets " << copy.assets() << " --data-dir " << (copy.dir() / "data");
    if (*h.replaces)
        fs::copy_file(src, copy.scene(h.replaces), fs::copy_options::overwrite_existing);
    else
        cmd << " --script " << src;
    const fs::path logFile = copy.dir() / "stderr.txt";
    cmd << " > /dev/null 2> " << logFile;
    const int status = std::system(cmd.str().c_str());
    const std::string log = readAll(logFile);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal: " << cmd.str() << "\n" << log.substr(0, 2000);
    EXPECT_EQ(WEXITSTATUS(status), h.starts ? 0 : 1) << log.substr(0, 2000);
    for (const char* bad : {"AddressSanitizer", "runtime error", "LeakSanitizer", "terminate called"})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << " in:\n" << log.substr(0, 4000);
    if (std::string(h.file).find("targetLane9") == std::string::npos) {
        EXPECT_NE(log.find(*h.replaces ? (std::string("assets/scenes/") + h.replaces + ".json") : src.string()),
                  std::string::npos)
            << "the message names the file:\n"
            << log.substr(0, 2000);
    }
    for (std::istringstream in(log); !in.eof();) {
        std::string line;
        std::getline(in, line);
        EXPECT_LT(line.size(), 500u) << "messages quote excerpts: " << line.substr(0, 300);
    }
}

// Not here: script_timescale_1e30_hang.jsonl, whose fault is the time scale itself and is
// replayed through the script reader above.
INSTANTIATE_TEST_SUITE_P(
    Audit, HostileFiles,
    ::testing::Values(HostileRun{"scene_autopilot_targetLane9.json", "lvl_son2_truck", "lvl_son2_truck", true},
                      HostileRun{"scene_children_depth20000.json", "lvl_son2_truck", "lvl_son2_truck", false},
                      HostileRun{"scene_position_array_depth100000.json", "lvl_son2_truck", "lvl_son2_truck", false},
                      HostileRun{"scene_lanes_1e400.json", "lvl_son2_truck", "lvl_son2_truck", false},
                      HostileRun{"scene_menu_name_is_array.json", "menu", "menu", false},
                      HostileRun{"script_at_1e400.jsonl", "", "lvl_son2_truck", true},
                      HostileRun{"script_key_depth100000.jsonl", "", "lvl_son2_truck", true}),
    [](const auto& info) {
        std::string n = fs::path(info.param.file).stem().string();
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

}  // namespace
}  // namespace dravio::test
