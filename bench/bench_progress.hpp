#pragma once
// The saved progress of a benchmark run: a fresh in-memory store with the built-in protected
// keys and the game's statics at their start values, for as long as the guard lives; the
// store in use before and the start values come back after it.
#include <memory>

#include "game/save/fg_storage.hpp"
#include "game/save/protected_store_settings.hpp"
#include "game/session/game_reset.hpp"
#include "platform/store/key_value_store.hpp"

namespace dravio {

class BenchProgress {
public:
    BenchProgress() : previous_(platform::setStore(std::make_unique<platform::MemoryKeyValueStore>())) {
        ProtectedStoreSettings::use(ProtectedStoreSettings::builtIn());
        fgStorage::Reload();
        resetGame();
    }
    ~BenchProgress() {
        resetGame();
        if (previous_) platform::setStore(std::move(previous_));
        fgStorage::Reload();
    }
    BenchProgress(const BenchProgress&) = delete;
    BenchProgress& operator=(const BenchProgress&) = delete;

private:
    std::unique_ptr<platform::KeyValueStore> previous_;
};

}  // namespace dravio
