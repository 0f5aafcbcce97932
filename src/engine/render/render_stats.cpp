/*
 * Keeps the render counters in two file-wide values, a switch and the latest figures, and exposes
 * them to scripts. The render system reads the switch before drawing a frame and publishes the
 * backend's counts after presenting it. The script properties read through the same accessors, so
 * they show whatever was published last. Neither value has a lock, so calls belong on one thread.
 */
#include "engine/render/render_stats.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/fields.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

namespace {
bool g_counting = false;
FrameCounts g_last;
}  // namespace

// Without the sign checks an unknown would pass for a real figure: -1 + 500 would read as 499.
void ViewCounts::add(const ViewCounts& o) {
    indices += o.indices;
    drawCalls += o.drawCalls;
    // A count one part could not take leaves the whole unknown.
    shaded = shaded < 0 || o.shaded < 0 ? -1 : shaded + o.shaded;
    written = written < 0 || o.written < 0 ? -1 : written + o.written;
}

// Sums a copy, so the stored counts stay as they are. With main 3000 shaded and 2000 written,
// mirror 1000 and 500, the result is 4000 / 2500 = 1.6.
double FrameCounts::shadingsPerPixel() const {
    ViewCounts all = main;
    all.add(mirror);
    // The test on written also catches 0, a frame where no sample passed, which would otherwise
    // divide by zero.
    if (all.shaded < 0 || all.written <= 0) return -1.;
    return static_cast<double>(all.shaded) / static_cast<double>(all.written);
}

bool RenderStats::counting() { return g_counting; }
void RenderStats::setCounting(bool on) { g_counting = on; }
// The reference is to the shared value, which the next publish or reset overwrites; copy it to
// compare frames.
const FrameCounts& RenderStats::last() { return g_last; }
void RenderStats::publish(const FrameCounts& c) { g_last = c; }
void RenderStats::reset() {
    g_counting = false;
    // A fresh value puts the frame and pixel counts back to -1, but indices and draws to 0.
    g_last = FrameCounts{};
}

DRAVIO_STATIC_FIELDS(RenderStats) {
    v.property("counting", PropertyField(
                               "bool", [] { return Json(RenderStats::counting()); },
                               [](const Json& j, FieldContext& ctx) {
                                   // Checked first because get<bool>() throws on another type; a 1
                                   // or "true" is refused and the switch keeps its state.
                                   if (!j.is_boolean()) return ctx.fail("expected true or false, got " + j.dump());
                                   RenderStats::setCounting(j.get<bool>());
                                   return true;
                               }))
        .about("the renderer asks the driver how many pixels each frame shades and writes (off by default)");
    // The null stands where "counting" passes its setter: these figures change only through
    // publish and reset.
    auto readOnly = [&v](const char* name, const char* kind, std::function<Json()> get) {
        return v.property(name, PropertyField(kind, std::move(get), nullptr));
    };
    readOnly("frame", "int", [] {
        return Json(RenderStats::last().frame);
    }).about("the drawn frame the other figures belong to (-1: none yet)");
    readOnly("mainIndices", "int", [] {
        return Json(RenderStats::last().main.indices);
    }).about("mesh indices the screen's views handed to the driver (indices x instances)");
    readOnly("mainDraws", "int", [] {
        return Json(RenderStats::last().main.drawCalls);
    }).about("mesh, sky and particle draws of the screen's views");
    readOnly("mainShaded", "int", [] {
        return Json(RenderStats::last().main.shaded);
    }).about("fragment-shader invocations of the screen's views (-1: not counted or not countable)");
    readOnly("mainWritten", "int", [] {
        return Json(RenderStats::last().main.written);
    }).about("samples of the screen's views that passed the depth test (-1: not counted)");
    readOnly("mirrorIndices", "int", [] {
        return Json(RenderStats::last().mirror.indices);
    }).about("mesh indices of the views drawn into pictures (the mirror); 0 on a frame that skips them");
    readOnly("mirrorDraws", "int", [] {
        return Json(RenderStats::last().mirror.drawCalls);
    }).about("mesh, sky and particle draws of the views drawn into pictures");
    readOnly("mirrorShaded", "int", [] {
        return Json(RenderStats::last().mirror.shaded);
    }).about("fragment-shader invocations of the views drawn into pictures (-1: not counted)");
    readOnly("mirrorWritten", "int", [] {
        return Json(RenderStats::last().mirror.written);
    }).about("samples of the views drawn into pictures that passed the depth test (-1: not counted)");
    // Worked out anew on each read; an unknown mirror count makes it -1 even when the main one is
    // known.
    readOnly("shadingsPerPixel", "float", [] {
        return Json(RenderStats::last().shadingsPerPixel());
    }).about("fragment-shader invocations per pixel written, all views (-1: not counted)");
}

}  // namespace dravio
