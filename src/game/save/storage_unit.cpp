/*
 * Holds a unit's values as text in a map and mirrors them into the platform store when the unit is
 * persistent. The typed setters turn their value into text and meet in setText, which updates the
 * map and then has SaveValue write the entry and the index. The typed getters read the map alone
 * and parse the text on each call, so the store is read only by Load, which the constructor runs.
 */
#include "game/save/storage_unit.hpp"

#include "engine/core/log.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {

namespace {
constexpr char kIndexSeparator = '%';
}

StorageUnit::StorageUnit(std::string pKey, bool pPersistent) : _key(std::move(pKey)), _persistent(pPersistent) {
    Load();
}

void StorageUnit::Load() {
    if (!_persistent) return;
    auto& store = platform::store();
    const std::string indexKey = IndexKey();
    if (!store.hasKey(indexKey)) return;
    const std::string index = store.getString(indexKey);
    size_t start = 0;
    while (start < index.size()) {
        size_t end = index.find(kIndexSeparator, start);
        if (end == std::string::npos) end = index.size();
        // For the index "a%b%" the first round takes "a" from 0 to 1, the next takes "b" from 2 to
        // 3, and start then becomes 4, the size, which ends the loop. A last id without its "%" is
        // still taken.
        const std::string id = index.substr(start, end - start);
        const std::string key = GetSaveKey(id);
        if (store.hasKey(key)) _variables[id] = store.getString(key);
        start = end + 1;
    }
}

void StorageUnit::setText(const std::string& pID, std::string text, bool overwrite) {
    // The index separates ids with "%": such an id would come back as two unknown ids at the
    // next launch and its value would be lost.
    if (pID.find(kIndexSeparator) != std::string::npos) {
        log::error("storage unit '{}': cannot keep the id '{}', ids must not contain '{}'", _key, pID, kIndexSeparator);
        return;
    }
    auto it = _variables.find(pID);
    if (it == _variables.end())
        _variables.emplace(pID, std::move(text));
    else if (overwrite)
        it->second = std::move(text);
    if (_persistent) SaveValue(pID);
}

void StorageUnit::Set(const std::string& pID, const std::string& value, bool overwrite) {
    setText(pID, value, overwrite);
}
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and std::string needs a user-defined one; "TILT" would be saved as "True".
// Null is stored as empty text.
void StorageUnit::Set(const std::string& pID, const char* value, bool overwrite) {
    setText(pID, value ? value : "", overwrite);
}
void StorageUnit::Set(const std::string& pID, int value, bool overwrite) {
    setText(pID, savetext::fromInt(value), overwrite);
}
void StorageUnit::Set(const std::string& pID, float value, bool overwrite) {
    setText(pID, savetext::fromFloat(value), overwrite);
}
void StorageUnit::Set(const std::string& pID, bool value, bool overwrite) {
    setText(pID, savetext::fromBool(value), overwrite);
}
void StorageUnit::Set(const std::string& pID, SaveDate value, bool overwrite) {
    setText(pID, savetext::fromDate(value), overwrite);
}

void StorageUnit::SaveValue(const std::string& pID) {
    if (!_persistent) return;
    // After setText the id is in the map, so the error below concerns direct calls with an id the
    // unit does not hold.
    const std::string* text = find(pID);
    if (!text) {
        log::error("storage unit '{}': no value '{}' to save", _key, pID);
        return;
    }
    auto& store = platform::store();
    store.setString(GetSaveKey(pID), *text);
    // The index is rebuilt from the whole map on each save, which adds new ids and also drops
    // those deleted since the last one.
    std::string index;
    for (auto& [id, v] : _variables) {
        index += id;
        index += kIndexSeparator;
    }
    store.setString(IndexKey(), index);
}

const std::string* StorageUnit::find(const std::string& pID) const {
    auto it = _variables.find(pID);
    return it == _variables.end() ? nullptr : &it->second;
}

bool StorageUnit::Has(const std::string& pID) const { return find(pID) != nullptr; }

std::string StorageUnit::GetString(const std::string& pID) const {
    const std::string* t = find(pID);
    return t ? *t : std::string();
}

int StorageUnit::GetInt(const std::string& pID) const {
    const std::string* t = find(pID);
    // Text that is not a number reads the same as an absent id; use Has() to tell whether
    // something is stored.
    return t ? savetext::toInt(*t).value_or(0) : 0;
}

float StorageUnit::GetFloat(const std::string& pID) const {
    const std::string* t = find(pID);
    return t ? savetext::toFloat(*t).value_or(0.f) : 0.f;
}

bool StorageUnit::GetBool(const std::string& pID) const {
    const std::string* t = find(pID);
    return t ? savetext::toBool(*t).value_or(false) : false;
}

SaveDate StorageUnit::GetDate(const std::string& pID) const {
    const std::string* t = find(pID);
    if (!t) return savetext::fallbackDate();
    return savetext::toDate(*t).value_or(savetext::fallbackDate());
}

void StorageUnit::Delete() {
    if (_persistent) {
        auto& store = platform::store();
        // The map is the list of keys to remove, so it is cleared only after this loop; otherwise
        // the values would stay in the store and return with the next Load.
        for (auto& [id, v] : _variables) store.deleteKey(GetSaveKey(id));
    }
    _variables.clear();
}

void StorageUnit::Delete(const std::string& pID) {
    auto it = _variables.find(pID);
    if (it == _variables.end()) return;
    if (_persistent) platform::store().deleteKey(GetSaveKey(pID));
    _variables.erase(it);
}

}  // namespace dravio
