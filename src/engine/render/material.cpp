/*
 * Gives Material its data form through one field list. fields() names each member to a visitor,
 * and writing, reading and the list of known names in an error all walk that same list, so they
 * cannot drift apart. Reading fills a separate Material and hands it over only after every key and
 * the texture path have passed.
 */
#include "engine/render/material.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace dravio {

void Material::fields(FieldVisitor& v) {
    v("color", color).unit("colour").about("multiplied with the texture; alpha used when transparent");
    v("texture", texture).unit("asset path").about("PNG under assets/ (\"textures/road\"); empty: none");
    v("lit", lit).about("false: the colour is shown as is (signs, lamps, sprites)");
    v("transparent", transparent).about("blended, drawn after the solid objects, far to near");
    v("emission", emission).unit("colour").about("self-lit colour added on top of the lighting");
    v("uvScale", uvScale).unit("repeats").about("texture repeats across the surface, per axis");
}

// Judges the text alone, without touching the disk. Paths are compared part by part: "a..b/c"
// passes, while "a/../b" is refused although it would end up inside. Backslashes are refused
// everywhere, because where they are ordinary characters "..\x" would be a single part and get
// past the loop.
bool isSafeAssetPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

namespace {
class MaterialWriter final : public FieldVisitor {
public:
    Json out = Json::object();
    void visit(const char* name, FieldAccess& f) override { out[name] = f.get(); }
};
}  // namespace

void FieldCodec<Material>::toJson(const Material& m, Json& out) {
    MaterialWriter w;
    const_cast<Material&>(m).fields(w);  // the writer only reads
    out = std::move(w.out);
}

bool FieldCodec<Material>::fromJson(const Json& j, Material& m, FieldContext& ctx) {
    if (!j.is_object()) return ctx.fail("expected a material object such as {\"color\": [1, 1, 1]}, got " + j.dump());
    // Starts from the defaults, so a key left out of the data yields the default and not what `m`
    // held before; on failure `m` stays untouched.
    Material read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = true;
        FieldFinder finder(it.key(), [&](FieldAccess& f) { ok = f.set(it.value(), ctx); });
        read.fields(finder);
        // Tested before `ok`, which is still true when no field matched and the setter never ran.
        if (!finder.found()) {
            FieldNameLister names;
            read.fields(names);
            std::string list;
            for (auto& n : names.names) list += (list.empty() ? "" : ", ") + n;
            return ctx.fail("Material has no field '" + it.key() + "' (fields: " + list + ")");
        }
        if (!ok) return ctx.fail("Material." + it.key() + ": bad value");
    }
    // An empty texture means none, but isSafeAssetPath() refuses an empty path, so it is let
    // through here first.
    if (!read.texture.empty() && !isSafeAssetPath(read.texture))
        return ctx.fail("Material.texture '" + read.texture + "' must be a path inside the game's data");
    m = std::move(read);
    return true;
}

}  // namespace dravio
