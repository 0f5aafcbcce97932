#pragma once
// The one way out of the game to a web page, a mail program or a store: every link the game
// opens passes checkLink first. Only https, http and mailto open, and the store's own scheme
// when the settings name one; anything else ("javascript:", "file:", "intent:", an empty or
// malformed link) is refused with a logged error and nothing starts. A link that came from the
// network (a promotion's) opens only as https or the store's scheme: a mail link from a server
// could ask the mail program to attach any file of the player's.
//
// Programs (the desktop's opener, a clipboard tool) start without a shell, from an argument
// vector, so nothing in a link or a file name is ever read as a command. Tests and headless
// runs swap the launcher for one that only records what would have started.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dravio::platform {

// Where a link comes from: the game itself (its settings, its feedback mail) or the network.
enum class LinkSource { Game, Network };

enum class LinkVerdict {
    Ok,
    Empty,             // ""
    NoScheme,          // no "scheme:" in front, or a scheme of characters no scheme has
    SchemeNotAllowed,  // a scheme that is not https, http, mailto or the store's
    NotFromNetwork,    // http or mailto in a link that came from the network
    NoHost,            // "https:" or "http:" without "//" and a host
    NoTarget,          // "mailto:" or the store scheme with nothing after it
    BadCharacter,      // a control character, a blank or a NUL inside the link
    TooLong,           // longer than kMaxLinkBytes
};

inline constexpr size_t kMaxLinkBytes = 16 * 1024;

// Whether `link` may open, and if not, why.
LinkVerdict checkLink(std::string_view link, LinkSource source = LinkSource::Game);
// "the scheme is not one of https, http, mailto" ...: for the logged error.
std::string describeVerdict(LinkVerdict v);

// The store's own scheme (for example the one that opens an app's page in a store app), read
// from the settings; empty when none opens. A scheme that can run code or read files (file,
// javascript, data, intent ...) is never taken: false, with an error logged.
bool setStoreScheme(const std::string& scheme);
const std::string& storeScheme();
// Reads "links": {"storeScheme": ...} from <dataDir>/settings.json into setStoreScheme.
void loadStoreScheme(const std::filesystem::path& dataDir);

// Opens `link` with the desktop's opener when checkLink passes; otherwise logs an error that
// names the link and why, and opens nothing. True when the opener was started.
bool openLink(const std::string& link, LinkSource source = LinkSource::Game);

// One program to start: argv[0] is looked up on the PATH; `stdinFile`, when set, becomes its
// standard input.
struct Launch {
    std::vector<std::string> argv;
    std::string stdinFile;
};
using Launcher = std::function<bool(const Launch&)>;

// Replaces the way programs start (tests record, headless runs log); returns the one before.
// An empty launcher restores the real one.
Launcher setLauncher(Launcher l);
// Starts `l` through the current launcher.
bool launch(const Launch& l);
// The real launcher: posix_spawnp without a shell, with no other open files handed on; the
// child is reaped when it ends. False, with the reason logged, when it cannot start.
bool spawnProgram(const Launch& l);
// The launcher of headless runs: logs what would start and starts nothing.
bool logOnlyLauncher(const Launch& l);
// True when `name` is an executable file in one of the PATH's folders.
bool programOnPath(const std::string& name);

// Opens a folder of the game's own (the screenshots) in the desktop's file manager.
bool openFolder(const std::filesystem::path& dir);
// Puts a PNG on the clipboard where a clipboard tool is found (wl-copy under Wayland, xclip
// under X11). False, logged as information, when there is none: the file is still there.
bool copyImageToClipboard(const std::filesystem::path& png);

}  // namespace dravio::platform
