#include "platform/os/link_opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "platform/settings/settings_file.hpp"

extern char** environ;

namespace dravio::platform {

namespace {

std::mutex g_mutex;
Launcher g_launcher;  // empty: spawnProgram
std::string g_storeScheme;

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// RFC 3986: a letter, then letters, digits, "+", "-" and ".".
bool isSchemeName(std::string_view s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

// Schemes that run code, read local files or hand the link to another app's own rules: never
// the store's, whatever the settings say.
constexpr std::array kNeverStore{"file",       "javascript", "vbscript",    "data",        "intent", "about", "blob",
                                 "filesystem", "jar",        "view-source", "ms-settings", "smb",    "ssh"};

std::string printable(std::string_view link) {
    std::string out;
    for (unsigned char c : link.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (link.size() > 200) out += "...";
    return out;
}

}  // namespace

LinkVerdict checkLink(std::string_view link, LinkSource source) {
    const bool fromNetwork = source == LinkSource::Network;
    if (link.empty()) return LinkVerdict::Empty;
    if (link.size() > kMaxLinkBytes) return LinkVerdict::TooLong;
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return LinkVerdict::BadCharacter;
    const auto colon = link.find(':');
    if (colon == std::string_view::npos || !isSchemeName(link.substr(0, colon))) return LinkVerdict::NoScheme;
    const std::string scheme = lower(link.substr(0, colon));
    const std::string_view rest = link.substr(colon + 1);
    if (scheme == "https" || scheme == "http") {
        if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return LinkVerdict::NoHost;
        return fromNetwork && scheme == "http" ? LinkVerdict::NotFromNetwork : LinkVerdict::Ok;
    }
    std::string store;
    {
        std::lock_guard lock(g_mutex);
        store = g_storeScheme;
    }
    const bool mail = scheme == "mailto";
    if (mail || (!store.empty() && scheme == store)) {
        if (rest.empty()) return LinkVerdict::NoTarget;
        return mail && fromNetwork ? LinkVerdict::NotFromNetwork : LinkVerdict::Ok;
    }
    return LinkVerdict::SchemeNotAllowed;
}

std::string describeVerdict(LinkVerdict v) {
    switch (v) {
        case LinkVerdict::Ok: return "allowed";
        case LinkVerdict::Empty: return "the link is empty";
        case LinkVerdict::NoScheme: return "the link does not begin with a scheme (such as https:)";
        case LinkVerdict::SchemeNotAllowed: {
            const std::string s = storeScheme();
            return "its scheme is not one of https, http, mailto" + (s.empty() ? std::string() : ", " + s);
        }
        case LinkVerdict::NotFromNetwork: {
            const std::string s = storeScheme();
            return "a link from the network opens only as https" + (s.empty() ? std::string() : " or " + s);
        }
        case LinkVerdict::NoHost: return "a web link needs \"//\" and a host after its scheme";
        case LinkVerdict::NoTarget: return "nothing follows the scheme";
        case LinkVerdict::BadCharacter: return "it holds a blank or a control character";
        case LinkVerdict::TooLong: return "it is longer than " + std::to_string(kMaxLinkBytes) + " bytes";
    }
    return "refused";
}

bool setStoreScheme(const std::string& scheme) {
    const std::string s = lower(scheme);
    const bool never = std::find(kNeverStore.begin(), kNeverStore.end(), s) != kNeverStore.end();
    if (!s.empty() && (!isSchemeName(s) || never || s == "https" || s == "http" || s == "mailto")) {
        log::error("links: \"{}\" cannot be the store's scheme; store links open only as web pages", printable(scheme));
        std::lock_guard lock(g_mutex);
        g_storeScheme.clear();
        return false;
    }
    std::lock_guard lock(g_mutex);
    g_storeScheme = s;
    return true;
}

const std::string& storeScheme() {
    // Written once at start-up, before any link opens; read on the main thread.
    return g_storeScheme;
}

void loadStoreScheme(const std::filesystem::path& dataDir) {
    const auto section = readSettingsSection(dataDir, "links");
    setStoreScheme(settingString(section, "storeScheme", "", "links"));
}

bool openLink(const std::string& link, LinkSource source) {
    const LinkVerdict v = checkLink(link, source);
    if (v != LinkVerdict::Ok) {
        log::error("link \"{}\" not opened: {}", printable(link), describeVerdict(v));
        return false;
    }
    log::info("opening {}", printable(link));
    return launch({{"xdg-open", link}, {}});
}

Launcher setLauncher(Launcher l) {
    std::lock_guard lock(g_mutex);
    Launcher before = std::move(g_launcher);
    g_launcher = std::move(l);
    return before;
}

bool launch(const Launch& l) {
    Launcher current;
    {
        std::lock_guard lock(g_mutex);
        current = g_launcher;
    }
    return current ? current(l) : spawnProgram(l);
}

bool logOnlyLauncher(const Launch& l) {
    std::string line;
    for (const auto& a : l.argv) line += (line.empty() ? "" : " ") + printable(a);
    if (!l.stdinFile.empty()) line += " < " + printable(l.stdinFile);
    log::info("not started in a run without a window: {}", line);
    return true;
}

bool programOnPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string_view rest(path);
    while (true) {
        const auto sep = rest.find(':');
        const std::string_view dir = rest.substr(0, sep);
        if (!dir.empty()) {
            const std::string candidate = std::string(dir) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return true;
        }
        if (sep == std::string_view::npos) return false;
        rest.remove_prefix(sep + 1);
    }
}

bool spawnProgram(const Launch& l) {
    if (l.argv.empty() || l.argv[0].empty()) {
        log::error("no program to start");
        return false;
    }
    std::vector<char*> argv;
    for (const auto& a : l.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, l.stdinFile.empty() ? "/dev/null" : l.stdinFile.c_str(),
                                     O_RDONLY, 0);
    // The child gets nothing of ours but the three standard streams (no store, no sockets).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group: a Ctrl+C meant for the game does not reach the browser.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (rc == ENOENT)
            log::error("cannot start {}: it is not installed (not found on the PATH)", l.argv[0]);
        else
            log::error("cannot start {}: {}", l.argv[0], std::strerror(rc));
        return false;
    }
    // Reaped when it ends, so no finished child lingers; the game never waits for it.
    std::thread([pid, name = l.argv[0]] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            log::warn("{} ended with exit code {}", name, WEXITSTATUS(status));
    }).detach();
    return true;
}

bool openFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        log::error("folder '{}' not opened: it does not exist", dir.string());
        return false;
    }
    // An absolute path never starts with "-", so the opener cannot take it for an option.
    const std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    return launch({{"xdg-open", abs.string()}, {}});
}

bool copyImageToClipboard(const std::filesystem::path& png) {
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(png, ec);
    if (!std::filesystem::is_regular_file(abs, ec)) {
        log::error("'{}' not copied to the clipboard: no such file", png.string());
        return false;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (wayland && *wayland && programOnPath("wl-copy"))
        return launch({{"wl-copy", "--type", "image/png"}, abs.string()});
    if (x11 && *x11 && programOnPath("xclip"))
        return launch({{"xclip", "-selection", "clipboard", "-t", "image/png", "-i", abs.string()}, {}});
    log::info("no clipboard tool (wl-copy or xclip) here: the picture stays in {}", abs.string());
    return false;
}

}  // namespace dravio::platform
