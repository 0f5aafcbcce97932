/*
 * Opens the game's links to pages outside it and composes the feedback mail. loadAddresses fills
 * static strings from the settings, the page methods pass theirs to openPage, and openPage stops
 * at an empty one or hands it to the platform's opener. SendEmail builds its mailto link and goes
 * to the opener directly. Loading, clearing and the script fields all walk the one table
 * addresses() builds, so a settings key and its field name stay the same text.
 */
#include "game/services/general_utils.hpp"

#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/localization.hpp"
#include "platform/os/device_info.hpp"
#include "platform/os/link_opener.hpp"
#include "platform/settings/settings_file.hpp"

namespace dravio {

namespace {

// Pairs a settings key with the static string it fills. The row owns nothing: `value` points at a
// static member, and the texts must outlive the row, as literals do.
struct Address {
    const char* name;
    std::string* value;
    const char* about;
};

std::vector<Address> addresses() {
    std::vector<Address> out = {
        {"supportMail", &GeneralUtils::supportMail, "the feedback mail's address (without \"mailto:\")"},
        {"appPage", &GeneralUtils::appPage, "this game's store page"},
        {"moreAppsPage", &GeneralUtils::moreAppsPage, "the maker's developer page in the store"},
        {"zephPage", &GeneralUtils::zephPage, "store page of the game promoted in the run's results"},
        {"playServicesPage", &GeneralUtils::playServicesPage, "store page of the games-service app"},
        {"facebookPage", &GeneralUtils::facebookPage, "the maker's page on that social network"},
        {"twitterPage", &GeneralUtils::twitterPage, "the maker's page on that social network"},
    };
    static const char* kOther[GeneralUtils::kOtherGames] = {"otherGamePage1", "otherGamePage2", "otherGamePage3",
                                                            "otherGamePage4", "otherGamePage5"};
    for (int i = 0; i < GeneralUtils::kOtherGames; ++i)
        out.push_back({kOther[i], &GeneralUtils::otherGamePages[static_cast<size_t>(i)],
                       "store page of another of the maker's games"});
    return out;
}

}  // namespace

DRAVIO_STATIC_FIELDS(GeneralUtils) {
    for (const Address& a : addresses()) {
        // The field's functions outlive this loop and the temporary vector behind `a`, so they
        // capture the pointer to the static string and not the row.
        std::string* value = a.value;
        v.property(a.name, PropertyField(
                               "string", [value] { return Json(*value); },
                               [value](const Json& j, FieldContext& ctx) {
                                   if (!j.is_string()) return ctx.fail("expected a text");
                                   *value = j.get<std::string>();
                                   return true;
                               }))
            .unit("address")
            .about(a.about);
    }
    v.property("storeScheme", PropertyField(
                                  "string", [] { return Json(platform::storeScheme()); }, nullptr))
        .about("the store's scheme that opens besides https, http and mailto; empty: none");
}

// Overwrites every address in the table, so after a second call a key gone from the settings
// leaves an empty string and not the former address.
void GeneralUtils::loadAddresses(const std::filesystem::path& dataDir) {
    const auto section = platform::readSettingsSection(dataDir, kSection);
    // The menu opens its store pages through these too.
    for (const Address& a : addresses()) *a.value = platform::settingString(section, a.name, "", kSection);
    platform::loadStoreScheme(dataDir);
}

void GeneralUtils::clearAddresses() {
    for (const Address& a : addresses()) a.value->clear();
}

bool GeneralUtils::openPage(const std::string& address, const char* what, platform::LinkSource source) {
    if (address.empty()) {
        log::info("no address is set for {} (settings.json, \"{}\"): nothing opened", what, kSection);
        return false;
    }
    return platform::openLink(address, source);
}

bool GeneralUtils::goToAppPage() { return openPage(appPage, "this game's store page"); }
bool GeneralUtils::openMoreAppsPage() { return openPage(moreAppsPage, "the developer page"); }
bool GeneralUtils::goToZephPage() { return openPage(zephPage, "the promoted game's page"); }
bool GeneralUtils::goToGGSPage() { return openPage(playServicesPage, "the games-service app's page"); }
bool GeneralUtils::goToGooglePlayServices() { return goToGGSPage(); }
bool GeneralUtils::OpenFacebookPage() { return openPage(facebookPage, "the maker's social page"); }
bool GeneralUtils::OpenTwitterPage() { return openPage(twitterPage, "the maker's social page"); }

bool GeneralUtils::goToOtherGamePage(int n) {
    // Checked before the index is formed: n = 0 would turn into a huge size_t, while n = 5 reads
    // element 4, the last.
    if (n < 1 || n > kOtherGames) {
        log::error("there is no other game number {} (1 to {})", n, kOtherGames);
        return false;
    }
    return openPage(otherGamePages[static_cast<size_t>(n - 1)], "another of the maker's games");
}

// Works in two passes: "a b+c" first becomes "a+b%2Bc", then "a%20b%2Bc". A plus typed in the text
// is already "%2B" by the second pass, so a "+" found there can only be a blank.
std::string GeneralUtils::myEscapeURL(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string form;
    // The bytes are taken unsigned because std::isalnum is undefined for most negative values and
    // a negative c >> 4 would index before kHex. Byte 0xC3 gives 12 and 3, written "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            form += '%';
            form += kHex[c >> 4];
            form += kHex[c & 15];
        }
    }
    std::string out;
    for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string GeneralUtils::mailSubjectLabel() {
    return Localization::language() == "Turkish" ? Localization::get("label_mail_subject") : kMailSubject;
}

// Only subject and body are escaped, so an "&" in them becomes "%26" and cannot start another
// field; supportMail goes in as it stands.
std::string GeneralUtils::mailLink(const std::string& subject, const std::string& body) {
    return "mailto:" + supportMail + "?subject=" + myEscapeURL(subject) + "&body=" + myEscapeURL(body);
}

bool GeneralUtils::SendEmail(const std::string& body) {
    // Tested here because the finished link starts with "mailto:" and so is never empty, even
    // without an address.
    if (supportMail.empty()) {
        log::info("no support mail address is set (settings.json, \"{}\".supportMail): no mail composed", kSection);
        return false;
    }
    const std::string subject = mailSubjectLabel() + " " + platform::deviceModel() + " " + platform::operatingSystem() +
                                " (Build: " + kBuild + ")";
    return platform::openLink(mailLink(subject, body));
}

}  // namespace dravio
