/*
 * Takes a picture of the game and passes it to the desktop. ShareScreenshot checks what it can at
 * once and starts the share routine, which asks the renderer for the picture, waits frame by frame
 * for the result and then calls shareSheet. The fields lastFile and shared change after a
 * successful write, so scripts can watch them to learn that a share came through.
 */
#include "game/services/android_native_share.hpp"

#include <memory>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/render_system.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/share_toast.hpp"
#include "platform/os/link_opener.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(AndroidNativeShare);

void AndroidNativeShare::fields(FieldVisitor& v) {
    v("lastFile", lastFile).unit("path").about("the picture the last share wrote; empty before the first");
    v("shared", shared).range(0, 2147483647).about("shares written since the component was made");
}

void AndroidNativeShare::actions(ActionBinder& a) {
    // What the game-over screen shares.
    a("ShareScreenshot", [this] { ShareScreenshot("Dravio", "#Dravio : " + GeneralUtils::appPage); });
}

// The name has 21 characters, well within the buffer. localtime_r fills a local struct instead of
// the buffer that localtime shares between callers.
std::string AndroidNativeShare::fileNameFor(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d-%H%M%S.png", &tm);
    return name;
}

// An empty path means no engine is running; ShareScreenshot takes it as a refusal.
std::filesystem::path AndroidNativeShare::folder() {
    return Engine::exists() ? std::filesystem::path(Engine::get().dataDir()) : std::filesystem::path();
}

// True means that the capture was started, not that a file exists: a later failure is just logged
// by the routine.
bool AndroidNativeShare::ShareScreenshot(const std::string& subject, const std::string& content) {
    const std::filesystem::path dir = folder();
    if (dir.empty()) {
        log::error("screenshot not shared: the game has no data folder");
        return false;
    }
    RenderSystem* render = RenderSystem::instance();
    if (!render) {
        log::error("screenshot not shared: nothing is drawn here");
        return false;
    }
    // The error_code overload reports a failure without throwing. It is not examined, so the share
    // goes on to the capture, whose callback tells whether the picture was written.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::time_t now = clock ? clock() : std::time(nullptr);
    // The routine takes its strings by value because it goes on after this call returns, when
    // references to these temporaries would dangle.
    startRoutine(share((dir / fileNameFor(now)).string(), subject, content));
    return true;
}

// The frame being drawn is what the player sees when pressing the button: its picture is taken
// as soon as it is drawn, and the sheet opens once the file is complete.
Routine AndroidNativeShare::share(std::string path, std::string subject, std::string content) {
    // Shared with the callback, which keeps the number alive even if the routine is destroyed
    // before the picture is done.
    auto result = std::make_shared<int>(-1);  // -1 waiting, 0 failed, 1 written
    if (!RenderSystem::instance()->requestScreenshot(path, [result](bool ok) { *result = ok ? 1 : 0; })) {
        log::warn("screenshot not shared: this run draws no pictures");
        co_return;
    }
    while (*result < 0) co_await NextFrame{};
    if (*result == 0) {
        log::error("screenshot not shared: '{}' could not be written", path);
        co_return;
    }
    lastFile = path;
    ++shared;
    shareSheet(path, subject, content);
}

void AndroidNativeShare::shareSheet(const std::filesystem::path& png, const std::string& subject,
                                    const std::string& content) {
    log::info("sharing {} (subject \"{}\", text \"{}\")", png.string(), subject, content);
    platform::copyImageToClipboard(png);
    platform::openFolder(png.parent_path());
    ShareToast::show(png.filename().string());
}

}  // namespace dravio
