// The desktop's way out: programs started without a shell (posix_spawnp), the desktop's
// opener for links and folders, a clipboard tool for pictures.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/log.hpp"
#include "platform/os/link_opener.hpp"

extern char** environ;

namespace dravio::platform {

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
