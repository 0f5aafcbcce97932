/*
 * Keeps one frame rate for the whole program in g_target and exposes it both to C++ callers and as
 * the "target" property. Both ways of writing end in setTarget, which clamps a number out of
 * range, while the property refuses such a value with an error first.
 */
#include "engine/core/frame_rate.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"

namespace dravio {

namespace {
int g_target = 0;
}  // namespace

int FrameRate::target() { return g_target; }

void FrameRate::setTarget(int framesPerSecond) { g_target = std::clamp(framesPerSecond, 0, 1000); }

double FrameRate::minFrameSeconds() { return g_target > 0 ? 1.0 / g_target : 0.0; }

DRAVIO_STATIC_FIELDS(FrameRate) {
    v.property("target", PropertyField(
                             "int", [] { return Json(FrameRate::target()); },
                             [](const Json& j, FieldContext& ctx) {
                                 // The type test comes first because get<int> would throw on a
                                 // string and cut 59.9 to 59.
                                 if (!j.is_number_integer() || j.get<int>() < 0 || j.get<int>() > 1000)
                                     return ctx.fail("expected frames per second from 0 to 1000, got " + j.dump());
                                 FrameRate::setTarget(j.get<int>());
                                 return true;
                             }))
        .unit("frames per second")
        .range(0, 1000)
        .about("the frame rate asked of the platform; 0 lets the display decide");
}

}  // namespace dravio
