#pragma once
// The scrambling of the protected store. Each character is XOR-ed with the next letter of the
// key, offset by the key's length and written as 8 binary digits; the digits go out four at a
// time, each group n as the alphabet symbol 4n + m where m cycles 0, 1, 2, 3. Two symbols per
// character; the alphabet's last symbol is never produced.
#include <optional>
#include <string>

namespace dravio {

class XOREncryptionDecryption {
public:
    // Text in ASCII only (all the protected store keeps: keys, numbers, "True"/"False"); other
    // text cannot be written in 8 digits per character and encodes as "" with an error logged.
    static std::string Encode(const std::string& data, const std::string& key);
    // Nothing when a symbol is not in the alphabet or stands for a group outside 0..15 (a copy
    // edited by hand); a trailing half character is ignored.
    static std::optional<std::string> Decode(const std::string& data, const std::string& key);

    // The alphabet symbol at position n; "=" outside the alphabet.
    static std::string GetB64FromN(int n);
    // Position of a symbol in the alphabet, -1 if absent.
    static int GetNFromB64(const std::string& n);
    // Binary digits of value, most significant first, left-padded with "0" to `length`.
    static std::string DecToBinary(int value, int length);
    // A string of binary digits as a number.
    static int BinToDec(const std::string& Binary);
};

}  // namespace dravio
