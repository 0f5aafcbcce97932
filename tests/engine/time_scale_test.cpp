// The time scale saturates: a huge scale would make one frame run millions of physics steps.
#include <gtest/gtest.h>

#include <cmath>

#include "../param_names.hpp"
#include "engine/core/time.hpp"

namespace dravio::test {
namespace {

struct ScaleCase {
    float asked, kept;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << c.asked; }

class TimeScale : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override { Time::reset(); }
    void TearDown() override { Time::reset(); }
};

TEST_P(TimeScale, SaturatesWhetherSetOrWrittenDirectly) {
    Time::setTimeScale(GetParam().asked);
    EXPECT_EQ(Time::timeScale(), GetParam().kept);

    // Written straight into the clock (as a field write does), it saturates at the next frame.
    Time::reset();
    Time::timeScaleRef() = GetParam().asked;
    Time::beginFrame(0.1);
    EXPECT_EQ(Time::timeScale(), GetParam().kept);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f * GetParam().kept);
    int steps = 0;
    while (steps <= 1000 && Time::beginFixedStep()) {  // bounded: an unsaturated scale must fail, not hang
        Time::endFixedStep();
        ++steps;
    }
    EXPECT_NEAR(steps, 0.1 * GetParam().kept / Time::kFixedDeltaTime, 1.0);
    EXPECT_LE(steps, 500);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScale,
                         ::testing::Values(ScaleCase{1.f, 1.f}, ScaleCase{0.f, 0.f}, ScaleCase{100.f, 100.f},
                                           ScaleCase{100.5f, 100.f}, ScaleCase{1e30f, 100.f},
                                           ScaleCase{INFINITY, 100.f}, ScaleCase{-1.f, 0.f}, ScaleCase{NAN, 0.f}),
                         PrintedName());

}  // namespace
}  // namespace dravio::test
