/*
 * Makes the SQLite store the one behind store() and reports how it stands with the disk.
 * Installing sets the store before the system that flushes it, and closing takes them down in
 * reverse. The queries keep no state of their own and ask anew each time, so an answer can change
 * between calls.
 */
#include "platform/sqlite/progress_store.hpp"

#include "engine/files/persist.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "platform/store/key_value_store.hpp"
#include "platform/store/store_flush_system.hpp"

namespace dravio::platform {

void installProgressStore(Engine& engine, const std::filesystem::path& dataDir) {
    setStore(openProgressStore(dataDir));
    engine.install<StoreFlushSystem>(SystemOrder::kStoreFlush);
}

void closeProgressStore() {
    // Without an engine there is no system to remove, but the store still has to be closed.
    if (Engine::exists()) Engine::get().uninstall<StoreFlushSystem>();
    setStore(nullptr);  // the old store saves and closes as it goes
}

bool progressIsReadOnly() {
    if (!hasStore()) return false;
    const auto* s = dynamic_cast<const SqliteKeyValueStore*>(&store());
    return s && s->readOnly();
}

namespace {
// The pointer is borrowed and dangles once setStore() replaces the store, so it must not be kept.
const SqliteKeyValueStore* progressFile() {
    return hasStore() ? dynamic_cast<const SqliteKeyValueStore*>(&store()) : nullptr;
}
}  // namespace

ProgressProblem progressProblem() {
    // The browser refused its storage: the progress lives in memory, as with a folder that
    // cannot be written.
    if (web::storageRefused()) return ProgressProblem::CannotBeWritten;
    const SqliteKeyValueStore* s = progressFile();
    if (!s) return ProgressProblem::None;
    // Asked before readOnly(), so that a store to which both apply is reported as not read.
    if (s->unreadable()) return ProgressProblem::CouldNotBeRead;
    if (s->readOnly())
        return s->heldByAnotherCopy() ? ProgressProblem::HeldByAnotherCopy : ProgressProblem::CannotBeWritten;
    return s->lastSaveFailed() ? ProgressProblem::SaveFailed : ProgressProblem::None;
}

std::filesystem::path progressMovedAside(size_t* kept) {
    const SqliteKeyValueStore* s = progressFile();
    if (kept) *kept = s ? s->keptFromAside() : 0;
    return s ? s->movedAside() : std::filesystem::path();
}

bool progressHeldByAnotherCopy() {
    if (!hasStore()) return false;
    const auto* s = dynamic_cast<const SqliteKeyValueStore*>(&store());
    return s && s->readOnly() && s->heldByAnotherCopy();
}

}  // namespace dravio::platform
