// The guarded opener: which links open, that refused ones start nothing and say why, that
// programs start without a shell, and the clipboard tool chosen for the desktop in use.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "../../param_names.hpp"
#include "../log_capture.hpp"
#include "../temp_dir.hpp"
#include "platform/os/link_opener.hpp"

namespace dravio::platform {
namespace {

// Records every program the opener would start; the real launcher and store scheme come back
// afterwards.
class Recording {
public:
    Recording() {
        // The launcher keeps this object's address, so the object must stay where it is until the
        // destructor takes the launcher out. Answering true reports a successful start, so
        // openLink and copyImageToClipboard can succeed without running anything.
        setLauncher([this](const Launch& l) {
            started.push_back(l);
            return true;
        });
    }
    // The launcher and the store scheme outlive a single test, so both are reset here; a scheme
    // left as market would change the verdict on a later test's market link.
    ~Recording() {
        setLauncher(nullptr);
        setStoreScheme("");
    }
    std::vector<Launch> started;
};

struct LinkCase {
    const char* link;
    const char* storeScheme;
    LinkVerdict verdict;
};
// The scheme is part of the text because the same market link stands in the table twice, once with
// the scheme set and once without.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.link << (*c.storeScheme ? " store " : "") << c.storeScheme;
}

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, OpenOnlyWhenAllowedAndOtherwiseStartNothing) {
    const LinkCase& c = GetParam();
    Recording rec;
    ASSERT_TRUE(setStoreScheme(c.storeScheme));
    EXPECT_EQ(checkLink(c.link), c.verdict) << c.link;
    // The capture starts after the scheme is set and the link is checked, so the errors counted
    // below come from openLink alone.
    dravio::testing::LogCapture logs;
    const bool opened = openLink(c.link);
    if (c.verdict == LinkVerdict::Ok) {
        EXPECT_TRUE(opened);
        ASSERT_EQ(rec.started.size(), 1u);
        // The link is one argument of the opener, as given: nothing reads it as a command line.
        EXPECT_EQ(rec.started[0].argv, (std::vector<std::string>{"xdg-open", c.link}));
        EXPECT_TRUE(logs.errors().empty());
    } else {
        EXPECT_FALSE(opened);
        EXPECT_TRUE(rec.started.empty()) << c.link;
        ASSERT_EQ(logs.errors().size(), 1u) << c.link;
        EXPECT_NE(logs.errors()[0].find("not opened"), std::string::npos) << logs.errors()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, Links,
    ::testing::Values(LinkCase{"https://dravio.test/page?a=1&b=2", "", LinkVerdict::Ok},
                      LinkCase{"http://dravio.test", "", LinkVerdict::Ok},
                      LinkCase{"HTTPS://dravio.test/$(reboot);`id`|x", "", LinkVerdict::Ok},
                      LinkCase{"mailto:help@dravio.test?subject=a%20b", "", LinkVerdict::Ok},
                      LinkCase{"market://details?id=com.dravio", "market", LinkVerdict::Ok},
                      LinkCase{"market://details?id=com.dravio", "", LinkVerdict::SchemeNotAllowed},
                      LinkCase{"javascript:alert(document.cookie)", "", LinkVerdict::SchemeNotAllowed},
                      LinkCase{"file:///home/player/.local/share/dravio/progress.db", "",
                               LinkVerdict::SchemeNotAllowed},
                      LinkCase{"intent://scan/#Intent;scheme=zxing;end", "", LinkVerdict::SchemeNotAllowed},
                      LinkCase{"", "", LinkVerdict::Empty}, LinkCase{"dravio.test/page", "", LinkVerdict::NoScheme},
                      LinkCase{"-https://dravio.test", "", LinkVerdict::NoScheme},
                      LinkCase{"https:dravio.test", "", LinkVerdict::NoHost},
                      LinkCase{"https:///etc/passwd", "", LinkVerdict::NoHost},
                      LinkCase{"mailto:", "", LinkVerdict::NoTarget},
                      LinkCase{"https://dravio.test/a b", "", LinkVerdict::BadCharacter},
                      LinkCase{"https://dravio.test/\n--help", "", LinkVerdict::BadCharacter}),
    test::PrintedName());

TEST(Links, TooLongALinkIsRefused) {
    Recording rec;
    // The prefix is 20 bytes long, so this link has kMaxLinkBytes + 20 bytes and the next exactly
    // kMaxLinkBytes: the limit itself is still allowed.
    EXPECT_EQ(checkLink("https://dravio.test/" + std::string(kMaxLinkBytes, 'a')), LinkVerdict::TooLong);
    EXPECT_EQ(checkLink("https://dravio.test/" + std::string(kMaxLinkBytes - 20, 'a')), LinkVerdict::Ok);
}

TEST(Links, SchemesThatRunCodeOrReadFilesNeverBecomeTheStoresScheme) {
    Recording rec;
    // JavaScript is refused in mixed case too; 1x and "a b" are not valid scheme names; https is
    // refused as a store scheme although links with it open anyway.
    for (const char* s : {"file", "JavaScript", "data", "intent", "https", "1x", "a b"}) {
        dravio::testing::LogCapture logs;
        EXPECT_FALSE(setStoreScheme(s)) << s;
        EXPECT_EQ(logs.errors().size(), 1u) << s;
        EXPECT_EQ(storeScheme(), "");
    }
    EXPECT_EQ(checkLink("file:///etc/passwd"), LinkVerdict::SchemeNotAllowed);
    EXPECT_TRUE(setStoreScheme("Market"));
    EXPECT_EQ(checkLink("market://details?id=x"), LinkVerdict::Ok);
}

TEST(Links, TheStoresSchemeComesFromTheSettings) {
    Recording rec;
    dravio::testing::TempDir dir;
    // The stream is a temporary that closes at the end of the statement, so the whole text is
    // written before loadStoreScheme reads the file.
    std::ofstream(dir.path() / "settings.json") << R"({"links": {"storeScheme": "market"}})";
    loadStoreScheme(dir.path());
    EXPECT_EQ(storeScheme(), "market");
    // Opening the file again truncates it. A refused scheme must also clear the market loaded
    // before, not leave it in force.
    std::ofstream(dir.path() / "settings.json") << R"({"links": {"storeScheme": "file"}})";
    loadStoreScheme(dir.path());
    EXPECT_EQ(storeScheme(), "");
}

// A link from the network opens only as https or the store's scheme; the game's own mail link
// still opens.
TEST(Links, ALinkFromTheNetworkOpensOnlyAsHttpsOrTheStoresScheme) {
    Recording rec;
    ASSERT_TRUE(setStoreScheme("market"));
    // Named so that it outlives the table, which holds only its c_str pointer.
    const std::string attach = "mailto:x@example.org?attach=/home/player/.ssh/id_rsa";
    const std::pair<const char*, LinkVerdict> cases[] = {
        {"https://dravio.test/game", LinkVerdict::Ok},
        {"market://details?id=com.dravio", LinkVerdict::Ok},
        {attach.c_str(), LinkVerdict::NotFromNetwork},
        {"MAILTO:x@example.org", LinkVerdict::NotFromNetwork},
        {"http://dravio.test/game", LinkVerdict::NotFromNetwork},
        {"javascript:alert(1)", LinkVerdict::SchemeNotAllowed},
    };
    // javascript keeps SchemeNotAllowed, the verdict it also gets in the table of the Links suite;
    // NotFromNetwork is for schemes such as mailto and http, which open when the game itself asks.
    for (const auto& [link, verdict] : cases) EXPECT_EQ(checkLink(link, LinkSource::Network), verdict) << link;
    dravio::testing::LogCapture logs;
    EXPECT_FALSE(openLink(attach, LinkSource::Network));
    EXPECT_TRUE(rec.started.empty());
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find("from the network opens only as https or market"), std::string::npos)
        << logs.errors()[0];
    EXPECT_TRUE(openLink("mailto:help@dravio.test?subject=a", LinkSource::Game));
    EXPECT_EQ(rec.started.size(), 1u);
}

// The real launcher: an argument full of shell syntax reaches the program as it stands.
TEST(Spawn, StartsTheProgramWithoutAShell) {
    dravio::testing::TempDir dir;
    // The child works in the folder this process is in: the test's own for a moment.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // A shell would split this at the semicolon and run the substitution, making files a, b and c;
    // started directly, touch makes one file with this whole text as its name.
    const std::string odd = "a;touch b $(touch c)";
    const bool started = spawnProgram({{"touch", odd}, {}});
    // The file may appear after spawnProgram has returned, so this polls every 10 ms, up to 500
    // times or about 5 seconds; a failed start skips the wait.
    for (int i = 0; started && i < 500 && !std::filesystem::exists(dir.path() / odd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The working folder is shared by the whole process, so it is put back before the checks,
    // whatever their outcome.
    std::filesystem::current_path(before);
    EXPECT_TRUE(started);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / odd));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "b"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "c"));
}

TEST(Spawn, AMissingProgramIsReportedNotStarted) {
    dravio::testing::LogCapture logs;
    EXPECT_FALSE(spawnProgram({{"dravio-no-such-program-here"}, {}}));
    // The errors are counted before the empty argument list is tried, so the count covers the
    // missing program only.
    EXPECT_EQ(logs.errors().size(), 1u);
    EXPECT_FALSE(spawnProgram({{}, {}}));
}

// A PATH holding only the fake tools a case asks for, and the desktop's variables.
class Desktop {
public:
    Desktop(const std::vector<std::string>& tools, const char* wayland, const char* x11) {
        save("PATH");
        save("WAYLAND_DISPLAY");
        save("DISPLAY");
        for (const auto& t : tools) {
            const auto p = dir.path() / t;
            // A file made by a stream has no execute permission; 0755 adds it, so that the name
            // can pass for a program on the PATH.
            std::ofstream(p) << "#!/bin/sh\n";
            ::chmod(p.c_str(), 0755);
        }
        ::setenv("PATH", dir.path().c_str(), 1);
        set("WAYLAND_DISPLAY", wayland);
        set("DISPLAY", x11);
    }
    ~Desktop() {
        for (auto& [name, value] : saved_) set(name.c_str(), value ? value->c_str() : nullptr);
    }
    dravio::testing::TempDir dir;

private:
    static void set(const char* name, const char* v) {
        if (v)
            ::setenv(name, v, 1);
        else
            ::unsetenv(name);
    }
    void save(const char* name) {
        const char* v = std::getenv(name);
        // The text is copied because getenv's pointer may stop being valid once setenv changes the
        // variable; nullopt keeps an unset variable apart from an empty one, so the destructor can
        // unset it again.
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct ClipCase {
    std::vector<std::string> tools;
    const char* wayland;
    const char* x11;
    const char* program;  // nullptr: nothing started
};
void PrintTo(const ClipCase& c, std::ostream* os) {
    for (const auto& t : c.tools) *os << t << " ";
    *os << "wayland " << (c.wayland ? c.wayland : "none") << " x11 " << (c.x11 ? c.x11 : "none");
}

class Clipboard : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipboard, UsesTheToolOfTheDesktopInUse) {
    const ClipCase& c = GetParam();
    Desktop desktop(c.tools, c.wayland, c.x11);
    Recording rec;
    const auto png = desktop.dir.path() / "2026-12-24-093015.png";
    std::ofstream(png) << "png";
    EXPECT_EQ(copyImageToClipboard(png), c.program != nullptr);
    if (!c.program) {
        EXPECT_TRUE(rec.started.empty());
        return;
    }
    ASSERT_EQ(rec.started.size(), 1u);
    const Launch& l = rec.started[0];
    EXPECT_EQ(l.argv[0], c.program);
    // The picture goes by its absolute path: as stdin for wl-copy, as xclip's input file.
    if (std::string(c.program) == "wl-copy") {
        EXPECT_EQ(l.stdinFile, png.string());
        EXPECT_EQ(l.argv, (std::vector<std::string>{"wl-copy", "--type", "image/png"}));
    } else {
        EXPECT_EQ(l.argv, (std::vector<std::string>{"xclip", "-selection", "clipboard", "-t", "image/png", "-i",
                                                    png.string()}));
    }
}

// With both displays set, wl-copy is taken if present and xclip otherwise. A tool without its
// display does not count: wl-copy alone with only :0 starts nothing, and neither do both tools
// with no display at all.
INSTANTIATE_TEST_SUITE_P(Desktops, Clipboard,
                         ::testing::Values(ClipCase{{"wl-copy", "xclip"}, "wayland-0", ":0", "wl-copy"},
                                           ClipCase{{"xclip"}, "wayland-0", ":0", "xclip"},
                                           ClipCase{{"wl-copy", "xclip"}, nullptr, ":0", "xclip"},
                                           ClipCase{{"wl-copy"}, nullptr, ":0", nullptr},
                                           ClipCase{{"wl-copy", "xclip"}, nullptr, nullptr, nullptr},
                                           ClipCase{{}, "wayland-0", ":0", nullptr}),
                         test::PrintedName());

TEST(Folder, OpensOnlyAFolderThatExistsByItsAbsolutePath) {
    Recording rec;
    dravio::testing::TempDir dir;
    EXPECT_TRUE(openFolder(dir.path()));
    ASSERT_EQ(rec.started.size(), 1u);
    EXPECT_EQ(rec.started[0].argv, (std::vector<std::string>{"xdg-open", dir.path().string()}));
    EXPECT_FALSE(openFolder(dir.path() / "missing"));
    // The count is still one from the first folder, so the missing one started nothing.
    EXPECT_EQ(rec.started.size(), 1u);
}

}  // namespace
}  // namespace dravio::platform
