#pragma once
// LookVariant: one time of day and weather of a location (clear day, rainy night, snow ...):
// the road manager's weather and night switches and the sky, sun, light and fog that go with
// them, and the surfaces the look paints over (snow on the verges, the sand and the roofs). A
// location keeps its variants as children of its LocationLook object.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/color.hpp"
#include "engine/render/material.hpp"

namespace dravio {

class MeshRenderer;

// One surface a look paints over: every material with the texture (or none), the colour and the
// lighting of `from` takes the texture and colour of `to` and keeps its own tiling, lighting
// and glow. One material for another, so a look costs the frame no more draws or pixels than
// the others.
struct MaterialSwap {
    Material from;
    Material to;

    bool matches(const Material& m) const;
    // Paints `m` over when it matches; true when it did.
    bool apply(Material& m) const;
};

template <>
struct FieldCodec<MaterialSwap> {
    static void toJson(const MaterialSwap& s, Json& out);
    static bool fromJson(const Json& j, MaterialSwap& s, FieldContext& ctx);
    static const char* kind() { return "material swap"; }
};

class LookVariant : public Component {
    DRAVIO_COMPONENT(LookVariant)
public:
    std::string variantName;  // what LocationLook.variant picks it by ("day", "night_rain" ...)
    bool rainOn = false, snowOn = false, isNight = false;

    Color ambientColor{0.35f, 0.38f, 0.45f, 1.f};
    Color skyTopColor{0.20f, 0.42f, 0.80f, 1.f};
    Color skyHorizonColor{0.70f, 0.82f, 0.95f, 1.f};
    Color skyBottomColor{0.35f, 0.33f, 0.30f, 1.f};
    Color sunColor{1.f, 0.95f, 0.80f, 1.f};  // the sun disc
    float sunSize = 3.f;                     // degrees across
    Vec3 sunRotation{35.f, -30.f, 0.f};      // the sun light's direction, Euler degrees
    Color sunLightColor{1.f, 0.95f, 0.85f, 1.f};
    float sunIntensity = 1.f;
    Color fogColor{0.70f, 0.82f, 0.95f, 1.f};  // matches the horizon so the road fades into the sky
    float fogStart = 200.f;                    // world units from the eye
    float fogEnd = 1400.f;
    float farClip = 1500.f;                   // nothing is drawn beyond, world units
    std::vector<MaterialSwap> materialSwaps;  // the surfaces this look paints over, in order

    // Paints the swaps over the materials of these renderers; how many materials each swap
    // changed, in the order of `materialSwaps`.
    std::vector<int> paintOver(const std::vector<MeshRenderer*>& renderers) const;

    void fields(FieldVisitor& v) override;
};

}  // namespace dravio
