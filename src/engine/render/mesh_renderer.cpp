/*
 * Turns a renderer's mesh name, segment count and loft number into a cached Placement that culling
 * and batching can use. Loading refuses unknown names and swaps loft sections for a number from
 * the LoftLibrary. The members are public and can change without that check, so placement()
 * compares them with the values it last used and looks the name up again when they differ. Each
 * renderer is on the live list from construction to destruction.
 */
#include "engine/render/mesh_renderer.hpp"

#include <nlohmann/json.hpp>

#include "engine/render/render_system.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"
#include "engine/render/loft_mesh.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(MeshRenderer);

MeshRenderer::MeshRenderer() { LiveList<MeshRenderer>::add(this); }
MeshRenderer::~MeshRenderer() { LiveList<MeshRenderer>::remove(this); }

void MeshRenderer::fields(FieldVisitor& v) {
    // Checked while loading, so a misspelt shape names its data file instead of vanishing.
    v.property("mesh", PropertyField(
                           "string", [this] { return Json(mesh); },
                           [this](const Json& j, FieldContext& ctx) {
                               if (!j.is_string()) return ctx.fail("expected a mesh name, got " + j.dump());
                               const std::string name = j.get<std::string>();
                               // Only the name is checked, not the sections, so "loft" is accepted
                               // whether or not `loftId` has been set yet; placement() catches a
                               // loft that has none.
                               if (!primitiveFromName(name))
                                   return ctx.fail("unknown mesh '" + name + "' (known: " + primitiveNameList() + ")");
                               mesh = name;
                               return true;
                           }))
        .unit("mesh")
        .about(
            "box, cylinder, wedge, plane, quad, sphere, dome (its top half, open underneath), or loft (with its "
            "sections)");
    // A negative `loftId` is written as null and null is read back as -1, so a plain shape
    // survives being saved and loaded.
    v.property("loft", PropertyField(
                           "loft", [this] { return loftId < 0 ? Json() : loftToJson(LoftLibrary::shape(loftId)); },
                           [this](const Json& j, FieldContext& ctx) {
                               if (j.is_null()) {  // no sections: what a copy of a plain shape carries
                                   loftId = -1;
                                   return true;
                               }
                               std::string error;
                               const auto shape = loftFromJson(j, error);
                               // Returns before `loftId` is assigned, so bad sections leave the
                               // former loft in place.
                               if (!shape) return ctx.fail(error);
                               loftId = LoftLibrary::add(*shape);
                               return true;
                           }))
        .unit("sections")
        .about("a loft mesh's cross-sections along z: {\"sections\": [{\"z\", \"points\": [[x, y], ...]}]}");
    v("segments", segments).unit("count").range(3, 1024).about("segments around a cylinder or sphere");
    v("materials", materials).unit("materials").about("one material per part of the mesh");
    v("mainTextureOffset", mainTextureOffset)
        .unit("texture units")
        .about("added to the texture coordinates (sprite-sheet frames)");
    v("lightmapIndex", lightmapIndex).about("baked-lighting slot; kept for the scenes, not drawn");
    v("lightmapScaleOffset", lightmapScaleOffset)
        .unit("texture units")
        .about("baked-lighting scale (x, y) and offset (z, w)");
}

// The flag from setVisible() is the answer unless a render system exists and works visibility out
// on asking.
bool MeshRenderer::isVisible() {
    if (RenderSystem* rs = RenderSystem::instance(); rs && rs->seesOnAsking()) return rs->sees(*this);
    return visible_;
}

// The reference points into `materials`, so adding to or clearing that list can leave it dangling;
// ask again after changing the list.
Material& MeshRenderer::material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
}

// Caches in two steps: the name lookup is redone only when the mesh, segments or loft change, the
// mirroring and world box also when the matrix version changes. The result points at a member that
// a later call may overwrite.
const MeshRenderer::Placement* MeshRenderer::placement() {
    const Transform& t = transform();
    const uint32_t version = t.worldVersion();
    // Version 0 marks a renderer never placed. Without that test an empty mesh name with 0
    // segments and no loft would match the initial members and pass for already looked up.
    const bool meshSame =
        placedVersion_ != 0 && placedMesh_ == mesh && placedSegments_ == segments && placedLoft_ == loftId;
    if (meshSame && placedVersion_ == version) return meshKnown_ ? &placement_ : nullptr;
    if (!meshSame) {
        placedMesh_ = mesh;
        placedSegments_ = segments;
        placedLoft_ = loftId;
        const auto shape = primitiveFromName(mesh);
        // A loft counts as known only once it has a library number.
        meshKnown_ = shape.has_value() && (*shape != PrimitiveShape::Loft || loftId >= 0);
        if (shape) {
            placement_.shape = *shape;
            // For a loft this field carries the library number instead of a segment count, so it
            // must be read together with `shape`; meshBounds() below gets the pair.
            placement_.segments = *shape == PrimitiveShape::Loft ? loftId : effectiveSegments(*shape, segments);
        }
    }
    // Stored before the bad-mesh exit, so an unknown mesh also takes the early return above until
    // something changes.
    placedVersion_ = version;
    if (!meshKnown_) {
        reportBadMesh();
        return nullptr;
    }
    const Mat4& model = t.localToWorld();
    // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1 and is
    // mirrored, while (-1, -1, 1) gives 1 and is just a half turn.
    placement_.mirrored = glm::determinant(Mat3(model)) < 0.f;
    placement_.bounds = transformBounds(meshBounds(placement_.shape, placement_.segments), model);
    return &placement_;
}

// Remembers the last name reported: the same name again returns at once, a different one is
// logged.
void MeshRenderer::reportBadMesh() {
    if (reportedMesh_ == mesh) return;
    reportedMesh_ = mesh;
    if (mesh == "loft") {
        log::error("MeshRenderer on '{}': a loft mesh without its sections; it is not drawn", gameObject().name);
        return;
    }
    log::error("MeshRenderer on '{}': unknown mesh '{}' (known: {}); it is not drawn", gameObject().name, mesh,
               primitiveNameList());
}

}  // namespace dravio
