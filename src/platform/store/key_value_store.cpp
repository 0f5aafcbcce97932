/*
 * Holds typed values in a map and reports each change to the hooks `changed` and `clearedAll`,
 * which a derived store overrides to persist it. The rest keeps the process-wide store, the merge
 * rule and the reload callback in globals without a lock, so their users must not race on them.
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

// The stored type must match exactly, as `get_if` converts nothing: after setInt(k, 5),
// getFloat(k, 1.f) gives 1, not 5.
float MemoryKeyValueStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

// The value is in place and the store marked unsaved before the hook runs, so an override sees the
// new state. Writing an equal value still counts as a change.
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
    // Deleting an absent key is no change: the hook stays silent and the unsaved flag is
    // untouched.
    if (values_.erase(key) == 0) return;
    unsaved_ = true;
    changed(key, nullptr);
}

// Unlike deleteKey, this counts as a change even on an empty store, and the hook runs once, not
// per key.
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
MergeRule g_mergeRule;
std::function<void()> g_reloaded;

const StoredValue* find(const StoredValues& v, const std::string& key) {
    auto it = v.find(key);
    return it == v.end() ? nullptr : &it->second;
}

// Two nulls are equal (the key is absent on both sides), one null is not. The variant compares
// types too, so int 1 differs from float 1.
bool same(const StoredValue* a, const StoredValue* b) { return a == b || (a && b && *a == *b); }
}  // namespace

// Starts from `theirs` and applies only what differs between `base` and `ours`. With base {a:1,
// b:2}, theirs {a:5, b:2, c:3} and ours {a:1, b:4}, the result is {a:5, b:4, c:3}.
StoredValues defaultMerge(const StoreMerge& m) {
    StoredValues out = m.theirs;
    auto bringIn = [&](const std::string& key) {
        const StoredValue* mine = find(m.ours, key);
        if (same(mine, find(m.base, key))) return;  // not this session's change
        if (mine)
            out[key] = *mine;
        else
            out.erase(key);
    };
    for (const auto& [k, v] : m.ours) bringIn(k);
    // Keys gone from `ours` were deleted by this session; the first loop cannot see them.
    for (const auto& [k, v] : m.base)
        if (!m.ours.count(k)) bringIn(k);
    return out;
}

void setMergeRule(MergeRule rule) { g_mergeRule = std::move(rule); }

StoredValues mergeStoreValues(const StoreMerge& m) { return g_mergeRule ? g_mergeRule(m) : defaultMerge(m); }

void setStoreReloaded(std::function<void()> reloaded) { g_reloaded = std::move(reloaded); }

void storeReloaded(const KeyValueStore& from) {
    // Only the store the game reads: one being closed has nobody left to tell.
    if (g_reloaded && g_store.get() == &from) g_reloaded();
}

KeyValueStore& store() {
    if (!g_store) {
        log::warn(
            "no saved-progress store was set up; keeping values in memory only, nothing will be kept "
            "after the game closes");
        g_store = std::make_unique<MemoryKeyValueStore>();
    }
    return *g_store;
}

std::unique_ptr<KeyValueStore> setStore(std::unique_ptr<KeyValueStore> s) {
    // After the swap `s` holds the former store, null if there was none. The caller decides when
    // it is destroyed, and references from store() to it last only until then.
    std::swap(g_store, s);
    return s;
}

bool hasStore() { return g_store != nullptr; }

}  // namespace dravio::platform
