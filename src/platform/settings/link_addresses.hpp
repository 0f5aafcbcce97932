#pragma once
// The addresses the game's buttons open: the terms of service, the privacy policy, this game's
// store page, the maker's developer page and the store pages of three other games of the maker
// (the promotion tiles' fallbacks). They are configuration, read from the "links" section of
// <dataDir>/settings.json:
//
//     { "links": { "termsOfService": "https://...", "privacyPolicy": "https://...",
//                  "appPage": "...", "developerPage": "...",
//                  "otherGame1": "...", "otherGame2": "...", "otherGame3": "..." } }
//
// A key that is missing keeps the built-in address; an empty text means "no such page" (the
// menu hides its button). Only http and https addresses are taken: anything else (a file, a
// command, a malformed text) is refused with an error naming the key and reads as empty.
#include <filesystem>
#include <string>

namespace dravio::platform {

struct LinkAddresses {
    std::string termsOfService;
    std::string privacyPolicy;
    std::string appPage;        // this game's store page (the rate button)
    std::string developerPage;  // the maker's developer page in the store (more games)
    std::string otherGame1;     // fallback of the main promotion popup
    std::string otherGame2;     // fallback of the quit dialog's first tile
    std::string otherGame3;     // fallback of the quit dialog's second tile

    static LinkAddresses builtIn();
    // The built-in addresses with the settings file's "links" section over them.
    static LinkAddresses load(const std::filesystem::path& dataDir);
    // Whether a text is an address the game opens: http:// or https:// and a host, no blanks
    // or control characters.
    static bool acceptable(const std::string& address);
};

}  // namespace dravio::platform
