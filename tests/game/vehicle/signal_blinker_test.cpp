// Turn-signal lamps: blink period, switching off, and a second switch-on.
#include <gtest/gtest.h>

#include "../car/car_fixture.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/vehicle/signal_blinker.hpp"

namespace dravio::test {
namespace {

// Runs a lamp frame by frame and notes the frames at which its renderer goes on or off, so the
// blink is measured by the gaps between them, at 60 frames a second. The lamp is built while
// inactive and only then activated, so the blinker wakes with its renderer and mirror child in
// place.
class Signal : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        GameObject* lamp = w().create("signal_left");
        lamp->setActive(false);
        renderer = lamp->addComponent<MeshRenderer>();
        renderer->setEnabled(false);
        blinker = lamp->addComponent<SignalBlinker>();
        mirror = w().create("signal_mirror", lamp);
        lamp->setActive(true);
        engine->frame();
    }
    // Frames at which the lamp changed over `seconds`.
    std::vector<int> flips(double seconds) {
        std::vector<int> out;
        // Read before the first frame, so the change made by setSignalOn itself is not counted as
        // a flip.
        bool was = renderer->enabled();
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            engine->frame();
            if (renderer->enabled() != was) out.push_back(i);
            was = renderer->enabled();
        }
        return out;
    }
    MeshRenderer* renderer = nullptr;
    SignalBlinker* blinker = nullptr;
    GameObject* mirror = nullptr;
};

// Nothing is done here: activating the lamp in SetUp must already have hidden the mirror.
TEST_F(Signal, FlareMirrorStaysHidden) { EXPECT_FALSE(mirror->activeSelf()); }

TEST_F(Signal, BlinksAboutEveryThirdOfASecondUntilSwitchedOff) {
    blinker->setSignalOn(true);
    EXPECT_TRUE(renderer->enabled()) << "lit at once";
    const std::vector<int> f = flips(2.0);
    ASSERT_GE(f.size(), 5u);
    // The tolerance allows gaps of 16 to 20 frames around the ideal 18.
    for (size_t i = 1; i < f.size(); ++i) EXPECT_NEAR((f[i] - f[i - 1]) / 60.0, 0.3, 0.04) << "flip " << i;

    blinker->setSignalOn(false);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(flips(1.0).empty()) << "a switched-off lamp stays dark";
}

TEST_F(Signal, SwitchingOnAgainKeepsOneBlink) {
    blinker->setSignalOn(true);
    // Stops partway through a period. Were the old blink to live on beside the new one, flips
    // would come about 7 and 11 frames apart, under the 16 asked for below.
    engine->runFrames(7);
    blinker->setSignalOn(false);
    blinker->setSignalOn(true);  // off and on again in the same frame
    blinker->setSignalOn(true);
    const std::vector<int> f = flips(2.0);
    ASSERT_GE(f.size(), 5u);
    for (size_t i = 1; i < f.size(); ++i) EXPECT_GE(f[i] - f[i - 1], 16) << "never two flips in a period";
}

}  // namespace
}  // namespace dravio::test
