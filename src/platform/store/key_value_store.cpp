/*
 * Keeps typed values in a map in memory and tells subclasses about each change, so that one that
 * persists can record what to write. Setters go through put(), deletions through deleteKey() or
 * deleteAll(); each updates the map and the unsaved flag before calling its hook, changed() or
 * clearedAll(). The code also owns one process-wide store, which store() makes on demand and
 * setStore() swaps.
 */
#include "platform/store/key_value_store.hpp"

#include "engine/core/log.hpp"

namespace dravio::platform {

bool MemoryKeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::vector<std::string> MemoryKeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (auto& [k, v] : values_) out.push_back(k);
    return out;
}

std::string MemoryKeyValueStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

int MemoryKeyValueStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float MemoryKeyValueStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

// Counts as a change even when the new value equals the old one. The hook gets a pointer into the
// map, so an override that needs the value later must copy it: the next put() on the key
// overwrites it in place.
void MemoryKeyValueStore::put(const std::string& key, StoredValue v) {
    auto& slot = values_[key];
    slot = std::move(v);
    unsaved_ = true;
    changed(key, &slot);
}

void MemoryKeyValueStore::setString(const std::string& key, const std::string& value) { put(key, value); }
void MemoryKeyValueStore::setInt(const std::string& key, int value) { put(key, value); }
void MemoryKeyValueStore::setFloat(const std::string& key, float value) { put(key, value); }

void MemoryKeyValueStore::deleteKey(const std::string& key) {
    // Deleting an absent key leaves the flag and the hook alone, so it causes no save.
    if (values_.erase(key) == 0) return;
    unsaved_ = true;
    changed(key, nullptr);
}

// Counts as a change even on an empty store; a subclass that only drops loaded values must call
// markSaved() afterwards.
void MemoryKeyValueStore::deleteAll() {
    values_.clear();
    unsaved_ = true;
    clearedAll();
}

bool MemoryKeyValueStore::save() {
    unsaved_ = false;
    return true;
}

void MemoryKeyValueStore::changed(const std::string&, const StoredValue*) {}
void MemoryKeyValueStore::clearedAll() {}

// ---------------------------------------------------------------- the process-wide store

namespace {
std::unique_ptr<KeyValueStore> g_store;
}

KeyValueStore& store() {
    if (!g_store) {
        log::warn("no saved-progress store was set up; keeping values in memory only, nothing will be kept "
                  "after the game closes");
        g_store = std::make_unique<MemoryKeyValueStore>();
    }
    return *g_store;
}

std::unique_ptr<KeyValueStore> setStore(std::unique_ptr<KeyValueStore> s) {
    // After the swap `s` holds the old store, so a caller that ignores the result destroys it when
    // the new one is already in place. References from store() to the old one die with it.
    std::swap(g_store, s);
    return s;
}

bool hasStore() { return g_store != nullptr; }

}  // namespace dravio::platform
