#pragma once
// The two scramblings of the protected store: key A for the primary copy, key B for the
// control copy.
#include <optional>
#include <string>

namespace dravio {

class StringEncryptor {
public:
    static std::string EncryptStr(const std::string& valueStr);
    static std::optional<std::string> DecryptStr(const std::string& valueStr);
    static std::string EncryptStrControl(const std::string& valueStr);
    static std::optional<std::string> DecryptStrControl(const std::string& valueStr);
};

}  // namespace dravio
