/*
 * Builds two short texts about the machine from what Linux offers: the model from the DMI data
 * under /sys, the system from /etc/os-release and uname(). A file that cannot be read counts as
 * empty, and both texts have a fallback, so neither function returns an empty string.
 */
#include "platform/os/device_info.hpp"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace dravio::platform {

namespace {
std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string firstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return trimmed(line);
}
}  // namespace

std::string deviceModel() {
    std::string model = firstLine("/sys/devices/virtual/dmi/id/product_name");
    // Many boards fill the field with a placeholder; those say nothing about the machine.
    if (model.empty() || model == "To be filled by O.E.M." || model == "System Product Name") return "PC";
    return model.substr(0, 80);
}

std::string operatingSystem() {
    std::string name;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        name = line.substr(12);
        // For PRETTY_NAME="Debian" the 12 characters up to the equals sign are gone by now, and
        // this takes the quotes off both ends.
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'')) name = name.substr(1, name.size() - 2);
        name = trimmed(name.substr(0, 80));
    }
    utsname u{};
    const std::string kernel = ::uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string();
    // Either half may be missing; the comma is written when both are there.
    if (name.empty()) return kernel.empty() ? "unknown system" : kernel;
    return kernel.empty() ? name : name + ", " + kernel;
}

}  // namespace dravio::platform
