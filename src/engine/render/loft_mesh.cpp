#include "engine/render/loft_mesh.hpp"

#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>

namespace dravio {

namespace {

constexpr size_t kMaxSections = 512;
constexpr size_t kMaxPoints = 256;

// Twice the signed area of a ring in x-y: positive when it runs counter-clockwise.
float ringArea2(const std::vector<Vec2>& p) {
    float a = 0.f;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

Vec3 at(const LoftShape& s, size_t k, size_t j) {
    const Vec2 p = s.sections[k].points[j];
    return {p.x, p.y, s.sections[k].z};
}

}  // namespace

bool LoftShape::operator==(const LoftShape& o) const {
    if (sections.size() != o.sections.size() || open != o.open) return false;
    for (size_t k = 0; k < sections.size(); ++k) {
        const auto &a = sections[k], &b = o.sections[k];
        if (a.z != b.z || a.sharp != b.sharp || a.points != b.points) return false;
    }
    return true;
}

std::optional<LoftShape> loftFromJson(const nlohmann::json& j, std::string& error) {
    auto number = [](const nlohmann::json& v, float& out) {
        if (!v.is_number()) return false;
        out = v.get<float>();
        return std::isfinite(out);
    };
    if (!j.is_object() || !j.contains("sections") || !j["sections"].is_array()) {
        error = "a loft needs a list of \"sections\"";
        return std::nullopt;
    }
    LoftShape shape;
    if (j.contains("open")) {
        if (!j["open"].is_boolean()) {
            error = "a loft's \"open\" is true or false";
            return std::nullopt;
        }
        shape.open = j["open"].get<bool>();
    }
    const size_t minPoints = shape.open ? 2 : 3;
    const auto& secs = j["sections"];
    if (secs.size() < 2 || secs.size() > kMaxSections) {
        error = "a loft needs 2 to " + std::to_string(kMaxSections) + " sections, got " + std::to_string(secs.size());
        return std::nullopt;
    }
    for (size_t k = 0; k < secs.size(); ++k) {
        const auto& s = secs[k];
        const std::string where = "loft section " + std::to_string(k);
        LoftSection out;
        if (!s.is_object() || !s.contains("z") || !number(s["z"], out.z)) {
            error = where + ": needs a finite \"z\"";
            return std::nullopt;
        }
        if (s.contains("sharp")) {
            if (!s["sharp"].is_boolean()) {
                error = where + ": \"sharp\" is true or false";
                return std::nullopt;
            }
            out.sharp = s["sharp"].get<bool>();
        }
        if (!s.contains("points") || !s["points"].is_array() || s["points"].size() < minPoints ||
            s["points"].size() > kMaxPoints) {
            error =
                where + ": needs " + std::to_string(minPoints) + " to " + std::to_string(kMaxPoints) + " \"points\"";
            return std::nullopt;
        }
        for (const auto& p : s["points"]) {
            Vec2 v;
            if (!p.is_array() || p.size() != 2 || !number(p[0], v.x) || !number(p[1], v.y)) {
                error = where + ": a point is [x, y] with finite numbers, got " + p.dump();
                return std::nullopt;
            }
            out.points.push_back(v);
        }
        if (!shape.sections.empty() && out.points.size() != shape.sections.front().points.size()) {
            error = where + ": has " + std::to_string(out.points.size()) + " points, the first section " +
                    std::to_string(shape.sections.front().points.size());
            return std::nullopt;
        }
        shape.sections.push_back(std::move(out));
    }
    return shape;
}

nlohmann::json loftToJson(const LoftShape& shape) {
    nlohmann::json secs = nlohmann::json::array();
    for (const auto& s : shape.sections) {
        nlohmann::json pts = nlohmann::json::array();
        for (const auto& p : s.points) pts.push_back({p.x, p.y});
        nlohmann::json o{{"z", s.z}, {"points", pts}};
        if (s.sharp) o["sharp"] = true;
        secs.push_back(o);
    }
    nlohmann::json out{{"sections", secs}};
    if (shape.open) out["open"] = true;
    return out;
}

MeshData buildLoft(const LoftShape& s) {
    MeshData m;
    const size_t ns = s.sections.size();
    if (ns < 2) return m;
    const size_t np = s.sections[0].points.size();
    if (np < (s.open ? 2u : 3u)) return m;
    // Outward for a ring running counter-clockwise with z growing is (edge) x (+z); turn it
    // round for a clockwise ring or sections laid out towards -z. A sheet faces (edge) x (+z).
    float area = 1.f;
    if (!s.open)
        for (const auto& sec : s.sections)
            if (std::abs(area = ringArea2(sec.points)) > 1e-6f) break;
    const bool towardsMinusZ = s.sections.back().z < s.sections.front().z;
    const float flip = ((area < 0.f) != towardsMinusZ) ? -1.f : 1.f;
    // A sheet has no strip from its last point back to its first.
    const size_t strips = s.open ? np - 1 : np;

    // Area-weighted normal of each strip quad (k between sections k and k+1, j between points
    // j and j+1); a quad with no area (a repeated point, two sections at one z with the same
    // ring) adds nothing, which is what leaves a crease.
    std::vector<Vec3> faceN((ns - 1) * np, Vec3(0.f));
    for (size_t k = 0; k + 1 < ns; ++k)
        for (size_t j = 0; j < strips; ++j) {
            const size_t j1 = (j + 1) % np;
            const Vec3 a = at(s, k, j), b = at(s, k, j1), c = at(s, k + 1, j1), d = at(s, k + 1, j);
            faceN[k * np + j] = flip * glm::cross(b - a, d - a) * 0.5f + flip * glm::cross(d - c, b - c) * 0.5f;
        }
    // u runs along the ring's length, v along z.
    std::vector<float> u(np + 1, 0.f);
    {
        const auto& p = s.sections[ns / 2].points;
        for (size_t j = 0; j < np; ++j) u[j + 1] = u[j] + (j < strips ? glm::length(p[(j + 1) % np] - p[j]) : 0.f);
        for (auto& x : u) x = u[np] > 0.f ? x / u[np] : 0.f;
    }
    const float z0 = s.sections.front().z, zl = s.sections.back().z - z0;
    // One vertex per point per strip side, so sharp sections can split; smooth ones share.
    auto normalAt = [&](size_t k, size_t j, int onlyStrip) {
        Vec3 n(0.f);
        for (size_t dk : {size_t{0}, size_t{1}}) {
            if (k < dk || k - dk + 1 >= ns) continue;
            const size_t strip = k - dk;
            if (onlyStrip >= 0 && strip != static_cast<size_t>(onlyStrip)) continue;
            // A repeated point stands for two corners: its first copy takes the faces before
            // the repeat, the second the faces after (a zero-length edge leaves them apart).
            n += faceN[strip * np + j] + faceN[strip * np + (j + np - 1) % np];
        }
        const float len = glm::length(n);
        return len > 1e-12f ? n / len : Vec3(0, 1, 0);
    };
    std::vector<std::vector<uint32_t>> lower(ns), upper(ns);  // vertex of (k, j) in strips k-1 and k
    for (size_t k = 0; k < ns; ++k) {
        const bool split = s.sections[k].sharp;
        const float v = zl != 0.f ? (s.sections[k].z - z0) / zl : 0.f;
        for (int side = 0; side < (split ? 2 : 1); ++side) {
            std::vector<uint32_t>& ring = side == 0 ? lower[k] : upper[k];
            for (size_t j = 0; j <= np; ++j) {
                const size_t jj = j % np;
                const int only = split ? (side == 0 ? static_cast<int>(k) - 1 : static_cast<int>(k)) : -1;
                m.vertices.push_back({at(s, k, jj), normalAt(k, jj, only), {u[j], v}});
                ring.push_back(static_cast<uint32_t>(m.vertices.size() - 1));
            }
        }
        if (!split) upper[k] = lower[k];
    }
    auto tri = [&m](uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        const Vec3 n = glm::cross(pb - pa, pc - pa);
        if (glm::dot(n, n) < 1e-14f) return;  // nothing to see
        if (glm::dot(n, outward) < 0.f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (size_t k = 0; k + 1 < ns; ++k)
        for (size_t j = 0; j < strips; ++j) {
            const Vec3 n = faceN[k * np + j];
            if (glm::dot(n, n) < 1e-14f) continue;
            const uint32_t a = upper[k][j], b = upper[k][j + 1], c = lower[k + 1][j + 1], d = lower[k + 1][j];
            tri(a, b, c, n);
            tri(a, c, d, n);
        }
    // Flat caps over the two end sections, fanned from the ring's centre.
    if (s.open) return m;
    for (size_t k : {size_t{0}, ns - 1}) {
        const float dir = (k == 0) != towardsMinusZ ? -1.f : 1.f;
        const Vec3 n(0, 0, dir);
        Vec2 c(0.f);
        for (const auto& p : s.sections[k].points) c += p;
        c /= static_cast<float>(np);
        const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{c.x, c.y, s.sections[k].z}, n, {0.5f, 0.5f}});
        std::vector<uint32_t> rim;
        for (size_t j = 0; j < np; ++j) {
            const Vec2 p = s.sections[k].points[j];
            m.vertices.push_back(
                {{p.x, p.y, s.sections[k].z}, n, {0.5f + (p.x - c.x) * 0.1f, 0.5f + (p.y - c.y) * 0.1f}});
            rim.push_back(static_cast<uint32_t>(m.vertices.size() - 1));
        }
        for (size_t j = 0; j < np; ++j) tri(centre, rim[j], rim[(j + 1) % np], n);
    }
    return m;
}

namespace {

struct Entry {
    LoftShape shape;
    MeshData mesh;
    Bounds bounds;
    // Its thinned-out copies (a quarter and a half of the sections), once asked for.
    int coarse = -1;
    int halved = -1;
};
// A deque keeps every entry where it is while more are added: meshes are handed out by reference.
std::deque<Entry>& entries() {
    static std::deque<Entry> e;
    return e;
}

}  // namespace

int LoftLibrary::add(const LoftShape& shape) {
    auto& e = entries();
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].shape == shape) return static_cast<int>(i);
    Entry n{shape, buildLoft(shape), {}};
    Bounds b{Vec3(0.f), Vec3(0.f)};
    if (!n.mesh.vertices.empty()) {
        b = {Vec3(1e30f), Vec3(-1e30f)};
        for (const auto& v : n.mesh.vertices) {
            b.min = glm::min(b.min, v.position);
            b.max = glm::max(b.max, v.position);
        }
    }
    n.bounds = b;
    e.push_back(std::move(n));
    return static_cast<int>(e.size() - 1);
}

const MeshData& LoftLibrary::mesh(int id) {
    static const MeshData empty;
    const auto& e = entries();
    return id >= 0 && static_cast<size_t>(id) < e.size() ? e[static_cast<size_t>(id)].mesh : empty;
}

Bounds LoftLibrary::bounds(int id) {
    const auto& e = entries();
    return id >= 0 && static_cast<size_t>(id) < e.size() ? e[static_cast<size_t>(id)].bounds : Bounds{};
}

const LoftShape& LoftLibrary::shape(int id) {
    static const LoftShape empty;
    const auto& e = entries();
    return id >= 0 && static_cast<size_t>(id) < e.size() ? e[static_cast<size_t>(id)].shape : empty;
}

namespace {

// The loft of `id` keeping every `step`-th section, the ends and the sharp ones; made once and
// kept in `made` (a deque: entries stay where they are while the thin copy is added).
int thinnedLoft(int id, size_t step, int Entry::*made) {
    auto& e = entries();
    if (id < 0 || static_cast<size_t>(id) >= e.size()) return id;
    if (e[static_cast<size_t>(id)].*made >= 0) return e[static_cast<size_t>(id)].*made;
    const std::vector<LoftSection>& all = e[static_cast<size_t>(id)].shape.sections;
    int thinId = id;
    if (step > 1) {
        LoftShape thin;
        thin.open = e[static_cast<size_t>(id)].shape.open;
        for (size_t i = 0; i < all.size(); ++i)
            if (i % step == 0 || i + 1 == all.size() || all[i].sharp) thin.sections.push_back(all[i]);
        thinId = LoftLibrary::add(thin);
    }
    e[static_cast<size_t>(id)].*made = thinId;
    return thinId;
}

size_t sectionCount(int id) {
    const auto& e = entries();
    return id >= 0 && static_cast<size_t>(id) < e.size() ? e[static_cast<size_t>(id)].shape.sections.size() : 0;
}

}  // namespace

int LoftLibrary::coarse(int id) {
    const size_t n = sectionCount(id);
    return thinnedLoft(id, n >= 9 ? 4 : n >= 5 ? 2 : 1, &Entry::coarse);
}

int LoftLibrary::halved(int id) { return thinnedLoft(id, sectionCount(id) >= 5 ? 2 : 1, &Entry::halved); }

int LoftLibrary::count() { return static_cast<int>(entries().size()); }

}  // namespace dravio
