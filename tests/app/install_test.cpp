// `cmake --install` into a fresh prefix, then the installed program run headless from there: it
// must find the data files installed beside it (not the source tree's), and the desktop finds
// its entry and icon in the usual places.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int run(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, TheInstalledProgramRunsOnItsOwnData) {
    dravio::testing::TempDir dir;
    const fs::path prefix = dir.path() / "prefix with blank";
    const fs::path log = dir.path() / "install.txt";
    ASSERT_EQ(run(std::string("'") + DRAVIO_CMAKE + "' --install '" + DRAVIO_BUILD_DIR + "' --prefix '" +
                  prefix.string() + "' --strip >'" + log.string() + "' 2>&1"),
              0)
        << readFile(log);

    const fs::path bin = prefix / "bin" / "dravio";
    ASSERT_TRUE(fs::is_regular_file(bin));
    const fs::path data = prefix / "share" / "dravio" / "assets";
    for (const char* f : {"scenes/lvl_son2_truck.json", "scenes/lvl_son4.json", "scenes/menu.json", "localization.json",
                          "icon/dravio_256.png"})
        EXPECT_TRUE(fs::is_regular_file(data / f)) << f;
    // The generators stay in the source tree.
    for (const auto& e : fs::recursive_directory_iterator(data)) EXPECT_NE(e.path().extension(), ".py") << e.path();
    for (const char* size : {"32x32", "64x64", "128x128", "256x256"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor" / size / "apps/dravio.png")) << size;
    const std::string entry = readFile(prefix / "share/applications/dravio.desktop");
    EXPECT_NE(entry.find("\nExec=dravio\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=dravio\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Dravio\n"), std::string::npos) << entry;

    // Run from elsewhere, with nothing pointing at the source tree's data.
    const fs::path out = dir.path() / "run.txt";
    const std::string cmd =
        "cd / && env -u DRAVIO_ASSETS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
        "ALSOFT_DRIVERS=null '" +
        bin.string() +
        "' --headless --seed 7 --frame-dt 0.05 "
        "--scene lvl_son2_truck --autopilot --until 3 --data-dir '" +
        (dir.path() / "data").string() + "' >'" + out.string() + "' 2>&1";
    EXPECT_EQ(run(cmd), 0) << readFile(out);
    const std::string said = readFile(out);
    EXPECT_NE(said.find("assets in " + fs::weakly_canonical(data).string()), std::string::npos) << said;
}

}  // namespace
}  // namespace dravio::test
