/*
 * Decides whether a link may open and starts the program that opens it. openLink runs checkLink,
 * logs a refusal in the words of describeVerdict, and passes a good link to launch, which uses the
 * installed launcher or else spawnProgram. One mutex guards changes to the launcher and the
 * store's scheme, and it is not held while a launcher runs. The store's scheme has to be set
 * before the first store link, which is refused otherwise.
 */
#include "platform/os/link_opener.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "platform/settings/settings_file.hpp"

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

// Makes a text fit for one log line: control characters become escapes, a line feed "\x0a", and
// only the first 200 bytes are shown, with "..." after a longer text.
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
    // Runs before the scheme is looked for, so " https:" is a BadCharacter, not a NoScheme. Bytes
    // from 0x80 up pass.
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return LinkVerdict::BadCharacter;
    const auto colon = link.find(':');
    // A colon in first place leaves an empty name, which isSchemeName refuses. "foo:80" gets past
    // here with "foo" as its scheme and ends as SchemeNotAllowed, unless that is the store's.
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
    // Compared in lower case, so "JavaScript" is caught too. checkLink lowers a link's scheme as
    // well, so the stored one has to be lower case to match.
    const bool never = std::find(kNeverStore.begin(), kNeverStore.end(), s) != kNeverStore.end();
    // An empty scheme is valid and turns store links off. https, http and mailto have their own
    // rules in checkLink and cannot double as the store's.
    if (!s.empty() && (!isSchemeName(s) || never || s == "https" || s == "http" || s == "mailto")) {
        log::error("links: \"{}\" cannot be the store's scheme; store links open only as web pages", printable(scheme));
        std::lock_guard lock(g_mutex);
        // A refused scheme also drops the one set before it.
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
    // The link is one argument of its own. As checkLink wants a letter first, it cannot be taken
    // for an option.
    return launch({{"xdg-open", link}, {}});
}

Launcher setLauncher(Launcher l) {
    std::lock_guard lock(g_mutex);
    // An empty result means spawnProgram was in use; handing it back restores that.
    Launcher before = std::move(g_launcher);
    g_launcher = std::move(l);
    return before;
}

bool launch(const Launch& l) {
    Launcher current;
    {
        std::lock_guard lock(g_mutex);
        // Copied so that the lock is free during the call: a launcher may itself call setLauncher,
        // which would otherwise deadlock on this mutex.
        current = g_launcher;
    }
    return current ? current(l) : spawnProgram(l);
}

bool logOnlyLauncher(const Launch& l) {
    std::string line;
    for (const auto& a : l.argv) line += (line.empty() ? "" : " ") + printable(a);
    if (!l.stdinFile.empty()) line += " < " + printable(l.stdinFile);
    log::info("not started in a run without a window: {}", line);
    // Reports success, so callers go on as if the program had started.
    return true;
}

}  // namespace dravio::platform
