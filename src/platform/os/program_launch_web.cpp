// The browser's way out of the game. There are no programs to start in a page: the desktop's
// opener ("xdg-open LINK") becomes the browser's own, a web page in a new tab (window.open,
// without handing it this page) and a mail or store link in place, where the browser hands it
// to the program it has for that scheme. Every link has passed checkLink before it gets here.
// A picture to share goes to the browser's share sheet with the file where the browser has
// one (the Web Share API, on phones), else it is downloaded as a PNG. There is no folder to
// show: the picture stays in the data folder.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "platform/http/http_client.hpp"
#include "platform/os/link_opener.hpp"

// clang-format off
EM_JS(void, dravio_open_link, (const char* text, int newTab), {
    var link = UTF8ToString(text);
    if (newTab) {
        window.open(link, "_blank", "noopener,noreferrer");
        return;
    }
    var a = document.createElement("a");
    a.href = link;
    a.rel = "noopener noreferrer";
    document.body.appendChild(a);
    a.click();
    a.remove();
});

// Hands `length` bytes of a PNG at `bytes` to the browser under `name`; frees them.
EM_JS(void, dravio_offer_picture, (const char* nameText, const char* bytes, int length), {
    var name = UTF8ToString(nameText);
    var copy = new Uint8Array(length);
    copy.set(HEAPU8.subarray(bytes, bytes + length));
    _free(bytes);
    var blob = new Blob([copy], {type: "image/png"});
    var download = function() {
        var url = URL.createObjectURL(blob);
        var a = document.createElement("a");
        a.href = url;
        a.download = name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        (Module["dravioShared"] = Module["dravioShared"] || []).push({name: name, bytes: length, how: "download"});
    };
    var file = null;
    try {
        file = new File([blob], name, {type: "image/png"});
    } catch (e) {
        file = null;
    }
    if (file && navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
        navigator.share({files: [file], title: "Dravio"})
            .then(function() {
                (Module["dravioShared"] = Module["dravioShared"] || []).push({name: name, bytes: length, how: "share"});
            })
            .catch(function(e) {
                // The player closed the sheet: nothing more to do. Anything else: download it.
                if (!(e && e.name === "AbortError")) download();
            });
        return;
    }
    download();
});
// clang-format on

namespace dravio::platform {

namespace {

struct LinkToOpen {
    std::string link;
    bool newTab;
};

void openOnMain(void* arg) {
    std::unique_ptr<LinkToOpen> l(static_cast<LinkToOpen*>(arg));
    dravio_open_link(l->link.c_str(), l->newTab ? 1 : 0);
}

struct Picture {
    std::string name;
    std::string bytes;
};

void offerOnMain(void* arg) {
    std::unique_ptr<Picture> p(static_cast<Picture*>(arg));
    // The page frees the copy it is handed.
    char* bytes = static_cast<char*>(std::malloc(p->bytes.size() ? p->bytes.size() : 1));
    if (!bytes) return;
    std::memcpy(bytes, p->bytes.data(), p->bytes.size());
    dravio_offer_picture(p->name.c_str(), bytes, static_cast<int>(p->bytes.size()));
}

constexpr size_t kMaxPictureBytes = 64u << 20;

}  // namespace

bool programOnPath(const std::string&) { return false; }

bool spawnProgram(const Launch& l) {
    if (l.argv.size() == 2 && l.argv[0] == "xdg-open" && checkLink(l.argv[1]) == LinkVerdict::Ok) {
        const std::string& link = l.argv[1];
        const bool web = hasScheme(link, "https") || hasScheme(link, "http");
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, openOnMain, new LinkToOpen{link, web});
        return true;
    }
    log::error("cannot start {} in a browser", l.argv.empty() ? std::string("nothing") : l.argv[0]);
    return false;
}

bool openFolder(const std::filesystem::path& dir) {
    log::info("a browser shows no folders: the pictures stay in {}", dir.string());
    return false;
}

bool copyImageToClipboard(const std::filesystem::path& png) {
    auto picture = std::make_unique<Picture>();
    std::string error;
    if (readFileLimited(png, kMaxPictureBytes, picture->bytes, error) != FileRead::Ok) {
        log::error("'{}' not shared: {}", png.string(), error.empty() ? "no such file" : error);
        return false;
    }
    picture->name = png.filename().string();
    log::info("offering {} to the browser ({} bytes)", picture->name, picture->bytes.size());
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, offerOnMain, picture.release());
    return true;
}

}  // namespace dravio::platform
