/*
 * Chooses the two scrambling keys and the alphabet of the protected store, and keeps the set in
 * use in one process-wide object beside a reverse table from symbol to position. Text or a file is
 * parsed first, then each entry is checked by itself and replaces the built-in value only when it
 * passes. The result takes effect when use() installs it. At start-up the check of the saved
 * progress comes after that step, so that it judges the keys just installed.
 */
#include "game/save/protected_store_settings.hpp"

#include <nlohmann/json.hpp>

#include <set>

#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "game/save/secure_save_game_manager.hpp"

namespace dravio {

namespace {

// The table is derived from settings.alphabet, so index() has to run again after each change of
// the settings.
struct Active {
    ProtectedStoreSettings settings = ProtectedStoreSettings::builtIn();
    std::array<int, 256> positions{};
    Active() { index(); }
    void index() {
        // Without this, symbols of the previous alphabet would keep their old positions instead of
        // reading as -1.
        positions.fill(-1);
        for (size_t i = 0; i < settings.alphabet.size(); ++i)
            positions[static_cast<unsigned char>(settings.alphabet[i])] = static_cast<int>(i);
    }
};

Active& active() {
    // Built on the first call, so current() and symbolPosition() already answer with the built-in
    // values before use() has run.
    static Active a;
    return a;
}

}  // namespace

// These values go into use unchecked and replace each rejected entry, so they must themselves pass
// keyProblem and alphabetProblem, and the two keys must differ.
ProtectedStoreSettings ProtectedStoreSettings::builtIn() {
    return {"vormelika", "tasudrenk", "pkceEKQ9jbCiYvdR7ISqnNoZ45g1fGlu_0PAUM26LFx-yWaDHmT.sOBV83wtXJzhr"};
}

std::string ProtectedStoreSettings::keyProblem(const std::string& key) {
    if (key.size() != kKeyLength)
        return "has " + std::to_string(key.size()) + " letters, not " + std::to_string(kKeyLength);
    for (char c : key)
        if (c < 'a' || c > 'z') return "holds '" + std::string(1, c) + "', only lower-case letters a to z serve";
    return {};
}

std::string ProtectedStoreSettings::alphabetProblem(const std::string& alphabet) {
    if (alphabet.size() != kAlphabetLength)
        return "has " + std::to_string(alphabet.size()) + " symbols, not " + std::to_string(kAlphabetLength);
    std::set<char> seen;
    for (char c : alphabet) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c < 0x20 || c > 0x7e) return "holds a character that is not printable ASCII";
        if (!seen.insert(c).second) return "holds '" + std::string(1, c) + "' twice";
    }
    return {};
}

ProtectedStoreSettings ProtectedStoreSettings::fromFile(const std::filesystem::path& file) {
    // The shared reading of settings.json: limited, and said once in the log when it is bad.
    return fromDocument(platform::readSettingsFile(file), file.string());
}

ProtectedStoreSettings ProtectedStoreSettings::fromText(std::string_view text, const std::string& label) {
    std::string why;
    auto parsed = parseJsonLimited(text, why, JsonLimits{kMaxSettingsBytes, platform::kMaxSettingsDepth});
    if (!parsed) {
        log::error("{}:{} (not valid JSON); the protected store uses its built-in keys", label, why);
        return builtIn();
    }
    return fromDocument(*parsed, label);
}

ProtectedStoreSettings ProtectedStoreSettings::fromDocument(const nlohmann::json& j, const std::string& label) {
    ProtectedStoreSettings out = builtIn();
    if (!j.is_object() || !j.contains("protectedStore")) return out;
    const auto& section = j["protectedStore"];
    if (!section.is_object()) {
        log::error("{}: \"protectedStore\" must be an object; the protected store uses its built-in keys", label);
        return out;
    }

    auto read = [&](const char* name, std::string& target, auto problemOf) {
        if (!section.contains(name)) return;
        const auto& v = section[name];
        if (!v.is_string()) {
            log::error("{}: protectedStore.{} must be a text; using the built-in one", label, name);
            return;
        }
        const std::string s = v.get<std::string>();
        const std::string problem = problemOf(s);
        if (!problem.empty()) {
            log::error("{}: protectedStore.{} {}; using the built-in one", label, name, problem);
            return;
        }
        target = s;
    };
    read("keyA", out.keyA, keyProblem);
    read("keyB", out.keyB, keyProblem);
    read("alphabet", out.alphabet, alphabetProblem);
    // Compared after both reads, because one entry alone can cause the clash: a file that gives
    // only keyA, equal to the built-in keyB, passes keyProblem and still ends here. Both keys go
    // back together, while an accepted alphabet stays.
    if (out.keyA == out.keyB) {
        log::error("{}: protectedStore.keyA and keyB are the same; using the built-in keys", label);
        out.keyA = builtIn().keyA;
        out.keyB = builtIn().keyB;
    }
    return out;
}

const ProtectedStoreSettings& ProtectedStoreSettings::current() { return active().settings; }

int ProtectedStoreSettings::symbolPosition(unsigned char symbol) { return active().positions[symbol]; }

void ProtectedStoreSettings::use(const ProtectedStoreSettings& s) {
    // Never run the encoder on keys that would garble the saves.
    if (!keyProblem(s.keyA).empty() || !keyProblem(s.keyB).empty() || s.keyA == s.keyB ||
        !alphabetProblem(s.alphabet).empty()) {
        log::error("protected store settings rejected (keys or alphabet invalid); keeping the ones in use");
        return;
    }
    active().settings = s;
    active().index();
}

void ProtectedStoreSettings::loadAtStartUp(const std::filesystem::path& dataDir) {
    use(fromFile(dataDir / "settings.json"));
    SecureSaveGameManager::checkKeysReadTheStore();
}

}  // namespace dravio
