#pragma once
// ParticleSystem: camera-facing sprites born in a box around the object, flying out in a cone,
// pulled down by gravity, changing size and colour over their life. Rain streaks stretch along
// their flight. The simulation runs on scaled game time and the game's seeded random numbers,
// so a run replays the same way.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/color.hpp"

namespace dravio {

struct Particle {
    Vec3 position{0.f};    // world space, or the emitter's own space when not `worldSpace`
    Vec3 velocity{0.f};    // world units per second, same space
    float age = 0.f;       // seconds
    float lifetime = 1.f;  // seconds
};

class ParticleSystem : public Component {
    DRAVIO_COMPONENT(ParticleSystem)
public:
    // Living particles of all systems together, at most: what a scene's memory and one frame's
    // drawing can carry (the heaviest weather uses about half). Births past it are dropped, and
    // one system's counts are bounded by it.
    static constexpr int kMaxLiveParticles = 30000;
    // Living particles of every system now.
    static int liveParticles();

    ParticleSystem();
    ~ParticleSystem() override;

    bool playOnAwake = true;        // starts playing when its object comes to life or is re-activated
    bool looping = true;            // emits until stopped; otherwise for `duration` seconds per play
    float duration = 1.f;           // seconds of emission of one non-looping play
    float rate = 10.f;              // particles born per second while emitting
    int burst = 0;                  // particles born at once when play starts
    float lifetime = 2.f;           // seconds each particle lives
    float speed = 5.f;              // world units per second at birth
    Vec3 direction{0.f, 1.f, 0.f};  // flight direction at birth, in the object's space
    float spread = 15.f;            // half-angle of the cone around `direction`, degrees
    float size = 1.f;               // world units across at birth
    float sizeEnd = 1.f;            // world units across at death
    Color startColor{1.f, 1.f, 1.f, 1.f};
    Color endColor{1.f, 1.f, 1.f, 1.f};
    float gravity = 0.f;          // downward pull, world units per second squared (world -y)
    Vec3 shapeSize{0.f};          // box around the object in which particles are born, world units
    int maxParticles = 1000;      // births beyond this many living particles are dropped
    bool worldSpace = true;       // false: particles move along with the object
    bool outdoor = false;         // weather: not drawn inside a ParticleShelter (a car's cabin)
    std::string texture;          // asset path of a PNG; empty: a soft round dot
    bool stretch = false;         // drawn as streaks along their flight (rain)
    float stretchFactor = 0.04f;  // streak length = speed x this, seconds of flight shown

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;

    void play();
    // Stops emitting; living particles finish their lives.
    void stop();
    // True from play() until it has stopped emitting and the last particle has died.
    bool isPlaying() const { return playing_; }
    // Births n particles now, playing or not.
    void emit(int n);
    void clear();

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    Color colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;
    bool emitting() const { return emitting_; }

    // Advances the simulation by dt seconds (the engine calls it every frame).
    void simulate(float dt);

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    void spawn(float preAdvance);
    // How many more may be born now: this system's own bound and the shared one.
    int room() const;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float emitClock_ = 0.f;  // seconds into the current emission cycle
    float emitCarry_ = 0.f;  // fraction of a particle owed from earlier frames
};

}  // namespace dravio
