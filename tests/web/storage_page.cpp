// A page of its own for the data folder in the browser's storage (web/storage.js and
// web/offline.js in front of it, as in front of the game). Each load reads the count that the
// last one left in the data folder, writes the next from a worker thread as the game's writers
// do (a file renamed into place, which asks for a copy to the browser's storage), then keeps a
// worker writing files for a while, as the sound cache does at start-up, so that copies run
// while files come and go, and prints
//     dravio-storage {"previous": N, "refused": false, "written": true}
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/files/file_io.hpp"
#include "engine/files/persist.hpp"

int main() {
    std::string text, error;
    int previous = 0;
    if (dravio::readFileLimited("/data/count.txt", 64, text, error) == dravio::FileRead::Ok) previous = std::stoi(text);
    std::filesystem::create_directories("/data/cache");
    // The main thread goes back to the page at once, so that copies run while the worker writes.
    std::thread([previous] {
        std::string error, ignored;
        const bool written = dravio::writeFileReplacing("/data/count.txt", std::to_string(previous + 1), error);
        const std::string block(256 * 1024, 'x');
        for (int i = 0; i < 150; ++i) {
            dravio::writeFileReplacing("/data/cache/churn" + std::to_string(i % 7) + ".bin", block, ignored);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::printf("dravio-storage {\"previous\": %d, \"refused\": %s, \"written\": %s}\n", previous,
                    dravio::web::storageRefused() ? "true" : "false", written ? "true" : "false");
        std::fflush(stdout);
    }).detach();
    emscripten_exit_with_live_runtime();
}
