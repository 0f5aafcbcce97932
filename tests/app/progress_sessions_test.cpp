// Two sessions of the real program over one saved progress, where the second could not write it
// (another copy held it) or could not even read it at first: once it can write, it brings in what
// it earned and never undoes what was stored meanwhile. The stored worth (cash and the prices of
// the cars owned) is what the saved progress was worth plus everything the sessions earned.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "game/menu/m_manager.hpp"
#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/save/secure_save_game_manager.hpp"
#include "game/session/game_reset.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::test {
namespace {

struct Progress {
    int cash = 0;
    bool cars[4] = {};  // cars 2 to 5
    float musicVolume = 0, soundVolume = 0;
    int timesPlayed = 0;

    int worth() const {
        int w = cash;
        for (int i = 0; i < 4; ++i)
            if (cars[i]) w += MManager::CARS()[static_cast<size_t>(i + 1)].price;
        return w;
    }
};

// Opens the saved progress in this process for the length of `f`, as the game would.
template <class F>
void withProgress(const std::filesystem::path& dataDir, F f) {
    resetGame();
    auto previous = platform::setStore(std::make_unique<platform::SqliteKeyValueStore>(dataDir / "progress.db"));
    ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
    fgStorage::Reload();
    f();
    platform::setStore(std::move(previous));
    fgStorage::Reload();
    resetGame();
}

void saveProgress(const std::filesystem::path& dataDir, const Progress& p) {
    withProgress(dataDir, [&] {
        SecureSaveGameManager::saveTotalCoins(p.cash, false);
        SecureSaveGameManager::saveHasCar2(p.cars[0], false);
        SecureSaveGameManager::saveHasCar3(p.cars[1], false);
        SecureSaveGameManager::saveHasCar4(p.cars[2], false);
        SecureSaveGameManager::saveHasCar5(p.cars[3], false);
        SecureSaveGameManager::saveAgreement(true);
        SaveGameManager::savePlayedOnce(true);
        SaveGameManager::saveMusicVolume(p.musicVolume);
        SaveGameManager::saveSoundVolume(p.soundVolume);
        for (int i = 0; i < p.timesPlayed; ++i) SaveGameManager::incrementTimesPlayed();
        ASSERT_TRUE(platform::store().save());
    });
}

Progress readProgress(const std::filesystem::path& dataDir) {
    Progress p;
    withProgress(dataDir, [&] {
        p.cash = SecureSaveGameManager::getTotalCoins();
        p.cars[0] = SecureSaveGameManager::getHasCar2();
        p.cars[1] = SecureSaveGameManager::getHasCar3();
        p.cars[2] = SecureSaveGameManager::getHasCar4();
        p.cars[3] = SecureSaveGameManager::getHasCar5();
        p.musicVolume = SaveGameManager::getMusicVolume();
        p.soundVolume = SaveGameManager::getSoundVolume();
        p.timesPlayed = SaveGameManager::getTimesPlayed();
    });
    return p;
}

// The program with a script, read line by line while it runs. It runs in a small offscreen
// window, where its clock is the wall clock (headless, a run goes as fast as it can), so that
// two sessions overlap as the script's times say.
class Session {
public:
    // `prefix` goes before the program (to run it as another user).
    Session(const std::filesystem::path& dir, const std::string& name, const std::string& script, double until,
            const std::string& prefix = "") {
        const auto scriptPath = dir / (name + ".jsonl");
        std::ofstream(scriptPath) << script;
        chmod(scriptPath.c_str(), 0644);
        std::ostringstream cmd;
        cmd << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null " << prefix << DRAVIO_BINARY
            << " --width 320 --height 180 --seed 1 --ads none --games scripted --scene menu --until " << until
            << " --data-dir " << (dir / "data").string() << " --script " << scriptPath.string() << " 2>>"
            << (dir / (name + ".log")).string();
        command_ = cmd.str();
        pipe_ = popen(command_.c_str(), "r");
        if (!pipe_) ADD_FAILURE() << "cannot run " << command_;
    }
    ~Session() {
        if (pipe_) finish();
    }
    // The next inspect line, or null when the program has ended.
    nlohmann::json next() {
        char buf[8192];
        if (!pipe_ || !fgets(buf, sizeof buf, pipe_)) return nullptr;
        return nlohmann::json::parse(buf);
    }
    // Every line still to come; the program must end well.
    std::vector<nlohmann::json> finish() {
        std::vector<nlohmann::json> lines;
        for (auto l = next(); !l.is_null(); l = next()) lines.push_back(l);
        if (pipe_) {
            EXPECT_EQ(pclose(pipe_), 0) << command_;
        }
        pipe_ = nullptr;
        return lines;
    }

private:
    std::string command_;
    FILE* pipe_ = nullptr;
};

constexpr const char* kCashAndCars = R"(["Globals.totalCoins", "Globals.hasCar2", "Globals.hasCar3"])";

std::string line(const std::string& when, const std::string& what) { return "{" + when + ", " + what + "}\n"; }

TEST(ProgressSessions, ACopyThatWaitedForTheOtherAddsItsEarningsToWhatTheOtherStored) {
    const testing::TempDir tmp;
    const Progress start{17500, {false, true, false, false}, 0.3f, 0.4f, 2};
    saveProgress(tmp.path() / "data", start);

    // Copy 1 earns 2,500 and spends all 20,000 on car 2.
    Session one(tmp.path(), "one",
                line(R"("frame": 1)", std::string(R"("inspect": )") + kCashAndCars) +
                    line(R"("at": 1.0)", R"("action": "MManager.rateMePressed")") +
                    line(R"("at": 1.5)", R"("action": "MManager.car2Pressed")") +
                    line(R"("at": 1.7)", std::string(R"("inspect": )") + kCashAndCars),
                3.0);
    const auto oneFirst = one.next();
    ASSERT_FALSE(oneFirst.is_null());
    EXPECT_EQ(oneFirst["values"]["Globals.totalCoins"], 17500);

    // Copy 2 starts while copy 1 holds the progress, earns 2,500 meanwhile and goes on after it.
    Session two(tmp.path(), "two",
                line(R"("frame": 1)", std::string(R"("inspect": )") + kCashAndCars) +
                    line(R"("at": 0.5)", R"("action": "MManager.rateMePressed")") +
                    line(R"("at": 0.7)", std::string(R"("inspect": )") + kCashAndCars) +
                    line(R"("at": 7.0)", std::string(R"("inspect": )") + kCashAndCars),
                7.2);
    const auto oneLines = one.finish();
    const auto twoLines = two.finish();
    ASSERT_EQ(oneLines.size(), 1u);
    EXPECT_EQ(oneLines[0]["values"]["Globals.totalCoins"], 0);
    EXPECT_EQ(oneLines[0]["values"]["Globals.hasCar2"], true);
    ASSERT_EQ(twoLines.size(), 3u);
    EXPECT_EQ(twoLines[1]["values"]["Globals.totalCoins"],
              twoLines[0]["values"]["Globals.totalCoins"].get<int>() + 2500)
        << "copy 2 earns in memory while it cannot write";
    // Once copy 1 has closed, copy 2 writes, and shows what the progress holds then.
    EXPECT_EQ(twoLines[2]["values"]["Globals.totalCoins"], 2500);
    EXPECT_EQ(twoLines[2]["values"]["Globals.hasCar2"], true);
    EXPECT_EQ(twoLines[2]["values"]["Globals.hasCar3"], true);

    const Progress end = readProgress(tmp.path() / "data");
    EXPECT_EQ(end.cash, 2500) << "copy 1's earnings kept, car 2 paid for";
    EXPECT_TRUE(end.cars[0]);
    EXPECT_TRUE(end.cars[1]);
    EXPECT_FALSE(end.cars[2] || end.cars[3]);
    EXPECT_EQ(end.worth(), start.worth() + 2500 + 2500);
    EXPECT_FLOAT_EQ(end.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(end.soundVolume, 0.4f);
}

TEST(ProgressSessions, ASessionThatCouldNotReadTheProgressNeverWritesItsDefaultsOverIt) {
    const testing::TempDir tmp;
    const auto data = tmp.path() / "data";
    const Progress start{17500, {false, true, false, false}, 0.3f, 0.4f, 2};
    saveProgress(data, start);
    const auto file = data / "progress.db";

    // Root reads any file: the session then runs as another user, who owns the data folder.
    std::string prefix;
    if (geteuid() == 0) {
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        for (const auto& e : std::filesystem::recursive_directory_iterator(data)) chown(e.path().c_str(), 65534, 65534);
        chown(data.c_str(), 65534, 65534);
    }
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    Session s(tmp.path(), "unreadable",
              line(R"("frame": 1)", R"("inspect": ["Globals.totalCoins"])") +
                  line(R"("at": 0.3)", R"("action": "MManager.rateMePressed")") +
                  line(R"("at": 0.4)", R"("inspect": ["Globals.totalCoins"])") +
                  line(R"("at": 4.5)", R"("inspect": ["Globals.totalCoins"])"),
              4.7, prefix);
    const auto first = s.next();
    ASSERT_FALSE(first.is_null());
    EXPECT_EQ(first["values"]["Globals.totalCoins"], 500) << "nothing could be read: a new player's cash";
    const auto earned = s.next();
    ASSERT_FALSE(earned.is_null());
    EXPECT_EQ(earned["values"]["Globals.totalCoins"], 3000);
    // The file becomes readable while the session runs; its next save brings in the 2,500.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    const auto rest = s.finish();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]["values"]["Globals.totalCoins"], 20000);

    const Progress end = readProgress(data);
    EXPECT_EQ(end.cash, 20000);
    EXPECT_TRUE(end.cars[1]);
    EXPECT_EQ(end.worth(), start.worth() + 2500);
    EXPECT_FLOAT_EQ(end.musicVolume, 0.3f) << "the session's first-launch volumes are not written over the saved ones";
    EXPECT_FLOAT_EQ(end.soundVolume, 0.4f);
    EXPECT_EQ(end.timesPlayed, 2);
}

}  // namespace
}  // namespace dravio::test
