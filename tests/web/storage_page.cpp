// A page of its own for the data folder in the browser's storage (web/storage.js and
// web/offline.js in front of it, as in front of the game). Each load reads the count that the
// last one left in the data folder, writes the next from a worker thread as the game's writers
// do (a file renamed into place, which asks for a copy to the browser's storage) and prints
//     dravio-storage {"previous": N, "refused": false, "written": true}
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <thread>

#include "engine/files/file_io.hpp"
#include "engine/files/persist.hpp"

int main() {
    std::string text, error;
    int previous = 0;
    if (dravio::readFileLimited("/data/count.txt", 64, text, error) == dravio::FileRead::Ok) previous = std::stoi(text);
    bool written = false;
    std::thread([&] { written = dravio::writeFileReplacing("/data/count.txt", std::to_string(previous + 1), error); })
        .join();
    std::printf("dravio-storage {\"previous\": %d, \"refused\": %s, \"written\": %s}\n", previous,
                dravio::web::storageRefused() ? "true" : "false", written ? "true" : "false");
    std::fflush(stdout);
    emscripten_exit_with_live_runtime();
}
