#pragma once
// A named unit of saved values. It keeps its values as text in memory and, when persistent,
// mirrors every change into the platform store:
//   "_tessik_" + unit + "_" + id     the value of that id
//   "_tessik_allkeys_" + unit        the index: every id held, each followed by "%"
// so that the unit can find all its ids again at the next launch.
#include <map>
#include <string>

#include "game/save/save_text.hpp"

namespace dravio {

class StorageUnit {
public:
    StorageUnit(std::string pKey, bool pPersistent);

    // Reads the unit's ids and values back from the store (persistent units that have an index).
    void Load();

    // Stores the value's text when the id is new or `overwrite` is set; a persistent unit then
    // writes the id's value and the index to the store (also when nothing changed).
    void Set(const std::string& pID, const std::string& value, bool overwrite);
    void Set(const std::string& pID, const char* value, bool overwrite);
    void Set(const std::string& pID, int value, bool overwrite);
    void Set(const std::string& pID, float value, bool overwrite);
    void Set(const std::string& pID, bool value, bool overwrite);
    void Set(const std::string& pID, SaveDate value, bool overwrite);
    void SaveValue(const std::string& pID);

    bool Has(const std::string& pID) const;
    // Absent or unreadable values read as "", 0, 0, false and 1990-01-01.
    std::string GetString(const std::string& pID) const;
    int GetInt(const std::string& pID) const;
    float GetFloat(const std::string& pID) const;
    bool GetBool(const std::string& pID) const;
    SaveDate GetDate(const std::string& pID) const;

    // Removes every value (the index key stays in the store).
    void Delete();
    // Removes one id (the index is not rewritten; loading skips ids without a value).
    void Delete(const std::string& pID);

    std::string GetSaveKey(const std::string& pID) const { return "_tessik_" + _key + "_" + pID; }
    std::string IndexKey() const { return "_tessik_allkeys_" + _key; }
    const std::string& StorageKey() const { return _key; }
    bool Persistent() const { return _persistent; }
    const std::map<std::string, std::string>& GetAll() const { return _variables; }

private:
    void setText(const std::string& pID, std::string text, bool overwrite);
    const std::string* find(const std::string& pID) const;

    std::string _key;                               // the unit's name, part of every key it writes
    bool _persistent;                               // whether values are mirrored into the store
    std::map<std::string, std::string> _variables;  // id -> value text
};

}  // namespace dravio
