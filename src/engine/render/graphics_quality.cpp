#include "engine/render/graphics_quality.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

namespace {
int g_level = GraphicsQuality::kHighest;
constexpr const char* kNames[] = {"low", "high"};
}  // namespace

int GraphicsQuality::level() { return g_level; }

void GraphicsQuality::setLevel(int level) { g_level = std::clamp(level, kLowest, kHighest); }

const char* GraphicsQuality::name(int level) { return kNames[std::clamp(level, kLowest, kHighest)]; }

std::optional<int> GraphicsQuality::parse(std::string_view text) {
    for (int l = kLowest; l <= kHighest; ++l)
        if (text == kNames[l] || (text.size() == 1 && text[0] == static_cast<char>('0' + l))) return l;
    return std::nullopt;
}

DRAVIO_STATIC_FIELDS(GraphicsQuality) {
    v.property("level", PropertyField(
                            "int", [] { return Json(GraphicsQuality::level()); },
                            [](const Json& j, FieldContext& ctx) {
                                if (!j.is_number_integer() || j.get<int>() < GraphicsQuality::kLowest ||
                                    j.get<int>() > GraphicsQuality::kHighest)
                                    return ctx.fail("expected a quality level from 0 to 1, got " + j.dump());
                                GraphicsQuality::setLevel(j.get<int>());
                                return true;
                            }));
}

}  // namespace dravio
