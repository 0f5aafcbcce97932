// Lofted meshes: a closed, outward-facing skin over the sections whichever way they run, smooth
// normals with creases where the data asks for them, and broken section data refused by name.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>

#include "engine/render/loft_mesh.hpp"

namespace dravio::test {
namespace {

constexpr float kPi = 3.14159265358979f;

std::vector<Vec2> circle(int n, float r, bool clockwise = false) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n) * (clockwise ? -1.f : 1.f);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

LoftShape tube(std::vector<Vec2> ring, std::vector<float> zs) {
    LoftShape s;
    for (float z : zs) s.sections.push_back({z, ring, false});
    return s;
}

struct OrientationCase {
    const char* name;
    bool clockwise;
    bool backwards;  // sections laid out towards -z
};

class LoftOrientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(LoftOrientation, ClosedSkinFacesOutwardWithSmoothNormals) {
    std::vector<float> zs{-2.f, 0.f, 3.f};
    if (GetParam().backwards) zs = {3.f, 0.f, -2.f};
    const MeshData m = buildLoft(tube(circle(12, 1.f, GetParam().clockwise), zs));
    ASSERT_FALSE(m.indices.empty());
    // Every edge (vertices welded by position) belongs to exactly two triangles: the caps close it.
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
    auto key = [](Vec3 p) {
        return std::make_tuple(std::round(p.x * 1e4f), std::round(p.y * 1e4f), std::round(p.z * 1e4f));
    };
    Vec3 centre(0, 0, 0.5f);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(n), 1e-6f);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.f - centre), 0.f) << "triangle " << i / 3 << " faces inward";
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) {
            auto kp = key(p), kq = key(q);
            if (kq < kp) std::swap(kp, kq);
            ++edges[{kp, kq}];
        }
    }
    for (const auto& [e, n] : edges) EXPECT_EQ(n, 2) << "an edge of the skin is open or doubled";
    // On the side the normals point straight out from the axis (smooth), not along a facet.
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        if (std::abs(v.normal.z) < 0.5f) {
            const Vec3 radial = glm::normalize(Vec3(v.position.x, v.position.y, 0.f));
            EXPECT_NEAR(glm::dot(v.normal, radial), 1.f, 1e-3f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LoftOrientation,
                         ::testing::Values(OrientationCase{"ccw_forward", false, false},
                                           OrientationCase{"cw_forward", true, false},
                                           OrientationCase{"ccw_backwards", false, true},
                                           OrientationCase{"cw_backwards", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pane: the open sheet is seen from one side only, the side (next point - point) x (+z) points
// to, whichever way the sections run; it has no caps and no strip back to its first point.
TEST(Loft, OpenSheetFacesOneSideWithoutCaps) {
    struct Case {
        std::vector<Vec2> points;
        std::vector<float> zs;
        Vec3 seenFrom;
    };
    const Case cases[] = {
        {{{-1.f, 0.f}, {1.f, 0.f}}, {0.f, 2.f}, Vec3(0, -1, 0)},  // along +x, sections forward: faces down
        {{{1.f, 0.f}, {-1.f, 0.f}}, {0.f, 2.f}, Vec3(0, 1, 0)},   // turned round: up
        {{{-1.f, 0.f}, {1.f, 0.f}}, {2.f, 0.f}, Vec3(0, -1, 0)},  // sections backwards: the same
        {{{-1.f, 0.f}, {0.f, 0.3f}, {1.f, 0.f}}, {0.f, 1.f, 3.f}, Vec3(0, -1, 0)},  // a bent pane
    };
    for (const Case& c : cases) {
        LoftShape s = tube(c.points, c.zs);
        s.open = true;
        const MeshData m = buildLoft(s);
        EXPECT_EQ(m.indices.size(), 6 * (c.points.size() - 1) * (c.zs.size() - 1))
            << "two triangles a strip, nothing else";
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                       t = m.vertices[m.indices[i + 2]].position;
            EXPECT_GT(glm::dot(glm::cross(b - a, t - a), c.seenFrom), 0.f) << "triangle " << i / 3 << " faces away";
        }
        for (const auto& v : m.vertices) EXPECT_GT(glm::dot(v.normal, c.seenFrom), 0.5f);
    }
    // Two points make a sheet; a closed loft still needs three, and "open" is a yes or no.
    std::string error;
    const auto j = nlohmann::json::parse(
        R"({"open": true, "sections": [{"z": 0, "points": [[0,0],[1,0]]}, {"z": 1, "points": [[0,0],[1,0]]}]})");
    const auto sheet = loftFromJson(j, error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_TRUE(sheet->open);
    const auto back = loftFromJson(loftToJson(*sheet), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == *sheet);
    LoftShape closed = *sheet;
    closed.open = false;
    EXPECT_FALSE(closed == *sheet) << "a sheet and a closed loft over the same sections differ";
    EXPECT_FALSE(loftFromJson(nlohmann::json::parse(R"({"open": 1, "sections": []})"), error));
    EXPECT_NE(error.find("\"open\""), std::string::npos) << error;
}

TEST(Loft, RepeatedPointAndSharpSectionMakeCreases) {
    // A square ring with every corner given twice: flat sides, each corner two normals.
    const std::vector<Vec2> square{{1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, 1}, {-1, -1}, {-1, -1}};
    const MeshData m = buildLoft(tube(square, {0.f, 4.f}));
    for (const auto& v : m.vertices) {
        if (std::abs(v.normal.z) > 0.5f) continue;  // caps
        // A flat side's normal is one of the four axis directions, never a blend at the corner.
        const float ax = std::abs(v.normal.x), ay = std::abs(v.normal.y);
        EXPECT_NEAR(std::max(ax, ay), 1.f, 1e-4f) << v.position.x << "," << v.position.y;
    }
    // A sharp section splits a bend in z: a cone onto a cylinder keeps both slopes at the seam.
    LoftShape bend;
    bend.sections = {{0.f, circle(8, 2.f), false}, {2.f, circle(8, 1.f), true}, {4.f, circle(8, 1.f), false}};
    const MeshData b = buildLoft(bend);
    int seamSlopes = 0, seamStraight = 0;
    for (const auto& v : b.vertices) {
        if (std::abs(v.position.z - 2.f) > 1e-4f) continue;
        if (std::abs(v.normal.z) < 1e-4f)
            ++seamStraight;
        else if (v.normal.z > 0.4f)
            ++seamSlopes;  // the cone narrows towards +z: its normals lean forward
    }
    EXPECT_GT(seamStraight, 0) << "the cylinder side of the seam lost its own normals";
    EXPECT_GT(seamSlopes, 0) << "the cone side of the seam lost its own normals";
}

TEST(Loft, LibraryBuildsEachShapeOnceAndKnowsItsBox) {
    const LoftShape a = tube(circle(6, 1.5f), {1.f, 5.f});
    const int id = LoftLibrary::add(a);
    EXPECT_EQ(LoftLibrary::add(a), id);
    EXPECT_NE(LoftLibrary::add(tube(circle(6, 1.5f), {1.f, 6.f})), id);
    const Bounds bb = meshBounds(PrimitiveShape::Loft, id);
    EXPECT_NEAR(bb.min.z, 1.f, 1e-5f);
    EXPECT_NEAR(bb.max.z, 5.f, 1e-5f);
    EXPECT_NEAR(bb.max.x, 1.5f, 1e-5f);
    EXPECT_EQ(buildPrimitive(PrimitiveShape::Loft, id).indices.size(), LoftLibrary::mesh(id).indices.size());
    EXPECT_TRUE(LoftLibrary::mesh(LoftLibrary::count() + 3).indices.empty());
}

// A model seen from far off is drawn from a thinned-out copy: the same outline end to end, its
// sharp creases kept, about a quarter of the sections.
TEST(Loft, CoarseCopyKeepsTheEndsAndTheCreases) {
    LoftShape body = tube(circle(8, 1.f), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    body.sections[6].sharp = true;
    body.sections[12].points[0] *= 1.5f;  // one ring unlike the rest, so this shape is new
    const int id = LoftLibrary::add(body);
    const int coarse = LoftLibrary::coarse(id);
    ASSERT_NE(coarse, id);
    EXPECT_EQ(LoftLibrary::coarse(id), coarse) << "made once";
    std::vector<float> zs;
    for (const LoftSection& s : LoftLibrary::shape(coarse).sections) zs.push_back(s.z);
    EXPECT_EQ(zs, (std::vector<float>{0, 4, 6, 8, 12, 13}));
    const Bounds full = LoftLibrary::bounds(id), thin = LoftLibrary::bounds(coarse);
    EXPECT_EQ(thin.min, full.min);
    EXPECT_EQ(thin.max, full.max);
    EXPECT_LT(LoftLibrary::mesh(coarse).indices.size() * 2, LoftLibrary::mesh(id).indices.size());
    // A far-off pane stays a pane.
    LoftShape pane = body;
    pane.open = true;
    EXPECT_TRUE(LoftLibrary::shape(LoftLibrary::coarse(LoftLibrary::add(pane))).open);
    EXPECT_TRUE(LoftLibrary::shape(LoftLibrary::halved(LoftLibrary::add(pane))).open);
    // Too few sections to thin, or no such loft: the same number back.
    const int two = LoftLibrary::add(tube(circle(5, 1.f), {0.f, 3.f}));
    EXPECT_EQ(LoftLibrary::coarse(two), two);
    EXPECT_EQ(LoftLibrary::coarse(-1), -1);
}

struct BadLoft {
    const char* name;
    const char* json;
    const char* says;
};

class LoftData : public ::testing::TestWithParam<BadLoft> {};

TEST_P(LoftData, BrokenSectionsAreRefusedByName) {
    std::string error;
    EXPECT_FALSE(loftFromJson(nlohmann::json::parse(GetParam().json), error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoftData,
    ::testing::Values(
        BadLoft{"no_sections", R"({"rings": []})", "sections"},
        BadLoft{"one_section", R"({"sections": [{"z": 0, "points": [[0,0],[1,0],[0,1]]}]})", "2 to"},
        BadLoft{
            "sizes_differ",
            R"({"sections": [{"z": 0, "points": [[0,0],[1,0],[0,1]]}, {"z": 1, "points": [[0,0],[1,0],[1,1],[0,1]]}]})",
            "section 1: has 4 points"},
        BadLoft{"two_points", R"({"sections": [{"z": 0, "points": [[0,0],[1,0]]}, {"z": 1, "points": [[0,0],[1,0]]}]})",
                "3 to"},
        BadLoft{"bad_point",
                R"({"sections": [{"z": 0, "points": [[0,0],[1,"x"],[0,1]]}, {"z": 1, "points": [[0,0],[1,0],[0,1]]}]})",
                "section 0: a point"},
        BadLoft{"no_z", R"({"sections": [{"points": [[0,0],[1,0],[0,1]]}, {"z": 1, "points": [[0,0],[1,0],[0,1]]}]})",
                "finite \"z\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loft, ReadsBackWhatItWrites) {
    LoftShape s = tube(circle(5, 2.f), {0.f, 1.f, 2.f});
    s.sections[1].sharp = true;
    std::string error;
    const auto back = loftFromJson(loftToJson(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == s);
}

}  // namespace
}  // namespace dravio::test
