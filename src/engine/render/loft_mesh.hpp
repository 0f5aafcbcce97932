#pragma once
// Lofted meshes: a closed surface skinned over cross-sections laid out along the model's z
// axis, the way the car bodies are drawn (a section every so often from the front bumper to
// the rear, each a ring of points in x-y). Normals are smooth across the skin; a point given
// twice in a row makes a crease there, and a section marked sharp a crease all round. The two
// end sections are closed with flat caps.
//
// An open loft is a sheet instead: its points run from the first to the last without closing
// the ring, and it has no caps. It is seen from one side only, the side (next point - point) x
// (+z) points to, whichever way the sections run: a pane of glass that the outside sees and the
// inside looks through.
//
// The models live in one library for the program: a renderer with the mesh "loft" carries its
// sections as data, the library builds the triangles once per distinct loft and hands out a
// number that the renderer batches and the backend draws by.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace dravio {

struct LoftSection {
    float z = 0.f;
    std::vector<Vec2> points;  // the ring, either way round; every section has the same count
    bool sharp = false;        // normals do not blend across this section
};

struct LoftShape {
    std::vector<LoftSection> sections;  // along z, either way
    bool open = false;                  // a one-sided sheet: the ring not closed, no caps
    bool operator==(const LoftShape& o) const;
};

// Reads {"sections": [{"z": 0, "points": [[x, y], ...], "sharp": true}, ...], "open": true};
// nothing (with `error` set) for fewer than two sections, fewer than three points (two for an
// open loft), rings of different sizes or values that are not finite numbers.
std::optional<LoftShape> loftFromJson(const nlohmann::json& j, std::string& error);
nlohmann::json loftToJson(const LoftShape& shape);

// The triangles: outward winding (an open loft: towards its seen side), smooth unit normals,
// u around the ring and v along z.
MeshData buildLoft(const LoftShape& shape);

class LoftLibrary {
public:
    // The number of this loft, the same for equal lofts; built on first sight.
    static int add(const LoftShape& shape);
    // Its triangles and its box; an empty mesh for an unknown number.
    static const MeshData& mesh(int id);
    static Bounds bounds(int id);
    static const LoftShape& shape(int id);
    // A loft of the same outline with about a quarter of its sections (the ends and every sharp
    // one kept), for a model seen from so far that it spans a few pixels; `id` itself when it
    // has too few sections to thin out or is unknown.
    static int coarse(int id);
    // The same with every second section, for a model that spans a few dozen pixels: its
    // sections would lie about a pixel apart on screen. `id` itself for fewer than five sections.
    static int halved(int id);
    static int count();
};

}  // namespace dravio
