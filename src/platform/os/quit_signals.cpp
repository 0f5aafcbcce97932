/*
 * Carries process signals over to the frame loop. The handlers only store into lock-free atomics;
 * the poll functions read them later in ordinary context, where logging and engine calls are
 * allowed. A quit signal stays noted for good, while the suspend and continue flags are cleared as
 * they are read.
 */
#include "platform/os/quit_signals.hpp"

#include <signal.h>

#include <atomic>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace dravio::platform {

namespace {

std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free atomic");

extern "C" void onQuitSignal(int sig) { g_signal.store(sig, std::memory_order_relaxed); }

std::atomic<bool> g_suspend{false};
std::atomic<bool> g_continued{false};
extern "C" void onSuspendSignal(int sig) {
    if (sig == SIGTSTP)
        g_suspend.store(true, std::memory_order_relaxed);
    else
        g_continued.store(true, std::memory_order_relaxed);
}

}  // namespace

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls such as read resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void installSuspendSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSuspendSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTSTP, SIGCONT}) sigaction(sig, &sa, nullptr);
}

void pollSuspendSignal(Engine& engine) {
    if (g_suspend.exchange(false, std::memory_order_relaxed)) {
        log::info("suspended: the game goes to the background");
        engine.setAppPaused(true);
        // Forgets a SIGCONT from before the stop, so that it cannot be taken for the one that ends
        // it.
        g_continued.store(false, std::memory_order_relaxed);
        raise(SIGSTOP);  // stops here until SIGCONT
    }
    if (g_continued.exchange(false, std::memory_order_relaxed) && engine.appPaused()) {
        log::info("continued: the game is back");
        engine.setAppPaused(false);
    }
}

int quitSignal() { return g_signal.load(std::memory_order_relaxed); }

void pollQuitSignal(Engine& engine) {
    const int sig = quitSignal();
    // The noted signal is never reset, so quitRequested is what keeps this from logging and asking
    // again on every frame.
    if (!sig || engine.quitRequested()) return;
    log::info("signal {} received: saving the progress and quitting", sig);
    engine.requestQuit(0);
}

}  // namespace dravio::platform
