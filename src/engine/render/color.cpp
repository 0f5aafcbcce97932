/*
 * Converts colours to and from JSON arrays; writing gives four numbers, while reading also takes
 * three.
 */
#include "engine/render/color.hpp"

#include <nlohmann/json.hpp>

namespace dravio {

void FieldCodec<Color>::toJson(const Color& c, Json& out) { out = Json::array({c.x, c.y, c.z, c.w}); }

bool FieldCodec<Color>::fromJson(const Json& j, Color& c, FieldContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return ctx.fail("expected a colour [r, g, b] or [r, g, b, a], got " + j.dump());
    for (size_t i = 0; i < j.size(); ++i)
        if (!j[i].is_number()) return ctx.fail("expected colour numbers, got " + j.dump());
    // Reached only when every entry has passed, so a failed read leaves the colour as it was.
    c = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f);
    return true;
}

}  // namespace dravio
