#pragma once
// The addresses of the terms of service and the privacy policy, shown on the first-run panel.
// They are configuration, read from the "links" section of <dataDir>/settings.json beside the
// store pages (GeneralUtils):
//
//     { "links": { "termsOfService": "https://...", "privacyPolicy": "https://..." } }
//
// A missing or empty address means "no such page": the menu hides its button. Only http and
// https addresses are taken; anything else (a file, a command, a malformed text) is refused with
// an error naming the key and reads as empty.
#include <filesystem>
#include <string>

namespace dravio::platform {

struct LinkAddresses {
    std::string termsOfService;
    std::string privacyPolicy;

    static LinkAddresses load(const std::filesystem::path& dataDir);
    // Whether a text is an address the game shows a button for: http:// or https:// and a
    // host, no blanks or control characters.
    static bool acceptable(const std::string& address);
};

}  // namespace dravio::platform
