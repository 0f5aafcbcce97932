#pragma once
// Autopilot: a bot that plays a run through the same inputs a player uses: it tilts the "phone"
// (the accelerometer reading) to steer and presses the pedals (touches in the tilt scheme's
// pedal zones, or the pedal calls of the on-screen buttons in the automatic-gas scheme). It
// reads the road with the spawner's lane queries, keeps out of the way of slower traffic,
// brakes when it is boxed in, and edges towards the car it is passing to collect close passes.
// It serves as the attract mode, the soak tests' driver and the benchmarks' load. When a run
// ends it answers the HUD's screens as a player would: it turns the continue offer down and,
// on the game-over screen, restarts, so an attract or soak run goes on for as long as it lasts.
#include "engine/core/component.hpp"

namespace dravio {

class BoxCollider;
class CarMover;
class RandomCarSpawner;

class Autopilot : public Component {
    DRAVIO_COMPONENT(Autopilot)
public:
    // Set by `dravio --autopilot` (and reachable from scripts as "Autopilot.requested"): every
    // autopilot in a run scene drives, whatever its own `drive` says.
    static inline bool requested = false;

    static constexpr float kBraking = 107.5f;                     // the car's braking, speed units per second
    static constexpr float kSteerGain = 0.22f;                    // full lock per this many units of x error (1/units)
    static constexpr float kTiltForFullLock = 1.f / 6.f;          // g of sideways tilt that give full lock
    static constexpr float kLookAhead = 1500.f;                   // how far down each lane it looks, world units
    static constexpr float kClearance = 3.5f;                     // side gap it keeps to a car it passes, world units
    static constexpr float kPassSpeed = 100.f;                    // close passes only count above this speed
    static constexpr int kBrakeFinger = 9101, kGasFinger = 9102;  // touch ids it uses for the pedals
    static constexpr float kAnswerSeconds = 2.f;  // real seconds it looks at an after-run screen before it answers

    bool drive = false;   // drive even without the command-line switch (scene data)
    int targetLane = -1;  // the lane it is heading for
    float targetX = 0.f;  // the x it steers to
    // What it did so far: read by the soak tests, the benchmark and the attract-mode log.
    int closePasses = 0;
    int crashes = 0;
    float drivenSeconds = 0.f;  // game seconds driven since the last crash
    float lookedSeconds = 0.f;  // real seconds the after-run screen in front has been shown
    int restarts = 0;           // runs it restarted from the game-over screen

    void fields(FieldVisitor& v) override;
    void onUpdate() override;
    void onDisable() override;

    bool driving() const { return drive || requested; }

private:
    struct LaneView {
        float gap = 1e9f;     // our front to the rear of the next car, world units
        float closing = 0.f;  // our speed minus its speed
        float time = 1e9f;    // seconds until we would reach it at these speeds
        bool free = true;     // nothing beside us that a move into it would hit
    };
    bool findParts();
    void readLane(int lane, LaneView& out) const;
    void chooseLane(const LaneView* lanes);
    float seekClosePass(const LaneView* lanes) const;
    bool mustBrake(const LaneView* lanes, bool& liftOff) const;
    void setPedals(bool gas, bool brake);
    void countPasses();
    void answerAfterRunScreens();

    CarMover* car_ = nullptr;
    RandomCarSpawner* spawner_ = nullptr;
    BoxCollider* box_ = nullptr;
    float frontExt_ = 17.f, backExt_ = 17.f, halfW_ = 6.2f;
    bool gasDown_ = false, brakeDown_ = false;
    bool wasCrashed_ = false;
    std::vector<const Component*> rewarded_;
};

}  // namespace dravio
