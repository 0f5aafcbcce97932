// The frame-time record of a run: its figures (mean, worst and where, stalls over 100 ms, the
// bound itself not a stall), the table and the graph written from it, and a clear refusal when
// the files cannot be written.
#include "engine/core/frame_times.hpp"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <fstream>
#include <sstream>

#include "../../platform/temp_dir.hpp"

namespace dravio::test {
namespace {

FrameTimes run(std::initializer_list<double> ms) {
    FrameTimes t;
    for (double m : ms) t.add(m);
    return t;
}

TEST(FrameTimes, FiguresOfARun) {
    FrameTimes t = run({16.0, 20.0, 100.0, 16.0});
    t.add(100.5, "loaded lvl_son4");
    t.add(35.5);
    EXPECT_EQ(t.count(), 6u);
    EXPECT_DOUBLE_EQ(t.meanMs(), (16 + 20 + 100 + 16 + 100.5 + 35.5) / 6.0);
    EXPECT_DOUBLE_EQ(t.worstMs(), 100.5);
    EXPECT_EQ(t.worstFrame(), 4u);
    // 100 ms on the dot is not over the bound; half a millisecond more is.
    EXPECT_EQ(t.framesOver(FrameTimes::kStallMs), 1u);
    EXPECT_EQ(t.framesOver(16.0), 4u);
    EXPECT_EQ(t.summary(), "6 frames, mean 48.0 ms, worst 100.5 ms (frame 4, loaded lvl_son4), 1 over 100 ms");

    const FrameTimes none;
    EXPECT_EQ(none.worstMs(), 0.0);
    EXPECT_EQ(none.meanMs(), 0.0);
    EXPECT_EQ(none.summary(), "no frames");
}

TEST(FrameTimes, TableHasAFrameALineWithItsNote) {
    const testing::TempDir tmp;
    FrameTimes t = run({12.25});
    t.add(140.0, "loaded lvl_son2_truck");
    t.add(9.0);
    ASSERT_TRUE(t.writeTable(tmp.path() / "frames.csv"));
    std::ifstream in(tmp.path() / "frames.csv");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "frame,ms,note\n0,12.250,\n1,140.000,loaded lvl_son2_truck \n2,9.000,\n");
}

TEST(FrameTimes, GraphShowsEachFrameAgainstTheStallLine) {
    const testing::TempDir tmp;
    // Four frames: each gets a quarter of the picture's width.
    const FrameTimes t = run({10.0, 10.0, 150.0, 10.0});
    const auto file = tmp.path() / "graphs" / "frames.png";
    ASSERT_TRUE(t.writeGraph(file));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, FrameTimes::kGraphWidth);
    EXPECT_EQ(h, FrameTimes::kGraphHeight);
    // Height of the bar in a column: rows from the bottom up that are neither white nor a line.
    auto barTop = [&](int x) {
        int top = h;
        for (int y = h - 1; y >= 0; --y) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
            const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
            if (white) break;
            top = y;
        }
        return top;
    };
    const unsigned char* stall = px + (static_cast<size_t>(h - 1) * w + w * 5 / 8) * 3;
    const unsigned char* plain = px + (static_cast<size_t>(h - 1) * w + w / 8) * 3;
    // The stall's bar is coloured apart from the others and stands far above them.
    EXPECT_NE(stall[0], plain[0]);
    const double top = 150.0 * 1.05;  // the scale has room above the worst frame
    EXPECT_NEAR(h - 1 - barTop(w * 5 / 8), 150.0 / top * (h - 1), 2.0);
    EXPECT_NEAR(h - 1 - barTop(w / 8), 10.0 / top * (h - 1), 2.0);
    EXPECT_NEAR(h - 1 - barTop(w * 7 / 8), 10.0 / top * (h - 1), 2.0);
    stbi_image_free(px);
}

TEST(FrameTimes, FilesThatCannotBeWrittenAreRefused) {
    const testing::TempDir tmp;
    const FrameTimes t = run({16.0});
    std::ofstream(tmp.path() / "file") << "x";
    EXPECT_FALSE(t.writeTable(tmp.path() / "file" / "frames.csv"));
    EXPECT_FALSE(t.writeGraph(tmp.path() / "file" / "frames.png"));
    EXPECT_FALSE(FrameTimes().writeGraph(tmp.path() / "empty.png")) << "nothing to draw";
}

}  // namespace
}  // namespace dravio::test
