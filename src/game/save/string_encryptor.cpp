/*
 * Pairs each encoder with its decoder under one shared key: keyA for EncryptStr and DecryptStr,
 * keyB for the two Control methods. The key is looked up in the current settings on each call, so
 * text must be read back under the key that wrote it.
 */
#include "game/save/string_encryptor.hpp"

#include "game/save/protected_store_settings.hpp"
#include "game/save/xor_encryption_decryption.hpp"

namespace dravio {

std::string StringEncryptor::EncryptStr(const std::string& valueStr) {
    return XOREncryptionDecryption::Encode(valueStr, ProtectedStoreSettings::current().keyA);
}
std::optional<std::string> StringEncryptor::DecryptStr(const std::string& valueStr) {
    return XOREncryptionDecryption::Decode(valueStr, ProtectedStoreSettings::current().keyA);
}
std::string StringEncryptor::EncryptStrControl(const std::string& valueStr) {
    return XOREncryptionDecryption::Encode(valueStr, ProtectedStoreSettings::current().keyB);
}
std::optional<std::string> StringEncryptor::DecryptStrControl(const std::string& valueStr) {
    return XOREncryptionDecryption::Decode(valueStr, ProtectedStoreSettings::current().keyB);
}

}  // namespace dravio
