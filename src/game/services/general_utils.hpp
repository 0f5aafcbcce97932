#pragma once
// GeneralUtils — the game's pages outside itself: this game's store page, the maker's other
// games and pages, and the feedback mail. Every address is a setting, read at start-up from
// the "links" section of <dataDir>/settings.json:
//
//     { "links": { "storeScheme": "", "supportMail": "help@...", "appPage": "https://...",
//                  "moreAppsPage": "...", "zephPage": "...", "playServicesPage": "...",
//                  "facebookPage": "...", "twitterPage": "...",
//                  "otherGamePage1": "...", ... "otherGamePage5": "..." } }
//
// The menu opens "appPage" (the rate button) and "moreAppsPage" (the developer page) from here
// too, and hides a button whose address is not an http or https one.
// An address that is not set opens nothing (said in the log); every one that is set goes
// through the guarded opener, which opens only https, http, mailto and the store's scheme.
#include <array>
#include <filesystem>
#include <string>

#include "platform/os/link_opener.hpp"

namespace dravio {

class GeneralUtils {
public:
    static constexpr const char* kSection = "links";
    static constexpr const char* kBuild = "2.1";  // the build number the feedback mail names
    static constexpr int kOtherGames = 5;

    // ---- the addresses (settings; scripts read and set them as GeneralUtils.<name>) ----
    static inline std::string supportMail;       // the feedback mail's address, without "mailto:"
    static inline std::string appPage;           // this game's store page
    static inline std::string moreAppsPage;      // the maker's developer page in the store
    static inline std::string zephPage;          // the game promoted in the run's results
    static inline std::string playServicesPage;  // the store page of the games-service app
    static inline std::string facebookPage;
    static inline std::string twitterPage;
    static inline std::array<std::string, kOtherGames> otherGamePages;  // more of the maker's games

    // Reads the addresses from the settings (missing ones are empty; a wrong type is logged).
    static void loadAddresses(const std::filesystem::path& dataDir);
    static void clearAddresses();

    // ---- the pages; each true when the opener was started ----
    static bool goToAppPage();
    static bool openMoreAppsPage();
    static bool goToZephPage();
    static bool goToGGSPage();
    static bool goToGooglePlayServices();
    static bool OpenFacebookPage();
    static bool OpenTwitterPage();
    static bool goToOtherGamePage(int n);  // n = 1 .. kOtherGames
    static bool goToOtherGamePage1() { return goToOtherGamePage(1); }
    static bool goToOtherGamePage2() { return goToOtherGamePage(2); }
    static bool goToOtherGamePage3() { return goToOtherGamePage(3); }
    static bool goToOtherGamePage4() { return goToOtherGamePage(4); }
    static bool goToOtherGamePage5() { return goToOtherGamePage(5); }

    // ---- the feedback mail ----
    // Opens "mailto:<supportMail>?subject=<subject>&body=<body>", the subject being the
    // localized mail subject, the device model, the operating system and the build.
    static bool SendEmail(const std::string& body);
    // The mail link SendEmail opens for `subject` and `body`.
    static std::string mailLink(const std::string& subject, const std::string& body);
    // Form escaping (letters, digits and "-_.*" stay, a blank becomes "+", every other byte
    // "%XX"), then every "+" written as "%20": mail programs keep a "+" as it stands.
    static std::string myEscapeURL(const std::string& text);
    // The fixed English mail subject every language but Turkish uses.
    static constexpr const char* kMailSubject = "Suggestion/Bug Report from user:";
    // The subject's first words: the table's text in Turkish, in every other language the
    // fixed English one. The menu's LocalizeAtlas shows the same label.
    static std::string mailSubjectLabel();

    // Opens `address` for the page `what`; nothing (logged) when it is empty. A link from the
    // network opens only as https or the store's scheme.
    static bool openPage(const std::string& address, const char* what,
                         platform::LinkSource source = platform::LinkSource::Game);
};

}  // namespace dravio
