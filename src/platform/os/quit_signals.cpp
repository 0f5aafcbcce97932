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

}  // namespace

void installQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int quitSignal() { return g_signal.load(std::memory_order_relaxed); }

void pollQuitSignal(Engine& engine) {
    const int sig = quitSignal();
    if (!sig || engine.quitRequested()) return;
    log::info("signal {} received: saving the progress and quitting", sig);
    engine.requestQuit(0);
}

}  // namespace dravio::platform
