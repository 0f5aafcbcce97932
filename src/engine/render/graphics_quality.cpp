/*
 * Keeps the program-wide graphics settings in file-local variables and publishes them as static
 * fields. Setting one only stores the value; nothing is redrawn or rebuilt here. The C++ setters
 * pull out-of-range numbers into range, while the field setters check the JSON first, answer bad
 * input with an error message and then go through the same C++ setters.
 */
#include "engine/render/graphics_quality.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

namespace {
int g_level = GraphicsQuality::kHighest;
float g_renderScale = 1.f;
bool g_antiAliasing = true;
// Indexed by level, so the order must follow kLowest..kHighest and a new level needs its name
// here.
constexpr const char* kNames[] = {"low", "high"};
}  // namespace

int GraphicsQuality::level() { return g_level; }

void GraphicsQuality::setLevel(int level) { g_level = std::clamp(level, kLowest, kHighest); }

float GraphicsQuality::renderScale() { return g_renderScale; }

void GraphicsQuality::setRenderScale(float scale) {
    // Clamping can't catch a NaN, since its comparisons are all false and it would come out
    // unchanged. Infinities are refused here too instead of becoming the nearest limit.
    if (!std::isfinite(scale)) {
        log::error("render scale {} is not a number; it stays {}", scale, g_renderScale);
        return;
    }
    g_renderScale = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

bool GraphicsQuality::antiAliasing() { return g_antiAliasing; }

void GraphicsQuality::setAntiAliasing(bool on) { g_antiAliasing = on; }

// The clamp keeps the index inside the table: name(7) gives "high".
const char* GraphicsQuality::name(int level) { return kNames[std::clamp(level, kLowest, kHighest)]; }

// Matches the exact lower-case name or a single digit: "1" equals '0' + 1 and gives level 1, while
// "High", "01" and empty text give nothing.
std::optional<int> GraphicsQuality::parse(std::string_view text) {
    for (int l = kLowest; l <= kHighest; ++l)
        if (text == kNames[l] || (text.size() == 1 && text[0] == static_cast<char>('0' + l))) return l;
    return std::nullopt;
}

DRAVIO_STATIC_FIELDS(GraphicsQuality) {
    v.property("level", PropertyField(
                            "int", [] { return Json(GraphicsQuality::level()); },
                            [](const Json& j, FieldContext& ctx) {
                                // The type test comes first because get<int>() throws on a value
                                // that isn't a number. A 1.0 is refused as well, as JSON holds it
                                // as a float.
                                if (!j.is_number_integer() || j.get<int>() < GraphicsQuality::kLowest ||
                                    j.get<int>() > GraphicsQuality::kHighest)
                                    return ctx.fail("expected a quality level from 0 to 1, got " + j.dump());
                                GraphicsQuality::setLevel(j.get<int>());
                                return true;
                            }))
        .unit("level")
        .range(GraphicsQuality::kLowest, GraphicsQuality::kHighest)
        .about("graphics quality: 0 low (lit per corner, plain filtering), 1 high (lit per pixel, smoothed edges)");
    v.property("renderScale", PropertyField(
                                  "float", [] { return Json(GraphicsQuality::renderScale()); },
                                  [](const Json& j, FieldContext& ctx) {
                                      // The comparisons are written as negations so that a NaN,
                                      // which fails both, is refused rather than let through.
                                      if (!j.is_number() || !(j.get<double>() >= GraphicsQuality::kMinRenderScale) ||
                                          !(j.get<double>() <= GraphicsQuality::kMaxRenderScale))
                                          return ctx.fail("expected a render scale from 0.25 to 2, got " + j.dump());
                                      GraphicsQuality::setRenderScale(j.get<float>());
                                      return true;
                                  }))
        .unit("x window")
        .range(GraphicsQuality::kMinRenderScale, GraphicsQuality::kMaxRenderScale)
        .about("the 3D views drawn at this fraction of the window's size and stretched onto it; the UI stays sharp");
    v.property("antiAliasing", PropertyField(
                                   "bool", [] { return Json(GraphicsQuality::antiAliasing()); },
                                   [](const Json& j, FieldContext& ctx) {
                                       // Only a real JSON boolean is taken; 0 and 1 are refused.
                                       if (!j.is_boolean()) return ctx.fail("expected true or false, got " + j.dump());
                                       GraphicsQuality::setAntiAliasing(j.get<bool>());
                                       return true;
                                   }))
        .about(
            "the high level smooths the 3D picture's edges (an edge blend on a software renderer, multisampling on a "
            "GPU)");
}

}  // namespace dravio
