#pragma once
// The platform's persistent key-value store: typed values under text keys, kept in memory and
// written to disk on save(). Everything the game remembers between launches goes through it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace dravio::platform {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool hasKey(const std::string& key) const = 0;
    // Every key held, in order.
    virtual std::vector<std::string> keys() const = 0;
    // A value of another type than the one asked for reads as the default.
    virtual std::string getString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual int getInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float getFloat(const std::string& key, float defaultValue = 0.f) const = 0;

    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;

    // Writes every change to disk now. False (with the error logged) when the disk refused it;
    // the changes are then kept and go out with the next save.
    virtual bool save() = 0;
    // Whether anything changed since the last successful save.
    virtual bool hasUnsavedChanges() const = 0;
};

// One stored value with its type, as both backends keep it.
using StoredValue = std::variant<std::string, int, float>;
using StoredValues = std::map<std::string, StoredValue>;

// The store without a disk: tests, and the fallback when no store has been set up.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool hasKey(const std::string& key) const override;
    std::vector<std::string> keys() const override;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const override;
    int getInt(const std::string& key, int defaultValue = 0) const override;
    float getFloat(const std::string& key, float defaultValue = 0.f) const override;
    void setString(const std::string& key, const std::string& value) override;
    void setInt(const std::string& key, int value) override;
    void setFloat(const std::string& key, float value) override;
    void deleteKey(const std::string& key) override;
    void deleteAll() override;
    bool save() override;
    bool hasUnsavedChanges() const override { return unsaved_; }

    const StoredValues& values() const { return values_; }

protected:
    // Every change passes through here; backends that persist override it to track the change.
    virtual void changed(const std::string& key, const StoredValue* now);
    virtual void clearedAll();
    void put(const std::string& key, StoredValue v);
    // Loads a value without counting it as a change (a backend reading its file).
    void load(const std::string& key, StoredValue v) { values_[key] = std::move(v); }
    // Replaces every value, again without counting it as a change.
    void loadAll(StoredValues v) { values_ = std::move(v); }
    void markSaved() { unsaved_ = false; }
    void markUnsaved() { unsaved_ = true; }

private:
    StoredValues values_;
    bool unsaved_ = false;
};

// ---- a session's changes brought into values another writer stored meanwhile ----

// A store that could not write its file at first (another copy of the game held it, it could
// not be read) reads the file again once it can write, and keeps what the merge rule returns:
struct StoreMerge {
    const StoredValues& base;    // the file as this session read it at the start; empty when unreadable
    const StoredValues& theirs;  // the file now, as another writer left it
    const StoredValues& ours;    // this session's values
};
using MergeRule = std::function<StoredValues(const StoreMerge&)>;

// The rule for the whole program (the game knows what its values mean). Without one, the keys
// this session changed take its values and every other key keeps the file's: `defaultMerge`.
void setMergeRule(MergeRule rule);
StoredValues mergeStoreValues(const StoreMerge& m);
StoredValues defaultMerge(const StoreMerge& m);
// Called after the process-wide store took in what another writer stored, so that whatever the
// game keeps of it in memory is read again.
void setStoreReloaded(std::function<void()> reloaded);
void storeReloaded(const KeyValueStore& from);

// ---- the process-wide store ----

// The store the game reads and writes. When none has been set, a memory-only store is made on
// first use and a warning logged: the game runs, but nothing will survive a restart.
KeyValueStore& store();
// Installs the store (the app does it at start-up, with the one on disk); returns the old one.
std::unique_ptr<KeyValueStore> setStore(std::unique_ptr<KeyValueStore> s);
bool hasStore();

}  // namespace dravio::platform
