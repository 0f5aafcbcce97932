/*
 * Keeps each protected value as two differently scrambled copies and reads it only when both
 * agree. Saves turn the value into text and end in SaveString, which sets both copies; loads get
 * the agreed text first and then parse it, and a failure at either stage gives the caller's
 * default. Saving only hands the copies to the platform store, so a caller that needs them on disk
 * at once calls WriteToDisc afterwards.
 */
#include "game/save/save_helper.hpp"

#include <optional>

#include "engine/core/log.hpp"
#include "game/save/save_text.hpp"
#include "game/save/string_encryptor.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {

namespace {

bool isAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The agreed text of a logical key, when both copies are present and readable.
std::optional<std::string> agreedText(const std::string& key) {
    // SaveString refuses such keys, so there is no copy to look for.
    if (!isAscii(key)) return std::nullopt;
    auto& store = platform::store();
    const std::string primaryKey = StringEncryptor::EncryptStr(key);
    const std::string controlKey = StringEncryptor::EncryptStrControl(key);
    if (!store.hasKey(primaryKey) || !store.hasKey(controlKey)) return std::nullopt;
    auto primary = StringEncryptor::DecryptStr(store.getString(primaryKey));
    auto control = StringEncryptor::DecryptStrControl(store.getString(controlKey));
    // A copy that does not decode counts the same as a mismatch. A primary of "900" beside a
    // control of "500" gives nothing, so neither amount is used.
    if (!primary || !control || *primary != *control) return std::nullopt;
    return primary;
}

}  // namespace

void SaveHelper::SaveString(const std::string& key, const std::string& value) {
    if (!isAscii(key) || !isAscii(value)) {
        log::error("protected store: '{}' not saved, keys and values must be ASCII text", key);
        return;
    }
    auto& store = platform::store();
    // Both copies must come from the same text. If just one were replaced, agreedText would see a
    // mismatch and the value would read as its default.
    store.setString(StringEncryptor::EncryptStr(key), StringEncryptor::EncryptStr(value));
    store.setString(StringEncryptor::EncryptStrControl(key), StringEncryptor::EncryptStrControl(value));
}

void SaveHelper::SaveInt(const std::string& key, int value) { SaveString(key, savetext::fromInt(value)); }
void SaveHelper::SaveFloat(const std::string& key, float value) { SaveString(key, savetext::fromFloat(value)); }
void SaveHelper::SaveBool(const std::string& key, bool value) { SaveString(key, savetext::fromBool(value)); }

// Tells that the copies agree, not that the text suits a type: with "abc" stored this is true, yet
// LoadInt still returns its default.
bool SaveHelper::HasKey(const std::string& key) { return agreedText(key).has_value(); }

std::string SaveHelper::LoadString(const std::string& key, const std::string& defaultValue) {
    return agreedText(key).value_or(defaultValue);
}

int SaveHelper::LoadInt(const std::string& key, int defaultValue) {
    auto t = agreedText(key);
    return t ? savetext::toInt(*t).value_or(defaultValue) : defaultValue;
}

float SaveHelper::LoadFloat(const std::string& key, float defaultValue) {
    auto t = agreedText(key);
    return t ? savetext::toFloat(*t).value_or(defaultValue) : defaultValue;
}

bool SaveHelper::LoadBool(const std::string& key, bool defaultValue) {
    auto t = agreedText(key);
    return t ? savetext::toBool(*t).value_or(defaultValue) : defaultValue;
}

void SaveHelper::WriteToDisc() { platform::store().save(); }

}  // namespace dravio
