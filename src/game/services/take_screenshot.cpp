/*
 * Saves numbered pictures of the screen, on F9 or through the "capture" action. Both go through
 * capture, which checks that there is a folder and a renderer, advances the counter to a free name
 * and hands the path to the renderer. The counter is a registered field, and the search goes on
 * from its current value rather than from 1.
 */
#include "game/services/take_screenshot.hpp"

#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_system.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TakeScreenshot);

void TakeScreenshot::fields(FieldVisitor& v) {
    v("screenshotCount", screenshotCount).range(0, 2147483647).about("number of the last screenshot<N>.png taken");
    v("lastFile", lastFile).unit("path").about("the picture the last F9 asked for; empty before the first");
}

void TakeScreenshot::actions(ActionBinder& a) {
    a("capture", [this] { capture(); });
}

std::filesystem::path TakeScreenshot::folder() {
    // An empty path is the signal for "no data folder", which capture tests before it creates
    // anything.
    if (!Engine::exists() || Engine::get().dataDir().empty()) return {};
    return std::filesystem::path(Engine::get().dataDir()) / kFolder;
}

TakeScreenshot* TakeScreenshot::install() {
    if (!hasWorld()) return nullptr;
    if (auto* t = world().findComponent<TakeScreenshot>()) return t;
    GameObject* go = world().create(kObjectName);
    go->markPersistent();
    return go->addComponent<TakeScreenshot>();
}

void TakeScreenshot::onUpdate() {
    if (Input::getKeyDown("f9")) capture();
}

std::string TakeScreenshot::capture() {
    const std::filesystem::path dir = folder();
    RenderSystem* render = RenderSystem::instance();
    if (dir.empty() || !render) {
        log::warn("no screenshot: {}", dir.empty() ? "the game has no data folder" : "nothing is drawn here");
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path path;
    do {
        // Checked before the increment, since going past the largest int would be undefined
        // behaviour.
        if (screenshotCount == 2147483647) {
            log::error("no screenshot: every number is taken in {}", dir.string());
            return {};
        }
        // With the counter at 4 and screenshot5.png on disk, 5 is tried and passed over, and 6 is
        // used.
        ++screenshotCount;
        path = dir / ("screenshot" + std::to_string(screenshotCount) + ".png");
        // A name is taken by anything standing there, a dangling link too (whose target
        // exists() would look for); the picture never goes through a link either way.
    } while (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found);
    // The callback carries its own copy of the path, so it does not depend on this call's locals.
    // A refused request still uses up its number but leaves `lastFile` alone.
    if (!render->requestScreenshot(path.string(), [p = path.string()](bool ok) {
            if (ok) log::info("screenshot saved: {}", p);
        })) {
        log::warn("no screenshot: nothing is drawn in this mode");
        return {};
    }
    // Means the request was accepted; whether the file was written is known only to the callback.
    lastFile = path.string();
    return lastFile;
}

}  // namespace dravio
