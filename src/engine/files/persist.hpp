#pragma once
// The browser keeps the data folder in memory and copies it to its own storage (IndexedDB) only
// when asked: the writers of the saved progress, the settings and the other files of the data
// folder call persistSoon() once a write is complete (a store's commit, a file renamed into
// place, a line appended), and the page copies the folder over at the next turn of its event
// loop, one copy for any number of writes meanwhile. The page also copies it when it is hidden
// or closed. When the browser refuses its storage (a private window, a full quota), the game
// plays on in memory and storageRefused() says so, for the same note a read-only data folder
// gets on the desktop.
//
// On the desktop a write is on the disk when it returns: both are no-ops there.

namespace dravio::web {

#ifdef __EMSCRIPTEN__
// Schedules one copy of the data folder to the browser's storage; from any thread, never waits.
void persistSoon();
// Whether the browser's storage refused the data folder (opening it or the last copy failed).
bool storageRefused();
#else
inline void persistSoon() {}
inline bool storageRefused() { return false; }
#endif

}  // namespace dravio::web
