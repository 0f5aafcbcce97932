/*
 * Turns ASCII text into alphabet symbols and back, with small converters between numbers, symbols
 * and binary digits beside it. Encode and Decode walk the same two counters: j steps through the
 * key once per character, m through 0 to 3 once per symbol. Both sides must advance them alike,
 * and must see the same key and alphabet, or the text does not come back.
 */
#include "game/save/xor_encryption_decryption.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "game/save/protected_store_settings.hpp"

namespace dravio {

std::string XOREncryptionDecryption::Encode(const std::string& data, const std::string& key) {
    const auto& alphabet = ProtectedStoreSettings::current().alphabet;
    const size_t L = key.size();
    if (L == 0) {
        log::error("protected store: cannot scramble with an empty key");
        return {};
    }
    std::string out;
    out.reserve(data.size() * 2);
    size_t j = 0;
    int m = 0;
    // Groups run from 0 to 15, so the highest index used is 4 * 15 + 3 = 63.
    auto emit = [&](int n) {
        out += alphabet[static_cast<size_t>(4 * n + m)];
        m = (m + 1) % 4;
    };
    for (char ch : data) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            log::error("protected store: cannot scramble text with non-ASCII characters");
            return {};
        }
        const auto k = static_cast<unsigned char>(key[j]);
        j = (j + 1) % L;
        // With a 5-letter key, 'A' (65) against 'k' (107) gives 65 ^ 107 = 42 and v = 47, sent as
        // groups 2 and 15. The sum fits two groups for keys of up to 128 characters.
        const int v = static_cast<int>(L) + (c ^ k);  // below 256 for ASCII text and key
        emit(v >> 4);
        emit(v & 0xf);
    }
    return out;
}

std::optional<std::string> XOREncryptionDecryption::Decode(const std::string& data, const std::string& key) {
    const int L = static_cast<int>(key.size());
    if (L == 0) return std::nullopt;
    std::string out;
    out.reserve(data.size() / 2);
    size_t j = 0;
    int m = 0;
    int high = -1;  // first group of the character being read
    for (char s : data) {
        const int p = ProtectedStoreSettings::symbolPosition(static_cast<unsigned char>(s));
        if (p < 0) return std::nullopt;
        const int n = (p - m) / 4;  // truncates toward zero
        m = (m + 1) % 4;
        if (n < 0 || n > 15) return std::nullopt;
        if (high < 0) {
            high = n;
            continue;
        }
        // Undoes the example in Encode: groups 2 and 15 give 47, less the key length 5 is 42, and
        // 42 ^ 107 is 65, 'A' again.
        const int v = high * 16 + n;
        high = -1;
        // Below the key's length no character was ever written: the copy was edited.
        if (v < L) return std::nullopt;
        out += static_cast<char>(static_cast<unsigned char>(key[j]) ^ (v - L));
        j = (j + 1) % static_cast<size_t>(L);
    }
    return out;
}

std::string XOREncryptionDecryption::GetB64FromN(int n) {
    const auto& alphabet = ProtectedStoreSettings::current().alphabet;
    if (n < 0 || n >= static_cast<int>(alphabet.size())) return "=";
    return std::string(1, alphabet[static_cast<size_t>(n)]);
}

int XOREncryptionDecryption::GetNFromB64(const std::string& n) {
    if (n.size() != 1) return -1;
    return ProtectedStoreSettings::symbolPosition(static_cast<unsigned char>(n[0]));
}

std::string XOREncryptionDecryption::DecToBinary(int value, int length) {
    std::string digits;
    auto u = static_cast<unsigned>(value);
    // Runs at least once, so 0 still yields a digit; 5 with length 4 gives "101", then "0101".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + (u & 1u)));
        u >>= 1;
    } while (u != 0);
    if (static_cast<int>(digits.size()) < length) digits.insert(0, static_cast<size_t>(length) - digits.size(), '0');
    return digits;
}

int XOREncryptionDecryption::BinToDec(const std::string& Binary) {
    // The encoder's groups are 4 and 8 digits; a longer string saturates instead of overflowing.
    int v = 0;
    for (char c : Binary) {
        // The limit is the largest v for which v * 2 + 1 still fits an int.
        if (v > (std::numeric_limits<int>::max() - 1) / 2) return std::numeric_limits<int>::max();
        v = v * 2 + (c == '1' ? 1 : 0);
    }
    return v;
}

}  // namespace dravio
