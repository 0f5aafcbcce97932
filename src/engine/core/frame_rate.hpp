#pragma once
// The frame rate the game asks of the platform. A windowed program with a wall clock paces its
// frames to it (0: as fast as the display lets it); headless and fixed-step runs ignore it.
// Scripts read it as "FrameRate.target".
namespace dravio {

class FrameRate {
public:
    static int target();
    // Clamped into 0..1000.
    static void setTarget(int framesPerSecond);
    // Seconds one frame should last at least; 0 when nothing is asked.
    static double minFrameSeconds();
};

}  // namespace dravio
