// A small hostile remote document (900 KB of 300,000 empty objects) through the real program:
// it is read in time linear in its length, only the first 64 entries of its list are used, the
// game quits at once however far the reading has come, and the kept copy is read again at the
// next start just as quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "../../app/program_run.hpp"
#include "../../platform/temp_dir.hpp"
#include "game/services/ovalis_ads.hpp"
#include "platform/remote_config/remote_config.hpp"

namespace dravio::test {
namespace {

std::string emptyObjects(size_t n) {
    std::string list = "[";
    list.reserve(3 * n + 2);
    for (size_t i = 0; i < n; ++i) list += i ? ",{}" : "{}";
    return list + "]";
}

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Launch {
    std::vector<nlohmann::json> lines;
    double wallSeconds = 0;
};

Launch launch(const std::filesystem::path& dir, const std::string& script, const std::string& args) {
    const auto start = std::chrono::steady_clock::now();
    Launch l;
    l.lines = runProgram(dir, script, args);
    l.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return l;
}

TEST(HostileRemoteDocument, ThreeHundredThousandEmptyObjectsNeitherHoldUpTheQuitNorTheNextStart) {
    const testing::TempDir tmp;
    const auto data = tmp.path() / "data";
    std::filesystem::create_directories(data);
    const auto doc = tmp.path() / "remote.json";
    std::ofstream(doc) << R"({"ads": {"ads": )" << emptyObjects(300'000) << "}}";
    ASSERT_GT(std::filesystem::file_size(doc), 880'000u);
    std::ofstream(data / "settings.json")
        << nlohmann::json{{"remoteConfig", {{"address", "file:" + doc.string()}}}}.dump();

    // Paced: the reading on the service's thread has those 4 s of the wall clock.
    const std::string script = R"({"at": 4, "inspect": ["Ovalis/OvalisHandler.mReceivedAds"]})"
                               "\n"
                               R"({"at": 4, "quit": true})"
                               "\n";
    const std::string args = "--seed 1 --frame-dt 0.0166667 --paced --scene menu";

    // A quit in the first frames, with the document still being read.
    const Launch early = launch(tmp.path(), R"({"frame": 1, "quit": true})", args);
    // The quit does not wait for the reading (which took a minute with the quadratic reader);
    // the bound is generous on purpose: a loaded machine starts the program slowly.
    EXPECT_LT(early.wallSeconds, 20.0) << "the program took this long to start and quit";

    // A whole session: the list arrives with its first 64 entries, and the copy is kept.
    const Launch first = launch(tmp.path(), script, args);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0]["values"]["Ovalis/OvalisHandler.mReceivedAds"], Ads::kMaxEntries);
    EXPECT_LT(first.wallSeconds, 40.0);
    ASSERT_TRUE(std::filesystem::exists(data / platform::RemoteConfig::kKeptFile));

    // The next start reads the kept copy (the document itself is gone) with the same result.
    std::filesystem::remove(doc);
    const Launch second = launch(tmp.path(), script, args);
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(second.lines[0]["values"]["Ovalis/OvalisHandler.mReceivedAds"], Ads::kMaxEntries);
    EXPECT_LT(second.wallSeconds, 40.0);
    const std::string log = fileText(tmp.path() / "log.txt");
    EXPECT_NE(log.find("only the first 64 are used"), std::string::npos);
}

}  // namespace
}  // namespace dravio::test
