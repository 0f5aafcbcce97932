/*
 * Holds the settings of one look as plain data and repaints materials for it. paintOver() offers
 * the materials of the given renderers to the swaps in list order; a swap compares a material with
 * `from` and copies over part of `to`. The codec reads and writes swaps as JSON for the
 * materialSwaps field. Painting changes the renderers' materials in place and keeps no copy of the
 * old ones.
 */
#include "game/world/look_variant.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LookVariant);

namespace {
// Colours come from the same data text on both sides; the slack only forgives rounding.
bool sameColor(const Color& a, const Color& b) {
    // All four channels count, alpha too. 0.500 and 0.501 are taken as equal; 0.500 and 0.503
    // differ by more than 0.002 and are not.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(a[i] - b[i]) > 2e-3f) return false;
    return true;
}
}  // namespace

bool MaterialSwap::matches(const Material& m) const {
    return m.texture == from.texture && m.lit == from.lit && m.transparent == from.transparent &&
           sameColor(m.color, from.color);
}

bool MaterialSwap::apply(Material& m) const {
    if (!matches(m)) return false;
    m.texture = to.texture;
    m.color = to.color;
    return true;
}

void FieldCodec<MaterialSwap>::toJson(const MaterialSwap& s, Json& out) {
    out = Json{{"from", fieldToJson(s.from)}, {"to", fieldToJson(s.to)}};
}

bool FieldCodec<MaterialSwap>::fromJson(const Json& j, MaterialSwap& s, FieldContext& ctx) {
    // Exactly these two keys: the size test turns down an extra key instead of dropping it
    // silently.
    if (!j.is_object() || !j.contains("from") || !j.contains("to") || j.size() != 2)
        return ctx.fail("expected a material swap {\"from\": {material}, \"to\": {material}}, got " + j.dump());
    // Read into a temporary first, so `s` keeps its old value when either material fails to read.
    MaterialSwap read;
    if (!FieldCodec<Material>::fromJson(j["from"], read.from, ctx)) return false;
    if (!FieldCodec<Material>::fromJson(j["to"], read.to, ctx)) return false;
    s = std::move(read);
    return true;
}

// With swaps A to B and B to C, a single material A ends as B and the counts are 1 and 0. A second
// call would take that B on to C, so the result depends on how often the same renderers are
// painted.
std::vector<int> LookVariant::paintOver(const std::vector<MeshRenderer*>& renderers) const {
    std::vector<int> changed(materialSwaps.size(), 0);
    for (MeshRenderer* r : renderers)
        for (Material& m : r->materials)
            // The first swap that takes a material paints it; the new one is not swapped again.
            for (size_t i = 0; i < materialSwaps.size(); ++i)
                if (materialSwaps[i].apply(m)) {
                    ++changed[i];
                    break;
                }
    return changed;
}

void LookVariant::fields(FieldVisitor& v) {
    v("variantName", variantName)
        .unit("variant name")
        .about("what LocationLook.variant picks this look by (\"day\", \"night_rain\" ...)");
    v("rainOn", rainOn).about("rain (with thunder)");
    v("snowOn", snowOn).about("snow");
    v("isNight", isNight).about("night scenery");
    v("ambientColor", ambientColor).unit("colour").about("ambient light");
    v("skyTopColor", skyTopColor).unit("colour").about("sky at the top");
    v("skyHorizonColor", skyHorizonColor).unit("colour").about("sky at the horizon");
    v("skyBottomColor", skyBottomColor).unit("colour").about("sky below the horizon");
    v("sunColor", sunColor).unit("colour").about("the sun disc");
    v("sunSize", sunSize).unit("degrees").range(0, 180).about("the sun disc's size across");
    v("sunRotation", sunRotation).unit("degrees").about("the sun light's direction, Euler angles");
    v("sunLightColor", sunLightColor).unit("colour").about("colour of the sun's light");
    v("sunIntensity", sunIntensity).range(0, 100).about("brightness of the sun's light");
    v("fogColor", fogColor).unit("colour").about("fog, matching the horizon");
    v("fogStart", fogStart).unit("world units").range(0, 1000000).about("distance from the eye where the fog begins");
    v("fogEnd", fogEnd).unit("world units").range(0, 1000000).about("distance from the eye where the fog is full");
    v("farClip", farClip).unit("world units").range(0.01, 1000000).about("nothing is drawn beyond this distance");
    v("materialSwaps", materialSwaps)
        .about(
            "surfaces the look paints over: {\"from\": material, \"to\": material}, matched by texture, colour and "
            "lighting");
}

}  // namespace dravio
