#pragma once
// SIGTERM, SIGINT and SIGHUP (the system shutting down, Ctrl+C, the terminal closing) end the
// game the orderly way: the handler only notes the signal, the frame loop sees it and asks the
// engine to quit, and the normal shut-down writes the saved progress.
namespace dravio {
class Engine;
}

namespace dravio::platform {

// Installs the handler for the three signals. Before the window is made, so that the window
// layer keeps it.
void installQuitSignals();
// Called by the frame loop: on a signal, says so in the log and asks the engine to quit.
void pollQuitSignal(Engine& engine);
// The signal received since installation (SIGTERM, SIGINT or SIGHUP), 0 for none.
int quitSignal();

// SIGTSTP (Ctrl+Z, the desktop's suspend) and SIGCONT: the game goes to the background the way
// a phone app does. The handler only notes the signal; the frame loop tells the engine the app
// is paused (the run's pause menu opens, the progress is written) and then stops the process
// for real; when it is continued it tells the engine the app is back.
void installSuspendSignals();
void pollSuspendSignal(Engine& engine);

}  // namespace dravio::platform
