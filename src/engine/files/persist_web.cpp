#include <emscripten.h>

#include <atomic>

#include "engine/files/persist.hpp"

namespace dravio::web {

// Set by the page (dravio_web_storage_refused); read by the screen's note.
std::atomic<bool> gRefused{false};

void persistSoon() {
    // The page (web/storage.js) gathers any number of these into one copy of the folder.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module["dravioPersistSoon"]) Module["dravioPersistSoon"]();
    });
}

bool storageRefused() { return gRefused.load(std::memory_order_relaxed); }

}  // namespace dravio::web

// Called by the page when the browser's storage refuses the data folder (1) or takes it again (0).
extern "C" EMSCRIPTEN_KEEPALIVE void dravio_web_storage_refused(int refused) {
    dravio::web::gRefused.store(refused != 0, std::memory_order_relaxed);
}
