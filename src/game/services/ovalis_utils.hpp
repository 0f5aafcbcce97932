#pragma once
// Utils — the promotion client's question to the platform: is that app installed here? On a
// desktop an app counts as installed when a desktop entry "<id>.desktop" is installed in the
// applications folder of one of the XDG data folders ($XDG_DATA_HOME, else ~/.local/share,
// then each of $XDG_DATA_DIRS, else /usr/local/share and /usr/share).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dravio {

class Utils {
public:
    // False for an id that is not a plain desktop-entry id (letters, digits, '.', '_', '-'),
    // with the reason logged: ids come from the remote list.
    static bool CheckAppInstalled(const std::string& bundleId);

    // The folders searched, in order.
    static std::vector<std::filesystem::path> DataDirs();
    // Tests search their own folders instead of the machine's; nullopt goes back.
    static void SetDataDirsForTesting(std::optional<std::vector<std::filesystem::path>> dirs);
};

}  // namespace dravio
