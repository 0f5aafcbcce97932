#pragma once
// The engine as the game runs on it: the engine's bootstrap (engine/bootstrap) plus the game's
// and the platform's pieces. Used by the program and by the tests that need those pieces.
#include <memory>

#include "engine/bootstrap/engine_bootstrap.hpp"

namespace dravio {

struct GameOptions {
    EngineOptions engine;
    // The saved progress in <engine.dataDir>/progress.db with its flushes, and the protected
    // store's settings from the same folder.
    bool progressStore = false;
    bool localization = false;  // the UI's texts in the player's language
};

std::unique_ptr<Engine> bootGame(GameOptions options);
// Writes what is unsaved and closes the progress store (before the engine and the log go).
void shutdownGame();

}  // namespace dravio
