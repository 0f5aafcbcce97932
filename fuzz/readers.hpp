#pragma once
// The game's readers of outside input, each fed one input the way the game feeds it. The fuzz
// targets call these with generated inputs; the test suite replays the kept inputs (the ones
// that once crashed a reader, and the hostile files of the audit) through the same calls.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dravio::fuzz {

// Sets up what the readers need (a headless engine over the game's data unless one exists, a
// memory store unless one is installed, the logger silenced unless `keepLog`). Safe to call
// more than once.
void setUp(bool keepLog = false);

// An automation script: parsed line by line, and its input and inspect commands run.
void feedScript(std::string_view text);
// A scene file (and the same text as a template): parsed, built and its references resolved.
void feedScene(std::string_view text);
// settings.json: read, its protected-store section put in use, the scrambling checked.
void feedSettings(std::string_view text);
// The whole settings.json, as the start-up reads it: every section through its reader (the
// protected store, the videos, the games service, the analytics, the links, the remote
// configuration), from a data folder of the fuzzer's own.
void feedSettingsFile(std::string_view text);
// A remote-configuration document: its values read, then the promotion list under "ads".
void feedRemoteDocument(std::string_view text);
// The promotion list ("ads"): parsed, and each entry checked as the promotion client checks it.
void feedPromotionList(std::string_view text);
// A stored protected value: decoded with both keys and read back by every typed load (through
// the installed store, which it empties).
void feedProtectedValue(std::string_view text);

}  // namespace dravio::fuzz
