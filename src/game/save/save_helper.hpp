#pragma once
// The doubled store for the values that carry the economy. A logical key K holding text T is
// kept twice in the platform store:
//   EncryptStr(K)        -> EncryptStr(T)          the primary copy
//   EncryptStrControl(K) -> EncryptStrControl(T)   the control copy
// and a value only counts when both copies are there and decode to the same text, so a copy
// edited by hand turns the value back to the caller's default.
#include <string>

namespace dravio {

class SaveHelper {
public:
    // Logical keys and values in ASCII; other text is refused with an error (the old value stays).
    static void SaveString(const std::string& key, const std::string& value);
    static void SaveInt(const std::string& key, int value);
    static void SaveFloat(const std::string& key, float value);
    static void SaveBool(const std::string& key, bool value);

    static bool HasKey(const std::string& key);
    static std::string LoadString(const std::string& key, const std::string& defaultValue);
    static int LoadInt(const std::string& key, int defaultValue);
    static float LoadFloat(const std::string& key, float defaultValue);
    static bool LoadBool(const std::string& key, bool defaultValue);

    // Writes the whole platform store to disk now.
    static void WriteToDisc();
};

}  // namespace dravio
