#pragma once
// Game clock. Scaled time drives the game; real time drives what must move while paused.
// Times are kept in double so that a time scale of 0.00000001 still lets time pass.
#include <cstdint>

namespace dravio {

class Time {
public:
    // Fixed physics step, seconds of scaled time.
    static constexpr double kFixedDeltaTime = 0.02;
    // Fastest the game clock runs; a larger time scale saturates here.
    static constexpr float kMaxTimeScale = 100.f;

    // Scaled seconds since start-up (inside a physics step: the time of that step).
    static double time();
    // Real seconds since start-up.
    static double realtimeSinceStartup();
    // Seconds of this frame, scaled; inside a physics step the step's length (0.02).
    static float deltaTime();
    // Real seconds of this frame, unaffected by the time scale.
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
    static float timeScale();
    static void setTimeScale(float s);
    // Longest real frame the game clock accepts; longer frames are cut to it.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float s);
    static int64_t frameCount();
    static bool inFixedStep();

    // --- driven by the engine's frame loop ---
    static void reset();
    // Starts a frame that lasted `realDt` real seconds; returns the scaled delta.
    static void beginFrame(double realDt);
    // Returns true while another physics step is due in this frame and enters it.
    static bool beginFixedStep();
    static void endFixedStep();
    static void endFrame();

    // Inspector access.
    static float& timeScaleRef();
};

}  // namespace dravio
