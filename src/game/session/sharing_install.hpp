#pragma once
// The program's sharing and links, set up once before the first scene loads:
//
//     installSharing(dataDir, headless);
//
// reads the addresses and the store's scheme from settings.json, sends the promotions' links
// to the guarded opener, makes the persistent F9
// screenshot taker and the share component ("AndroidNativeShare"), and in a run without a window lets the opener only log what it would start.
#include <filesystem>

namespace dravio {

void installSharing(const std::filesystem::path& dataDir, bool headless);

}  // namespace dravio
