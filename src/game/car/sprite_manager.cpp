/*
 * Steps a material's texture offset through the frames of a sprite sheet. onStart checks the
 * sheet's size, derives the step sizes and begins playing; onUpdate moves on one frame whenever
 * nextFrameTime has passed. After the last frame the renderer is switched off, and the object is
 * either destroyed after a delay or kept until Play() restarts it. curX and curY hold the current
 * frame, and applyOffset() copies them to the renderer.
 */
#include "game/car/sprite_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(SpriteManager);

void SpriteManager::fields(FieldVisitor& v) {
    v("row", row).unit("frames").range(1, 1024).about("frames down the sheet");
    v("column", column).unit("frames").range(1, 1024).about("frames across the sheet");
    v("fps", fps).unit("frames per second").range(0.01, 1000).about("frames shown per second of scaled game time");
    v("destroyable", destroyable).about("remove the object after the last frame");
    v("frameDelay", frameDelay).unit("seconds (scaled)").range(0, 100).about("time per frame, 1 / fps");
    v("nextFrameTime", nextFrameTime).unit("seconds (scaled)").about("game time at which the next frame shows");
    v("curX", curX).unit("texture units").about("texture offset across of the frame on show");
    v("curY", curY).unit("texture units").about("texture offset down of the frame on show");
    v("hDist", hDist).unit("texture units").about("offset step across, 1 / column");
    v("vDist", vDist).unit("texture units").about("offset step down, 1 / row");
    v("playing", playing).about("the animation is running");
}

void SpriteManager::actions(ActionBinder& a) {
    a("Play", [this] { Play(); });
}

// Looked up on each call, the own object before its children. The result can be null, so callers
// test it.
MeshRenderer* SpriteManager::renderer() const {
    if (auto* r = gameObject().getComponent<MeshRenderer>()) return r;
    return gameObject().getComponentInChildren<MeshRenderer>(true);
}

void SpriteManager::applyOffset() {
    if (MeshRenderer* r = renderer()) r->mainTextureOffset = Vec2(curX, curY);
}

void SpriteManager::onStart() {
    // Row, column and fps are divisors below, so bad values are replaced before use. Writing the
    // test as !(fps > 0) also catches NaN.
    if (row < 1 || column < 1 || !(fps > 0.f)) {
        log::error(
            "SpriteManager on '{}': a sheet needs at least one row and column and fps above 0 (got {} x {} at {}); "
            "showing one frame",
            gameObject().name, row, column, fps);
        row = std::max(row, 1);
        column = std::max(column, 1);
        if (!(fps > 0.f)) fps = 25.f;
    }
    playing = true;
    curX = 0.f;
    frameDelay = 1.f / fps;
    // The top row has the highest offset, and playback walks down to 0. With 4 rows curY goes
    // 0.75, 0.5, 0.25, 0.
    curY = static_cast<float>(row - 1) / static_cast<float>(row);
    hDist = 1.f / static_cast<float>(column);
    vDist = 1.f / static_cast<float>(row);
    applyOffset();
    nextFrameTime = Time::time() + frameDelay;
}

void SpriteManager::Play() {
    // The end of a kept animation switches the renderer off, so it must be switched on again here.
    if (MeshRenderer* r = renderer()) r->setEnabled(true);
    curX = 0.f;
    curY = static_cast<float>(row - 1) / static_cast<float>(row);
    playing = true;
    applyOffset();
    nextFrameTime = Time::time() + frameDelay;
}

void SpriteManager::onUpdate() {
    if (!playing || Time::time() <= nextFrameTime) return;
    // Counted from now and not from the missed time, so a slow game frame delays the animation
    // instead of skipping sheet frames.
    nextFrameTime = Time::time() + frameDelay;
    curX += hDist;
    // A float sum of 1/column steps can land a hair under 1; that still ends the row.
    if (curX >= 1.f - 1e-4f) {
        // The row that just ended was the bottom one, so the sheet is done. With 4 columns and 1
        // row, curX reaches 1 on the fourth step while curY is 0.
        if (curY <= 1e-4f) {
            if (destroyable) {
                startRoutine(endAndDestroy());
            } else {
                playing = false;
                if (MeshRenderer* r = renderer()) r->setEnabled(false);
            }
        }
        // This also runs after the last frame, leaving curY below 0. The renderer has been told to
        // hide by then, and Play() sets both offsets afresh.
        curX -= 1.f;
        curY -= vDist;
        // Clears the rounding left by the summed steps, so the error does not build up from row to
        // row.
        if (std::abs(curX) < 1e-4f) curX = 0.f;
    }
    applyOffset();
}

// Hides the picture at once, while the object itself stays for DESTROY_DELAY seconds more.
Routine SpriteManager::endAndDestroy() {
    playing = false;
    if (MeshRenderer* r = renderer()) r->setEnabled(false);
    world().destroy(&gameObject(), DESTROY_DELAY);
    co_return;
}

}  // namespace dravio
