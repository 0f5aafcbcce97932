#pragma once
// Start-up and shut-down of the saved progress, for the app:
//
//     platform::installProgressStore(engine, dataDir);   // before anything reads a save
//     ... run ...
//     platform::closeProgressStore();                    // before the engine and the log go
#include <filesystem>

#include "engine/core/engine.hpp"

namespace dravio::platform {

// Opens <dataDir>/progress.db as the process-wide store and installs the system that writes it
// to disk on its timer, on app pause and on quit.
void installProgressStore(Engine& engine, const std::filesystem::path& dataDir);
// Writes what is unsaved and closes the file; later store() calls get a memory-only store.
void closeProgressStore();
// Whether the saved progress in use was read but cannot be written now (read-only folder, full
// disk, held by another copy of the game), for the screen to say so; the store keeps trying.
bool progressIsReadOnly();
// Whether that is because another copy of the game holds the saved progress.
bool progressHeldByAnotherCopy();

// What stands between the player's progress and the disk now, for the screen to say; the store
// keeps trying in every case, and it is None again once a save gets through.
enum class ProgressProblem {
    None,
    HeldByAnotherCopy,  // another copy of the game holds the file
    CannotBeWritten,    // read, but the file or its folder cannot be written
    CouldNotBeRead,     // the file is there but could not be read: the session started afresh
    SaveFailed,         // the file is open but its last save failed (a full disk)
};
ProgressProblem progressProblem();
// Where the saved progress was moved because it could not be used as it was (damaged, or holding
// what the game never writes); empty when it was not. `kept`: how many of its values were
// carried over to the fresh file.
std::filesystem::path progressMovedAside(size_t* kept = nullptr);

}  // namespace dravio::platform
