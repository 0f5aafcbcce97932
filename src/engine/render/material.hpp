#pragma once
// How a surface looks: base colour, optional texture, lit or self-coloured, see-through,
// self-lit emission and texture tiling. Written in data as an object:
//   {"color": [0.8, 0.1, 0.1], "texture": "textures/road", "uvScale": [1, 8]}
#include <string>

#include "engine/core/fields.hpp"
#include "engine/render/color.hpp"

namespace dravio {

struct Material {
    Color color{1.f, 1.f, 1.f, 1.f};  // multiplied with the texture; alpha used when transparent
    std::string texture;              // asset path of a PNG under assets/ ("textures/road"); empty: none
    bool lit = true;                  // false: the colour is shown as is (signs, lamps, sprites)
    bool transparent = false;         // blended, drawn after the solid objects, far to near
    Vec3 emission{0.f};               // self-lit colour added on top of the lighting (lamps, lights)
    Vec2 uvScale{1.f, 1.f};           // texture repeats across the surface, per axis

    void fields(FieldVisitor& v);
    bool operator==(const Material& o) const {
        return color == o.color && texture == o.texture && lit == o.lit && transparent == o.transparent &&
               emission == o.emission && uvScale == o.uvScale;
    }
};

// A texture path must stay inside the game's data: relative, without "..".
bool isSafeAssetPath(const std::string& path);

template <>
struct FieldCodec<Material> {
    static void toJson(const Material& m, Json& out);
    static bool fromJson(const Json& j, Material& m, FieldContext& ctx);
    static const char* kind() { return "material"; }
};

}  // namespace dravio
