// The browser build's C++ library has no floating-point to_chars/from_chars; the stand-in must
// write the same text as the desktop's (saved values are read by both) and read it back exactly.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "dravio_web_compat.hpp"

namespace {

// The reference text. to_chars writes no terminating zero, so the string must be cut at the
// returned pointer.
std::string desktop(float v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::string web(float v) {
    char b[64];
    auto r = dravio_web_compat::toCharsShortest(b, b + sizeof b, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(b, r.ptr);
}

TEST(WebCharconv, WritesFloatsAsTheDesktopDoes) {
    // Covers both zeros, the ends of the range and values on each side of the switch in notation:
    // the shorter form wins, so 100000 becomes 1e+05 while 2500 stays as it is.
    const float table[] = {0.f,         -0.f,    0.5f,     1.f,   -2.5f,     0.1f,   3.14159f, 100000.f,
                           1e6f,        1e7f,    1e10f,    1e-5f, 1.5e-7f,   0.001f, 1234.5f,  16777216.f,
                           123456789.f, 3.4e38f, 1.2e-38f, 0.75f, 0.333333f, 2500.f, 65535.f};
    for (float v : table) EXPECT_EQ(web(v), desktop(v)) << v;
    // A fixed seed gives the same bit patterns on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values reach all exponents and both signs, subnormals
        // included.
        uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(web(v), desktop(v)) << "bits " << bits;
    }
}

TEST(WebCharconv, ReadsBackWhatItWritesAndRefusesWhatTheStandardRefuses) {
    std::mt19937 rng(11);
    for (int i = 0; i < 5000; ++i) {
        uint32_t bits = rng();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN has to be left out here, as it never compares equal to itself.
        if (!std::isfinite(v)) continue;
        const std::string t = web(v);
        float back = 0;
        auto r = dravio_web_compat::fromChars(t.data(), t.data() + t.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << t;
        // The whole text must be consumed; stopping early could still give a plausible number.
        ASSERT_EQ(r.ptr, t.data() + t.size()) << t;
        ASSERT_EQ(back, v) << t;
    }
    struct Case {
        const char* text;
        bool ok;
        size_t used;
    };
    // A leading plus or space is refused, 0x10 stops after the zero, and 1e99 is well formed but
    // too large for a float. The used count is compared only for accepted texts.
    const Case cases[] = {{"1.5", true, 3}, {"-2", true, 2},   {"+1", false, 0},   {" 1", false, 0},
                          {"", false, 0},   {"0x10", true, 1}, {"1e99", false, 4}, {"abc", false, 0}};
    for (const Case& c : cases) {
        // Both start from the same odd value, so a reader that reports success without storing a
        // result is noticed.
        float a = -7, b = -7;
        const size_t n = std::strlen(c.text);
        auto mine = dravio_web_compat::fromChars(c.text, c.text + n, a);
        auto theirs = std::from_chars(c.text, c.text + n, b);
        EXPECT_EQ(mine.ec == std::errc(), c.ok) << c.text;
        EXPECT_EQ(mine.ec, theirs.ec) << c.text;
        if (c.ok) {
            EXPECT_EQ(static_cast<size_t>(mine.ptr - c.text), c.used) << c.text;
            EXPECT_EQ(a, b) << c.text;
        }
    }
}

}  // namespace
