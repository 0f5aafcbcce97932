#pragma once
// A fresh install for every test: an empty in-memory platform store that counts its writes
// to disk, storage units made from it, the built-in protected-store keys.
#include <gtest/gtest.h>

#include <memory>

#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/game_reset.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio::testing {

class CountingStore final : public platform::MemoryKeyValueStore {
public:
    bool save() override {
        ++saves;
        return MemoryKeyValueStore::save();
    }
    int saves = 0;
};

class FreshInstall : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        auto s = std::make_unique<CountingStore>();
        store = s.get();
        previous_ = platform::setStore(std::move(s));
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
    }
    void TearDown() override {
        resetGame();
        platform::setStore(std::move(previous_));
        fgStorage::Reload();
    }
    // The next launch: the units read back what the store holds.
    void relaunch() { fgStorage::Reload(); }

    CountingStore* store = nullptr;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

}  // namespace dravio::testing
