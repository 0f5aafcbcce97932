#pragma once
// The saved progress's reopening clock, moved by hand for one test and put back after it, so a
// test of a store that waits to get its file again never waits on the wall clock.
#include <atomic>

#include "platform/sqlite/sqlite_key_value_store.hpp"

namespace dravio::testing {

class StoreClock {
public:
    StoreClock() : before_(platform::SqliteKeyValueStore::setClock([this] { return now_.load(); })) {}
    ~StoreClock() { platform::SqliteKeyValueStore::setClock(std::move(before_)); }
    StoreClock(const StoreClock&) = delete;
    StoreClock& operator=(const StoreClock&) = delete;

    // Lets the store's next attempt to open its file for writing come due.
    void passReopenInterval() { now_ = now_.load() + platform::SqliteKeyValueStore::kReopenIntervalSeconds + 0.1; }

private:
    std::atomic<double> now_{1000.0};
    platform::SqliteKeyValueStore::Clock before_;
};

}  // namespace dravio::testing
