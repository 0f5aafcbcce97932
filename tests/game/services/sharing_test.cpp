// Sharing and links through the real components on a headless engine whose renderer "draws"
// by writing a numbered file per screenshot, with the opener recording instead of starting
// anything: the share's file name and overwrite, the sheet's steps, the F9 numbering, the
// feedback mail's escaping, the pages from the settings, and the two buttons.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "../../engine/engine_fixture.hpp"
#include "../../param_names.hpp"
#include "../../platform/log_capture.hpp"
#include "../../platform/temp_dir.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/headless_backend.hpp"
#include "engine/ui/localization.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/share_button.hpp"
#include "game/menu/menu_links.hpp"
#include "game/services/android_native_share.hpp"
#include "game/services/cross_promo_manager.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/gui_button.hpp"
#include "game/services/share_toast.hpp"
#include "game/services/take_screenshot.hpp"
#include "game/session/sharing_install.hpp"
#include "platform/os/link_opener.hpp"

namespace dravio::test {
namespace {

// Writes "shot <n>" into every screenshot file asked for.
class NumberedShots final : public RenderBackend {
public:
    const char* name() const override { return "numbered shots"; }
    int width() const override { return 64; }
    int height() const override { return 36; }
    void drawFrame(const RenderFrame&) override {}
    int drawCalls() const override { return 0; }
    // The counter goes up before the write, so the first picture reads "shot 1". Opening the
    // stream truncates the file, so a second picture under the same name replaces the text instead
    // of adding to it, and the number left in a file tells which drawing wrote it last.
    bool writeScreenshot(const std::string& path) override {
        std::ofstream out(path);
        out << "shot " << ++shots_;
        // The stream's state is the answer: a path that cannot be opened, for instance one in a
        // folder that does not exist, gives false although the number has been used up.
        return static_cast<bool>(out);
    }

private:
    // Counted per backend object, so an engine started with a new backend begins at 1 again.
    int shots_ = 0;
};

// A file that is missing or cannot be opened reads as an empty string, so a comparison with "shot
// 1" simply fails and shows the empty text.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// 2026-12-24 09:30:15 UTC.
constexpr std::time_t kAt = 1798104615;

// Boots an engine that writes countable screenshots and records launches in place of real ones.
// The clock, the addresses, the language table, the launcher and TZ belong to the whole process,
// so a test may change them freely only because TearDown puts them back.
class Sharing : public EngineTest {
protected:
    void SetUp() override { start(std::make_unique<NumberedShots>()); }
    // The engine goes first, so that nothing in it still runs while the process-wide values are
    // put back. A new test that changes another static needs its own line here, or the value leaks
    // into the next test of the same process.
    void TearDown() override {
        engine.reset();
        // The recording launcher holds this fixture's pointer. Left installed, it would write into
        // a destroyed object at the next launch.
        platform::setLauncher(nullptr);
        platform::setStoreScheme("");
        AndroidNativeShare::clock = nullptr;
        GeneralUtils::clearAddresses();
        Localization::reset();
        setTimeZone(savedTz_);
    }
    // A test may call this again after SetUp to go on with another renderer, as Unshared does; the
    // recording launcher is then installed anew.
    void start(std::unique_ptr<RenderBackend> backend) {
        EngineOptions o = options();
        o.dataDir = data.path().string();
        o.render = std::move(backend);
        o.input = o.ui = true;
        boot(std::move(o));
        // Stands in for starting a program: it keeps the argument list and reports success, so the
        // code under test goes on as if the desktop had opened the link or folder.
        platform::setLauncher([this](const platform::Launch& l) {
            started.push_back(l.argv);
            return true;
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame();
    }
    // The key is down for one frame and up for the next. The frame after the release matters:
    // without it a second call would not be a new press.
    void pressF9() {
        Input::keyEvent("f9", true);
        engine->frame();
        Input::keyEvent("f9", false);
        engine->frame();
    }
    // An empty optional removes TZ instead of setting it to an empty text, which the C library
    // would treat as a zone of its own. tzset makes the library read the variable again; without
    // it local times could still follow the old zone.
    static void setTimeZone(const std::optional<std::string>& tz) {
        if (tz)
            ::setenv("TZ", tz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Fixed-offset zones, no time-zone database needed.
    void useTimeZone(const char* tz) { setTimeZone(std::string(tz)); }
    // Looks at one folder only, not at those below it. The folder must exist, because the iterator
    // throws otherwise.
    std::vector<std::string> pngsIn(const std::filesystem::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".png") out.push_back(e.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so the names are sorted before
        // they are compared with a list.
        std::sort(out.begin(), out.end());
        return out;
    }

    dravio::testing::TempDir data;
    // One entry per launch, the program first and its argument after it: started[0][1] is the link
    // or folder of the first launch.
    std::vector<std::vector<std::string>> started;

private:
    // Read while the fixture is being constructed, before SetUp or a test can touch TZ. It is a
    // copy, because the pointer getenv returns may go stale at the next setenv.
    std::optional<std::string> savedTz_ =
        std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

// The clock stands still for the first two shares, so both get the same name, and the text in the
// file tells whether the second picture really replaced the first. The third share moves the clock
// by one second.
TEST_F(Sharing, TwoSharesInOneSecondWriteOneFileTheSecondOverTheFirst) {
    useTimeZone("UTC0");
    AndroidNativeShare::clock = [] { return kAt; };
    AndroidNativeShare* share = AndroidNativeShare::Instance();
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->gameObject().name, "AndroidNativeShare");

    ASSERT_TRUE(share->ShareScreenshot("Dravio", "#Dravio : https://dravio.test"));
    // The share needs the engine to run on: the file, the launch and the note are looked at only
    // after these frames.
    frames(3);
    const auto file = data.path() / "2026-12-24-093015.png";
    EXPECT_EQ(readFile(file), "shot 1");
    EXPECT_EQ(share->lastFile, file.string());
    // The desktop's share sheet: the picture's folder opens, and the note names the file.
    ASSERT_FALSE(started.empty());
    // The folder is opened, not the picture, so the argument is the data directory itself.
    EXPECT_EQ(started.back(), (std::vector<std::string>{"xdg-open", data.path().string()}));
    ShareToast* toast = world().findComponent<ShareToast>();
    ASSERT_NE(toast, nullptr);
    EXPECT_NE(toast->text.find("2026-12-24-093015.png"), std::string::npos) << toast->text;

    ASSERT_TRUE(share->ShareScreenshot("Dravio", "#Dravio"));
    frames(3);
    EXPECT_EQ(readFile(file), "shot 2");
    // The list is compared whole, so a second file with some suffix to avoid the clash would fail
    // here.
    EXPECT_EQ(pngsIn(data.path()), std::vector<std::string>{"2026-12-24-093015.png"});
    EXPECT_EQ(share->shared, 2);

    // A second later is another file; the first stays.
    AndroidNativeShare::clock = [] { return kAt + 1; };
    share->ShareScreenshot("Dravio", "#Dravio");
    frames(3);
    EXPECT_EQ(pngsIn(data.path()), (std::vector<std::string>{"2026-12-24-093015.png", "2026-12-24-093016.png"}));
}

// One moment, the zone to read it in and the file name expected. The zones are in POSIX form,
// where the sign is the other way round from the usual one: "<+03>-3" is a zone named +03 that
// lies three hours ahead of UTC.
struct NameCase {
    std::time_t at;
    const char* tz;
    const char* name;
};
// gtest finds this by the type of its argument, so it has to stay in the same namespace as the
// struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.tz << " at " << c.at; }
class ShareNames : public Sharing, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ShareNames, AreTheLocalDateAndTime) {
    useTimeZone(GetParam().tz);
    EXPECT_EQ(AndroidNativeShare::fileNameFor(GetParam().at), GetParam().name);
}

// From 09:30:15 UTC, three hours ahead gives 12:30:15 on the same day. Ten hours behind gives
// 23:30:15 on the 23rd, which shows that the date is local too and not only the time. The last
// case has one-digit values in each field after the year, so a missing leading zero would show.
INSTANTIATE_TEST_SUITE_P(Zones, ShareNames,
                         ::testing::Values(NameCase{kAt, "UTC0", "2026-12-24-093015.png"},
                                           NameCase{kAt, "<+03>-3", "2026-12-24-123015.png"},
                                           NameCase{kAt, "<-10>10", "2026-12-23-233015.png"},
                                           // 2027-01-02 03:04:05: every field two digits wide
                                           NameCase{1798859045, "UTC0", "2027-01-02-030405.png"}),
                         PrintedName());

// A picture that cannot be written is not shared: no file, no sheet, no note.
class FailedShots final : public RenderBackend {
public:
    const char* name() const override { return "failed shots"; }
    int width() const override { return 64; }
    int height() const override { return 36; }
    void drawFrame(const RenderFrame&) override {}
    int drawCalls() const override { return 0; }
    bool writeScreenshot(const std::string&) override { return false; }
};

// The parameter picks the renderer: true for the plain headless backend, false for the one whose
// write fails.
class Unshared : public Sharing, public ::testing::WithParamInterface<bool> {};

TEST_P(Unshared, WhereNothingIsDrawnOrThePictureCannotBeWritten) {
    // SetUp has already booted an engine with the numbered shots; this start replaces it, so the
    // component has to be fetched afterwards, from the new engine.
    if (GetParam())
        start(std::make_unique<HeadlessBackend>());
    else
        start(std::make_unique<FailedShots>());
    AndroidNativeShare* share = AndroidNativeShare::Instance();
    // The return value is left unchecked on purpose of scope: what is tested is that nothing is
    // left behind once the frames have passed.
    share->ShareScreenshot("Dravio", "#Dravio");
    frames(3);
    EXPECT_TRUE(pngsIn(data.path()).empty());
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(share->shared, 0);
    EXPECT_EQ(world().findComponent<ShareToast>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Renderers, Unshared, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Headless" : "WriteFails"; });

TEST_F(Sharing, F9CountsPastTheScreenshotsAlreadyThere) {
    const auto dir = data.path() / TakeScreenshot::kFolder;
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the taker looks at the folder.
    std::ofstream(dir / "screenshot1.png") << "old 1";
    std::ofstream(dir / "screenshot2.png") << "old 2";
    TakeScreenshot* taker = TakeScreenshot::install();
    ASSERT_NE(taker, nullptr);
    EXPECT_EQ(TakeScreenshot::install(), taker);  // one per program
    // Installing does not look at the folder yet: with two pictures there the count is still 0,
    // and only the first press moves it past them.
    EXPECT_EQ(taker->screenshotCount, 0);

    pressF9();
    // The numbers 1 and 2 are taken, so the picture gets 3, and the counter holds the number last
    // used.
    EXPECT_EQ(taker->screenshotCount, 3);
    EXPECT_EQ(readFile(dir / "screenshot3.png"), "shot 1");
    EXPECT_EQ(readFile(dir / "screenshot1.png"), "old 1");
    EXPECT_EQ(readFile(dir / "screenshot2.png"), "old 2");
    pressF9();
    // The file number and the backend's own count run apart: this is the fourth file but only the
    // second picture drawn in this test.
    EXPECT_EQ(readFile(dir / "screenshot4.png"), "shot 2");
    frames(2);  // no key, no picture
    EXPECT_EQ(pngsIn(dir).size(), 4u);
}

// An ofstream does not create folders, so the backend's write succeeds only if the taker has made
// the folder before asking for the picture.
TEST_F(Sharing, F9MakesTheScreenshotsFolderWhenThereIsNone) {
    TakeScreenshot* taker = TakeScreenshot::install();
    pressF9();
    EXPECT_EQ(readFile(data.path() / TakeScreenshot::kFolder / "screenshot1.png"), "shot 1");
    EXPECT_EQ(taker->lastFile, (data.path() / TakeScreenshot::kFolder / "screenshot1.png").string());
}

struct EscapeCase {
    const char* text;
    const char* escaped;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << "escaped " << c.escaped; }
class MailEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(MailEscape, WritesBlanksAsPercent20NeverPlus) {
    EXPECT_EQ(GeneralUtils::myEscapeURL(GetParam().text), GetParam().escaped);
}

// Letters, digits and the signs - _ . * stay as they are; the other bytes become a percent sign
// and two hex digits. A real plus turns into %2B, so it cannot be taken for a blank. The escaping
// works on bytes, not characters: Ö is two bytes in UTF-8 and gives %C3%96, and a line break gives
// %0A.
INSTANTIATE_TEST_SUITE_P(Texts, MailEscape,
                         ::testing::Values(EscapeCase{"Bug report from me", "Bug%20report%20from%20me"},
                                           EscapeCase{"a+b", "a%2Bb"}, EscapeCase{"  ", "%20%20"},
                                           EscapeCase{"x-y_z.*9", "x-y_z.*9"},
                                           EscapeCase{"a&b=c?d#e/f", "a%26b%3Dc%3Fd%23e%2Ff"},
                                           EscapeCase{"Öneri:\n", "%C3%96neri%3A%0A"}, EscapeCase{"", ""}),
                         PrintedName());

TEST_F(Sharing, TheFeedbackMailOpensEscapedThroughTheOpener) {
    GeneralUtils::supportMail = "help@dravio.test";
    // Only the subject and the body are escaped, the address is not. The & inside the body has to
    // become %26, or it would end the body and begin another field of the link.
    EXPECT_EQ(GeneralUtils::mailLink("Bug report", "It crashed & quit"),
              "mailto:help@dravio.test?subject=Bug%20report&body=It%20crashed%20%26%20quit");
    ASSERT_TRUE(GeneralUtils::SendEmail("Hello there"));
    ASSERT_EQ(started.size(), 1u);
    // The argument after the program's name, valid as long as the list of launches is not changed.
    const std::string& link = started[0][1];
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the link begins with the text. The label's own slash, blanks and colon are escaped as well.
    EXPECT_EQ(link.rfind("mailto:help@dravio.test?subject=Suggestion%2FBug%20Report%20from%20user%3A%20", 0), 0u)
        << link;
    // Unescaped, the subject ends in " (Build: 2.1)", and the body follows at once.
    EXPECT_NE(link.find("%20%28Build%3A%202.1%29&body=Hello%20there"), std::string::npos) << link;
    // A mailto link has no rule that turns a plus into a blank; the reader of the mail would see
    // the plus signs.
    EXPECT_EQ(link.find('+'), std::string::npos) << link;
    EXPECT_EQ(link.find(' '), std::string::npos) << link;

    // No address set: no mail, nothing opened.
    GeneralUtils::supportMail.clear();
    EXPECT_FALSE(GeneralUtils::SendEmail("Hello"));
    // Still the one launch from the mail above, so the refused mail started nothing.
    EXPECT_EQ(started.size(), 1u);
}

struct SubjectCase {
    const char* language;
    const char* subject;
};
void PrintTo(const SubjectCase& c, std::ostream* os) { *os << c.language; }
class MailSubject : public Sharing, public ::testing::WithParamInterface<SubjectCase> {};

// Only Turkish reads the table; every other language the fixed English words.
TEST_P(MailSubject, ComesFromTheTableOnlyInTurkish) {
    std::string err;
    // The texts stand in the order of the languages. English and German have words of their own in
    // the table that differ from the fixed ones, so reading the table for them would be noticed.
    ASSERT_TRUE(Localization::loadJson(Json::parse(R"({"languages": ["English", "German", "Turkish"],
        "keys": {"label_mail_subject": ["Table English", "Table German", "Kullanıcıdan Öneri"]}})"),
                                       "test table"));
    Localization::setLanguage(GetParam().language);
    EXPECT_EQ(GeneralUtils::mailSubjectLabel(), GetParam().subject);
}

INSTANTIATE_TEST_SUITE_P(Languages, MailSubject,
                         ::testing::Values(SubjectCase{"Turkish", "Kullanıcıdan Öneri"},
                                           SubjectCase{"German", "Suggestion/Bug Report from user:"},
                                           SubjectCase{"English", "Suggestion/Bug Report from user:"}),
                         PrintedName());

TEST_F(Sharing, PagesOpenTheirAddressesFromTheSettingsAndNothingElse) {
    // The stream is a temporary and closes at the end of this statement, so the whole file is
    // written before the addresses are loaded from it.
    std::ofstream(data.path() / "settings.json") << R"json({"links": {
        "storeScheme": "market",
        "appPage": "https://dravio.test/app",
        "moreAppsPage": "https://dravio.test/more",
        "otherGamePage1": "market://details?id=com.dravio",
        "zephPage": "javascript:alert(1)",
        "facebookPage": "file:///etc/passwd",
        "twitterPage": 42,
        "otherGamePage3": "https://dravio.test/three"}})json";
    // Has to exist before the loading, or the error about the number would not be captured.
    dravio::testing::LogCapture logs;
    GeneralUtils::loadAddresses(data.path());
    EXPECT_EQ(logs.errors().size(), 1u);  // the number where an address belongs

    // The page functions are static and take nothing, so a plain function pointer is enough to
    // walk them in one loop.
    struct Page {
        bool (*open)();
        const char* opens;  // nullptr: nothing
    };
    // The market address opens because the settings name that store scheme. The javascript and
    // file addresses are refused when the page is opened, without an error at loading. The number
    // is dropped, and the two other pages that open nothing have no entry in the settings.
    const Page pages[] = {
        {&GeneralUtils::goToAppPage, "https://dravio.test/app"},
        {&GeneralUtils::goToOtherGamePage1, "market://details?id=com.dravio"},
        {&GeneralUtils::openMoreAppsPage, "https://dravio.test/more"},
        {&GeneralUtils::goToZephPage, nullptr},
        {&GeneralUtils::OpenFacebookPage, nullptr},
        {&GeneralUtils::OpenTwitterPage, nullptr},
        {&GeneralUtils::goToGGSPage, nullptr},
        {&GeneralUtils::goToOtherGamePage3, "https://dravio.test/three"},
        {&GeneralUtils::goToOtherGamePage4, nullptr},
    };
    for (const Page& p : pages) {
        // Emptied for each page, so a launch is counted for the page that caused it.
        started.clear();
        EXPECT_EQ(p.open(), p.opens != nullptr);
        if (p.opens) {
            ASSERT_EQ(started.size(), 1u) << p.opens;
            EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", p.opens}));
        } else {
            // gtest evaluates the streamed text only when the check fails, so the empty list is
            // not indexed here.
            EXPECT_TRUE(started.empty()) << started[0][1];
        }
    }
    // The settings hold no address for this number.
    EXPECT_FALSE(GeneralUtils::goToOtherGamePage(6));
}

// The button asks the run's HUD, whose share goes to the program's share component.
TEST_F(Sharing, TheShareButtonSharesThroughTheHudOfTheObjectNamedHUDManager) {
    useTimeZone("UTC0");
    AndroidNativeShare::clock = [] { return kAt; };
    GeneralUtils::appPage = "https://dravio.test/app";
    // The name counts as much as the component: the button looks for its HUD under it.
    GameObject* hudObject = world().create("HUDManager");
    auto* hud = hudObject->addComponent<HUDManager>();
    auto* button = world().create("ShareBtn")->addComponent<ShareButton>();
    // The button's link to the HUD is checked only after a frame has run.
    frames(1);
    EXPECT_EQ(button->osdManager.get(), hud);
    button->OnClick();
    frames(3);
    EXPECT_EQ(readFile(data.path() / "2026-12-24-093015.png"), "shot 1");
    ASSERT_NE(AndroidNativeShare::Instance(), nullptr);
    EXPECT_EQ(AndroidNativeShare::Instance()->shared, 1);

    // Captured from here on, so that the count below holds only what the click without a HUD logs.
    dravio::testing::LogCapture logs;
    // The button found this HUD earlier, so the click after its destruction shows that a link to a
    // dead object is noticed: one error, no crash and no further share.
    world().destroy(hudObject);
    frames(1);
    button->OnClick();
    frames(3);
    ASSERT_EQ(logs.errors().size(), 1u);
    EXPECT_NE(logs.errors()[0].find("no HUDManager"), std::string::npos) << logs.errors()[0];
    EXPECT_EQ(AndroidNativeShare::Instance()->shared, 1);
}

// One setting of a button and what its run should do: the probe's count, the page opened and the
// result.
struct ButtonCase {
    bool withInstance;
    const char* className;
    const char* functionName;
    int bumps;          // what the probe counts afterwards
    const char* opens;  // the page opened, nullptr: none
    bool runs;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << (c.withInstance ? "on an object " : "static ") << c.className << " " << c.functionName;
}
class GuiButtons : public Sharing, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GuiButtons, RunTheNamedOperationOrSayWhyNot) {
    const ButtonCase& c = GetParam();
    GeneralUtils::appPage = "https://dravio.test/app";
    GameObject* target = world().create("Target");
    auto* probe = target->addComponent<ProbeComponent>();
    auto* button = world().create("Btn")->addComponent<GUIButton>();
    // Without this the button has no target, and only static operations can be reached.
    if (c.withInstance) button->instance = target;
    button->className = c.className;
    button->functionName = c.functionName;
    dravio::testing::LogCapture logs;
    // The result, the probe, the launches and the log are all checked for each case, so an
    // operation that runs but reports failure, or fails without a word, is noticed.
    EXPECT_EQ(button->run(), c.runs);
    EXPECT_EQ(probe->count, c.bumps);
    if (c.opens) {
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0][1], c.opens);
    } else {
        EXPECT_TRUE(started.empty());
    }
    if (c.runs) {
        EXPECT_TRUE(logs.errors().empty());
    } else {
        // A refused run logs exactly one error, and it names the button's object, so that the
        // wrongly set button can be found in a scene.
        ASSERT_EQ(logs.errors().size(), 1u);
        EXPECT_NE(logs.errors()[0].find("'Btn'"), std::string::npos) << logs.errors()[0];
    }
}

// bump works on a component, so it runs with a target and is refused without one. An unknown
// class, an operation that is not offered and empty names each end in a refusal, with nothing
// counted and nothing opened.
INSTANTIATE_TEST_SUITE_P(
    Actions, GuiButtons,
    ::testing::Values(ButtonCase{true, "ProbeComponent", "bump", 1, nullptr, true},
                      ButtonCase{false, "GeneralUtils", "goToAppPage", 0, "https://dravio.test/app", true},
                      // the target lacks the class: a static operation of that name still runs
                      ButtonCase{true, "GeneralUtils", "goToAppPage", 0, "https://dravio.test/app", true},
                      ButtonCase{true, "ProbeComponent", "noSuchThing", 0, nullptr, false},
                      ButtonCase{false, "ProbeComponent", "bump", 0, nullptr, false},
                      ButtonCase{false, "GeneralUtils", "format", 0, nullptr, false},
                      ButtonCase{false, "NoSuchClass", "goToAppPage", 0, nullptr, false},
                      ButtonCase{true, "", "", 0, nullptr, false}),
    PrintedName());

}  // namespace
}  // namespace dravio::test

namespace dravio::test {
namespace {

// A run without a window (tests, scripts, CI) never starts a browser or a file manager, even
// where the desktop's opener is installed: it only says what it would open.
TEST_F(Sharing, AHeadlessProgramOnlyLogsTheLinksItWouldOpen) {
    // Takes the fixture's recorder away; with it in place nothing would be started anyway and the
    // test would prove nothing.
    platform::setLauncher(nullptr);
    // Goes to the front of PATH with an xdg-open of its own, so a launch that should not happen
    // would find this script first and leave a trace.
    dravio::testing::TempDir bin;
    const auto marker = bin.path() / "opened";
    const auto opener = bin.path() / "xdg-open";
    // Appends its argument as a line, so several runs leave several lines in the order they wrote
    // them. The quotes keep a path with blanks in one piece.
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << marker.string() << "'\n";
    // Without the right to execute, the script would be passed over in the PATH search and the
    // test would pass for the wrong reason.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Copied into a string, because the next setenv may invalidate the pointer.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);

    installSharing(data.path(), true);
    dravio::testing::LogCapture logs;
    // Both calls report success: to the caller a link that was only logged counts as opened.
    EXPECT_TRUE(platform::openLink("https://dravio.test/app"));
    EXPECT_TRUE(platform::openFolder(data.path()));
    // The same opener started for real after them: once its line is in, an opener the headless
    // program had started before it would have written its own line first.
    ASSERT_TRUE(platform::spawnProgram({{opener.string(), "after"}, ""}));
    ::setenv("PATH", path.c_str(), 1);
    // Reads the file anew at each call. While the script has not written yet, the file is missing
    // and the result is empty, so waiting can begin at once.
    auto written = [&] {
        std::ifstream in(marker);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Waits at most 3000 times 10 ms, about 30 s, and stops as soon as the line is there.
    for (int i = 0; i < 3000 && written().find("after") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(written(), "after\n") << "only the opener started for real ran";
    bool said = false;
    for (const auto& l : logs.lines()) said = said || l.find("xdg-open https://dravio.test/app") != std::string::npos;
    EXPECT_TRUE(said);
    // The promotions' links take the same way out, and the same refusals.
    started.clear();
    // From here on launches are recorded again, so the links below can be compared by program and
    // argument.
    platform::setLauncher([this](const platform::Launch& l) {
        started.push_back(l.argv);
        return true;
    });
    EXPECT_TRUE(CrossPromoManager::OpenLink("https://dravio.test/tile"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://dravio.test/tile"}));
    EXPECT_FALSE(CrossPromoManager::OpenLink("market://details?id=x"));  // no store scheme set
    EXPECT_EQ(started.size(), 1u);
    // The menu does not depend on the promotions' opener: with that cleared, the terms still
    // arrive as the second launch.
    CrossPromoManager::linkOpener = nullptr;
    MenuLinks::open("https://dravio.test/terms", "the terms");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1], (std::vector<std::string>{"xdg-open", "https://dravio.test/terms"}));
    MenuLinks::reset();
    // The program's share component and F9 taker are there for every scene.
    EXPECT_NE(world().find("AndroidNativeShare"), nullptr);
    EXPECT_NE(world().findComponent<TakeScreenshot>(), nullptr);
}

}  // namespace
}  // namespace dravio::test
