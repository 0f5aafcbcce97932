// A look paints over exactly the surfaces it names: the same texture, colour and lighting, and
// nothing else; the painted surface keeps its own tiling and glow.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "game/world/look_variant.hpp"

namespace dravio::test {
namespace {

// Checks that MaterialSwap repaints a surface only when it matches the swap's source material.
// Each row offers one surface to the same grass-to-snow swap, which edits the material in place
// and returns whether it did. A painted surface must take the target's texture and colour; a
// refused one must keep its own.
Material made(const char* texture, Color color, bool lit = true, bool transparent = false) {
    Material m;
    m.texture = texture;
    m.color = color;
    m.lit = lit;
    m.transparent = transparent;
    m.uvScale = Vec2(3.f, 7.f);
    m.emission = Vec3(0.1f, 0.f, 0.f);
    return m;
}

struct SwapCase {
    const char* what;
    Material surface;
    bool painted;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwapCase; failures then show the label instead of raw bytes.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.what; }

class MaterialSwaps : public ::testing::TestWithParam<SwapCase> {};

TEST_P(MaterialSwaps, PaintOnlyTheSurfaceTheyName) {
    const Color verge{0.85f, 1.f, 0.85f, 1.f};
    MaterialSwap swap{made("world/textures/grass", verge),
                      made("world/textures/grass_snow", Color{1.f, 1.f, 1.f, 1.f})};
    Material m = GetParam().surface;
    // Copied before apply, which changes m itself, so that the old values remain to compare with.
    const Material before = m;
    EXPECT_EQ(swap.apply(m), GetParam().painted);
    if (GetParam().painted) {
        EXPECT_EQ(m.texture, "world/textures/grass_snow");
        EXPECT_EQ(m.color, swap.to.color);
    } else {
        EXPECT_EQ(m.texture, before.texture);
        EXPECT_EQ(m.color, before.color);
    }
    EXPECT_EQ(m.uvScale, before.uvScale) << "the surface keeps its tiling";
    EXPECT_EQ(m.emission, before.emission);
    EXPECT_EQ(m.lit, before.lit);
}

// The rounded verge differs from the swap's colour by 0.0004 in red and blue and must still match,
// so colours cannot be compared exactly. The lamp and the glass share the verge's texture and
// colour and are refused for being unlit or transparent.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, MaterialSwaps,
    ::testing::Values(
        SwapCase{"the verge", made("world/textures/grass", Color{0.85f, 1.f, 0.85f, 1.f}), true},
        SwapCase{"the verge, rounded", made("world/textures/grass", Color{0.8504f, 1.f, 0.8496f, 1.f}), true},
        SwapCase{"grass of another colour", made("world/textures/grass", Color{1.f, 1.f, 1.f, 1.f}), false},
        SwapCase{"another texture", made("world/textures/foliage", Color{0.85f, 1.f, 0.85f, 1.f}), false},
        SwapCase{"a plain surface", made("", Color{0.85f, 1.f, 0.85f, 1.f}), false},
        SwapCase{"a lamp", made("world/textures/grass", Color{0.85f, 1.f, 0.85f, 1.f}, false), false},
        SwapCase{"glass", made("world/textures/grass", Color{0.85f, 1.f, 0.85f, 1.f}, true, true), false}),
    PrintedName());

}  // namespace
}  // namespace dravio::test
