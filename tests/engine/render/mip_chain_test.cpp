// The mipmaps the game makes for its textures: sizes down to 1 x 1, and each texel the
// bilinear sample of the level above at its centre.
#include <gtest/gtest.h>

#include "engine/render/mip_chain.hpp"

namespace dravio::test {
namespace {

std::vector<uint8_t> image(int w, int h, uint8_t (*at)(int x, int y, int c)) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) px.push_back(at(x, y, c));
    return px;
}

TEST(MipChain, EachLevelHalvesTheOneAboveDownToOneTexel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    } cases[] = {
        {2, 2, {{1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {384, 384, {{192, 192}, {96, 96}, {48, 48}, {24, 24}, {12, 12}, {6, 6}, {3, 3}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        const auto levels = smallerMipLevels(c.w, c.h, std::vector<uint8_t>(static_cast<size_t>(c.w * c.h * 4), 7));
        std::vector<std::pair<int, int>> sizes;
        for (const MipLevel& l : levels) {
            sizes.emplace_back(l.width, l.height);
            EXPECT_EQ(l.rgba.size(), static_cast<size_t>(l.width * l.height * 4));
            EXPECT_EQ(l.rgba, std::vector<uint8_t>(l.rgba.size(), 7)) << "one colour stays that colour";
        }
        EXPECT_EQ(sizes, c.sizes) << c.w << " x " << c.h;
    }
}

TEST(MipChain, TexelsAverageWhatTheyCoverChannelByChannel) {
    // 2 x 2: each channel on its own, rounded to nearest.
    const std::vector<uint8_t> quad = {0, 10, 255, 255, /**/ 1, 20, 255, 0, /**/ 1, 30, 0, 255, /**/ 1, 40, 0, 0};
    const auto one = smallerMipLevels(2, 2, quad);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].rgba, (std::vector<uint8_t>{1, 25, 128, 128}));

    // Left half red, right half blue, 4 x 2: the halves stay apart, then meet in the middle.
    const auto split = smallerMipLevels(4, 2, image(4, 2, [](int x, int, int c) -> uint8_t {
                                            return c == 3 ? 255 : (c == 0 && x < 2) || (c == 2 && x >= 2) ? 200 : 0;
                                        }));
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].rgba, (std::vector<uint8_t>{200, 0, 0, 255, 0, 0, 200, 255}));
    EXPECT_EQ(split[1].rgba, (std::vector<uint8_t>{100, 0, 100, 255}));

    // An odd side: the middle of three texels lands on the middle one.
    const auto odd = smallerMipLevels(3, 1, {10, 0, 0, 255, 50, 0, 0, 255, 90, 0, 0, 255});
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].rgba, (std::vector<uint8_t>{50, 0, 0, 255}));
}

TEST(MipChain, AnUnsoundImageHasNoLevels) {
    EXPECT_TRUE(smallerMipLevels(4, 4, std::vector<uint8_t>(63, 0)).empty()) << "a byte short";
    EXPECT_TRUE(smallerMipLevels(0, 4, {}).empty());
    EXPECT_TRUE(smallerMipLevels(-2, 2, std::vector<uint8_t>(16, 0)).empty());
}

}  // namespace
}  // namespace dravio::test
