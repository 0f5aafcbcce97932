#pragma once
// A temporary folder with a copy of the game's data files in <dir>/assets, for a test that starts
// the program on data it breaks on purpose. The program's data folder and log go beside it.
#include <filesystem>
#include <string>

#include "../platform/temp_dir.hpp"

namespace dravio::test {

class CopiedAssets {
public:
    CopiedAssets() : assets_(dir_.path() / "assets") {
        std::filesystem::copy(DRAVIO_SOURCE_ASSETS, assets_, std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& dir() const { return dir_.path(); }
    const std::filesystem::path& assets() const { return assets_; }
    // A scene's file in the copy.
    std::filesystem::path scene(const std::string& name) const { return assets_ / "scenes" / (name + ".json"); }

private:
    dravio::testing::TempDir dir_;
    std::filesystem::path assets_;
};

}  // namespace dravio::test
