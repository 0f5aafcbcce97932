// Every cockpit's two dials, cropped from the driver's view as the GL renderer draws it, with
// the needles taken away: the ticks (and the red band) keep to the rim, the numbers stand on
// one circle inside it with clear space between them and the ticks, evenly spread from 0 round
// the scale, none run into another, and the unit stands apart under or over the hub.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>

#include "../../engine/render/picture_window.hpp"
#include "../../param_names.hpp"
#include "../../platform/temp_dir.hpp"
#include "car_fixture.hpp"
#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "game/core/globals.hpp"

namespace dravio::test {
namespace {

constexpr int kW = 1920, kH = 1080;
constexpr float kFace = 0.49f;  // the printed face's radius, in its quad's size
constexpr float kPi = 3.14159265358979f;

// One connected mark on a dial face, in the face's own coordinates (1 = the face's rim).
struct Mark {
    float minR = 1e9f, maxR = 0.f;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;  // screen pixels
    double su = 0, sv = 0;
    int n = 0;
    float cu() const { return static_cast<float>(su / n); }
    float cv() const { return static_cast<float>(sv / n); }
    float r() const { return std::hypot(cu(), cv()); }
    // Where it stands along the scale: 0 at the lower left, 0.5 at the top, 1 at the lower right.
    float along() const { return (135.f - std::atan2(-cu(), cv()) * 180.f / kPi) / 270.f; }
    void add(const Mark& o) {
        minR = std::min(minR, o.minR), maxR = std::max(maxR, o.maxR);
        minX = std::min(minX, o.minX), maxX = std::max(maxX, o.maxX);
        minY = std::min(minY, o.minY), maxY = std::max(maxY, o.maxY);
        su += o.su, sv += o.sv, n += o.n;
    }
    bool near(const Mark& o, float gap) const {
        return minX - gap <= o.maxX && o.minX - gap <= maxX && minY - gap <= o.maxY && o.minY - gap <= maxY;
    }
};

struct Dial {
    std::vector<Mark> rim;     // ticks and the red band
    std::vector<Mark> labels;  // the numbers and the unit, each a group of glyphs
};

class DialFaces : public CarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        auto backend = dravio::testing::hiddenPictureWindow(kW, kH);
        if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context can be created here; the dials are not drawn";
        makeEngine(1.0 / 60.0, kW, kH, 0.f, std::move(backend));
    }

    // Reads the marks of the face `face` (its quad) off the picture.
    Dial read(const std::vector<unsigned char>& px, GameObject* face) {
        Camera* cam = Camera::main();
        auto screen = [&](Vec3 local) {
            const Vec3 p = cam->worldToScreenPoint(face->transform.transformPoint(local), Vec2(kW, kH));
            return Vec2(p.x, kH - 1 - p.y);  // picture rows from the top
        };
        const Vec2 c = screen(Vec3(0)), ex = screen(Vec3(kFace, 0, 0)) - c, ey = screen(Vec3(0, kFace, 0)) - c;
        const float det = ex.x * ey.y - ex.y * ey.x;
        auto local = [&](float x, float y) {  // pixel to face coordinates
            const Vec2 d(x - c.x, y - c.y);
            return Vec2((d.x * ey.y - d.y * ey.x) / det, (ex.x * d.y - ex.y * d.x) / det);
        };
        const int reach = static_cast<int>(std::max(glm::length(ex), glm::length(ey))) + 2;
        const int x0 = std::max(0, static_cast<int>(c.x) - reach), x1 = std::min(kW - 1, static_cast<int>(c.x) + reach);
        const int y0 = std::max(0, static_cast<int>(c.y) - reach), y1 = std::min(kH - 1, static_cast<int>(c.y) + reach);
        const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
        auto rgb = [&](int x, int y) {
            const unsigned char* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
            return glm::ivec3(p[0], p[1], p[2]);
        };
        // The face's own colour: what most of the disc shows.
        std::vector<int> ch3[3];
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (glm::length(local(x + 0.5f, y + 0.5f)) < 0.95f)
                    for (int k = 0; k < 3; ++k) ch3[k].push_back(rgb(x, y)[k]);
        glm::ivec3 faceColour;
        for (int k = 0; k < 3; ++k) {
            std::nth_element(ch3[k].begin(), ch3[k].begin() + ch3[k].size() / 2, ch3[k].end());
            faceColour[k] = ch3[k][ch3[k].size() / 2];
        }
        std::vector<int> label(static_cast<size_t>(cw) * ch, -1);
        auto ink = [&](int x, int y) {
            const float r = glm::length(local(x + 0.5f, y + 0.5f));
            if (r >= 0.96f || r < 0.14f) return false;  // the bezel outside, the hub inside
            const glm::ivec3 d = glm::abs(rgb(x, y) - faceColour);
            return std::max({d.x, d.y, d.z}) > 70;
        };
        std::vector<Mark> marks;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (label[(y - y0) * cw + (x - x0)] >= 0 || !ink(x, y)) continue;
                Mark m;
                std::vector<glm::ivec2> stack{{x, y}};
                label[(y - y0) * cw + (x - x0)] = static_cast<int>(marks.size());
                while (!stack.empty()) {
                    const glm::ivec2 p = stack.back();
                    stack.pop_back();
                    const Vec2 l = local(p.x + 0.5f, p.y + 0.5f);
                    const float r = glm::length(l);
                    m.minR = std::min(m.minR, r), m.maxR = std::max(m.maxR, r);
                    m.minX = std::min(m.minX, float(p.x)), m.maxX = std::max(m.maxX, float(p.x));
                    m.minY = std::min(m.minY, float(p.y)), m.maxY = std::max(m.maxY, float(p.y));
                    m.su += l.x, m.sv += l.y, ++m.n;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int qx = p.x + dx, qy = p.y + dy;
                            if (qx < x0 || qx > x1 || qy < y0 || qy > y1) continue;
                            int& lab = label[(qy - y0) * cw + (qx - x0)];
                            if (lab >= 0 || !ink(qx, qy)) continue;
                            lab = static_cast<int>(marks.size());
                            stack.push_back({qx, qy});
                        }
                }
                if (m.n >= 3) marks.push_back(m);
            }
        Dial d;
        std::vector<Mark> glyphs;
        // The rim's marks reach its edge, or are bits of a thin tick broken up by the sampling.
        for (const Mark& m : marks) (m.maxR >= 0.88f || m.minR >= 0.8f ? d.rim : glyphs).push_back(m);
        // Glyphs a fraction of their height apart belong to one number.
        std::vector<float> heights;
        for (const Mark& g : glyphs) heights.push_back(g.maxY - g.minY + 1);
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        const float gap = heights.empty() ? 2.f : std::max(1.5f, 0.28f * heights[heights.size() / 2]);
        for (const Mark& g : glyphs) {
            Mark merged = g;
            for (size_t i = 0; i < d.labels.size();) {
                if (d.labels[i].near(merged, gap)) {
                    merged.add(d.labels[i]);
                    d.labels.erase(d.labels.begin() + static_cast<long>(i));
                    i = 0;
                } else {
                    ++i;
                }
            }
            d.labels.push_back(merged);
        }
        return d;
    }
};

TEST_P(DialFaces, NumbersStandClearOfTheTicksAndOfEachOther) {
    const int index = GetParam();
    Globals::selectedCar = index;
    ASSERT_TRUE(w().loadSceneNow("lvl_son2_truck"));
    engine->frame();
    if (GameObject* sp = w().find("RandomCarSpawner")) sp->setActive(false);
    GameObject* body = w().findWithTag("body");
    ASSERT_TRUE(body);
    for (const char* n : {"needle_speed", "needle_rpm"}) {
        GameObject* needle = body->findChild(n);
        ASSERT_TRUE(needle) << n;
        needle->setActive(false);  // the face alone
    }
    engine->runFrames(5);
    // DRAVIO_SHOT_DIR keeps the picture to look at; otherwise it goes with the test's folder.
    const char* keep = std::getenv("DRAVIO_SHOT_DIR");
    const std::string path = ((keep ? std::filesystem::path(keep) : dravio::testing::processTempDir()) /
                              ("dravio_dials_car" + std::to_string(index) + ".png"))
                                 .string();
    const dravio::testing::Picture shot = dravio::testing::shootPicture(*engine, *engine->system<RenderSystem>(), path);
    RecordProperty("screenshot", path);
    ASSERT_TRUE(shot.w == kW && shot.h == kH) << path;
    const std::vector<unsigned char>& px = shot.px;

    for (const char* kind : {"speed", "rpm"}) {
        SCOPED_TRACE(std::string(kind) + " dial of car " + std::to_string(index) + ", " + path);
        GameObject* face = body->findChild(std::string("dial_") + kind + "_face");
        ASSERT_TRUE(face);
        const Dial d = read(px, face);
        ASSERT_FALSE(d.rim.empty()) << "no ticks seen";

        // The ticks and the red band keep to the rim; the numbers stay inside with room to spare.
        float rimInner = 1.f, labelsOuter = 0.f;
        for (const Mark& m : d.rim) rimInner = std::min(rimInner, m.minR);
        for (const Mark& m : d.labels) labelsOuter = std::max(labelsOuter, m.maxR);
        EXPECT_GT(rimInner, 0.74f) << "a tick runs into the numbers";
        EXPECT_LT(labelsOuter, rimInner - 0.02f) << "a number touches the ticks";

        // The numbers on one circle, from 0 at the start of the scale, evenly spaced round it.
        std::vector<Mark> numbers, units;
        for (const Mark& m : d.labels) (m.r() > 0.45f ? numbers : units).push_back(m);
        ASSERT_GE(numbers.size(), 5u);
        std::sort(numbers.begin(), numbers.end(), [](const Mark& a, const Mark& b) { return a.along() < b.along(); });
        EXPECT_NEAR(numbers.front().along(), 0.f, 0.04f) << "the scale's 0 is missing or run into another label";
        EXPECT_LE(numbers.back().along(), 1.02f);
        std::vector<float> steps, radii, heights;
        for (size_t i = 0; i + 1 < numbers.size(); ++i) steps.push_back(numbers[i + 1].along() - numbers[i].along());
        for (const Mark& m : numbers) radii.push_back(m.r()), heights.push_back(m.maxY - m.minY);
        const auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_LT(*hi, *lo * 1.35f) << "numbers unevenly spread: some run together";
        const auto [rlo, rhi] = std::minmax_element(radii.begin(), radii.end());
        EXPECT_LT(*rhi - *rlo, 0.1f) << "the numbers are not on one circle";
        const auto [hlo, hhi] = std::minmax_element(heights.begin(), heights.end());
        EXPECT_LT(*hhi, *hlo * 1.45f) << "a label is taller than the others: two stand over each other";
        for (const Mark& m : numbers)
            EXPECT_LT(m.maxX - m.minX, 2.6f * (m.maxY - m.minY + 1)) << "a label as wide as two numbers";

        // The unit label (a word or two), on the dial's middle line, clear of the numbers.
        ASSERT_FALSE(units.empty()) << "no unit label";
        Mark unit = units[0];
        for (size_t i = 1; i < units.size(); ++i) unit.add(units[i]);
        EXPECT_LT(std::abs(unit.cu()), 0.05f) << "the unit label is off the middle";
        const float clear = 0.5f * (unit.maxY - unit.minY);
        for (const Mark& m : numbers) EXPECT_FALSE(unit.near(m, clear)) << "the unit label crowds a number";
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, DialFaces, ::testing::Range(0, 5), PrintedName());

}  // namespace
}  // namespace dravio::test
