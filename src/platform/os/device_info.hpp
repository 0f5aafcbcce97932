#pragma once
// What the feedback mail says about the machine: its model and its operating system.
#include <string>

namespace dravio::platform {

// The maker's product name of this machine ("ThinkPad T14" ...), or "PC" when it says none.
std::string deviceModel();
// The operating system and its kernel ("Debian GNU/Linux 12 (bookworm), Linux 6.1.0").
std::string operatingSystem();

}  // namespace dravio::platform
