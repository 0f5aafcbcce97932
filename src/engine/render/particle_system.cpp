/*
 * Simulates particles on the CPU. Each update ages and moves the living, drops the dead, then adds
 * the births the frame owes, all of them made by spawn(). `emitting_` says whether timed births go
 * on, while `playing_` stays true until the last particle has died as well. Positions and
 * velocities are kept in world space or in the object's own space depending on `worldSpace`, and
 * both birth and gravity have to follow that choice.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(ParticleSystem);

ParticleSystem::ParticleSystem() { LiveList<ParticleSystem>::add(this); }

int ParticleSystem::liveParticles() {
    int n = 0;
    for (const ParticleSystem* ps : LiveList<ParticleSystem>::items()) n += ps->particleCount();
    return n;
}

// The smaller of this system's own room and the room shared by all systems: with 400 of 1000
// living here and 29900 of 30000 overall, 100 may be born. The outer max covers `maxParticles`
// being lowered below the present count. Each call walks all live systems.
int ParticleSystem::room() const {
    return std::max(0, std::min(maxParticles - particleCount(), kMaxLiveParticles - liveParticles()));
}
ParticleSystem::~ParticleSystem() { LiveList<ParticleSystem>::remove(this); }

static_assert(ParticleSystem::kMaxLiveParticles == 30000, "the rate's description names the bound");

void ParticleSystem::fields(FieldVisitor& v) {
    v("playOnAwake", playOnAwake).about("starts playing when its object comes to life or is re-activated");
    v("looping", looping).about("emits until stopped; otherwise for duration seconds per play");
    v("duration", duration).unit("seconds (scaled)").range(0, 1000000).about("emission time of one non-looping play");
    v("rate", rate)
        .unit("particles per second")
        .range(0, 100000)
        .about(
            "particles born per second while emitting (births past maxParticles, or past 30000 living "
            "particles of all systems together, are dropped)");
    v("burst", burst).unit("particles").range(0, kMaxLiveParticles).about("particles born at once when play starts");
    v("lifetime", lifetime).unit("seconds (scaled)").range(0, 3600).about("how long each particle lives");
    v("speed", speed).unit("world units per second").range(-1000000, 1000000).about("speed at birth");
    v("direction", direction).about("flight direction at birth, in the object's space");
    v("spread", spread).unit("degrees").range(0, 180).about("half-angle of the cone around direction");
    v("size", size).unit("world units").range(0, 100000).about("size across at birth");
    v("sizeEnd", sizeEnd).unit("world units").range(0, 100000).about("size across at death");
    v("startColor", startColor).unit("colour").about("colour at birth");
    v("endColor", endColor).unit("colour").about("colour at death");
    v("gravity", gravity)
        .unit("world units per second squared")
        .range(-1000000, 1000000)
        .about("downward pull (world -y)");
    v("shapeSize", shapeSize)
        .unit("world units")
        .range(0, 1000000)
        .about("box around the object in which particles are born");
    v("maxParticles", maxParticles)
        .unit("particles")
        .range(0, kMaxLiveParticles)
        .about("births beyond this many living particles are dropped");
    v("worldSpace", worldSpace).about("false: particles move along with the object");
    v("outdoor", outdoor).about("weather: not drawn inside a particle shelter (a car's cabin)");
    v("texture", texture).unit("asset path").about("PNG of a particle; empty: a soft round dot");
    v("stretch", stretch).about("drawn as streaks along their flight (rain)");
    v("stretchFactor", stretchFactor).unit("seconds").range(0, 100).about("streak length = speed x this");
    // Read-only views for the inspector; copies of live objects skip them.
    v.property("isPlaying", PropertyField(
                                "readonly", [this] { return Json(playing_); }, nullptr))
        .about("the system is playing");
    v.property("particleCount", PropertyField(
                                    "readonly", [this] { return Json(particleCount()); }, nullptr))
        .unit("particles")
        .about("living particles");
}

void ParticleSystem::actions(ActionBinder& a) {
    a("play", [this] { play(); });
    a("stop", [this] { stop(); });
}

// Does nothing while already emitting, so a second call neither restarts the clock nor repeats the
// burst. After stop() it starts afresh, and particles still in flight carry on.
void ParticleSystem::play() {
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    emitClock_ = 0.f;
    emitCarry_ = 0.f;
    if (burst > 0) emit(burst);
}

// Ends births only; the living fly on, and simulate() clears `playing_` when the last one dies.
void ParticleSystem::stop() {
    emitting_ = false;
    if (particles_.empty()) playing_ = false;
}

// Removes the particles but not the emission: a system still emitting goes on playing.
void ParticleSystem::clear() {
    particles_.clear();
    if (!emitting_) playing_ = false;
}

// Room is worked out once for the whole batch, as each count walks all systems. A negative or zero
// `n` makes no particles.
void ParticleSystem::emit(int n) {
    n = std::min(n, room());
    for (int i = 0; i < n; ++i) spawn(0.f);
}

Color ParticleSystem::colorAt(const Particle& p) const {
    // Age 1 of a lifetime of 4 gives 0.25, a quarter of the way to the end colour. A lifetime of
    // zero counts as fully aged, which avoids dividing by it.
    const float t = p.lifetime > 0.f ? clamp01(p.age / p.lifetime) : 1.f;
    return Color(glm::mix(Vec4(startColor), Vec4(endColor), t));
}

float ParticleSystem::sizeAt(const Particle& p) const {
    const float t = p.lifetime > 0.f ? clamp01(p.age / p.lifetime) : 1.f;
    return lerpf(size, sizeEnd, t);
}

// `preAdvance` is how long before the frame's end the particle was born. simulate() spaces these
// out: two births over a span of 0.1 s get 0.075 and 0.025, each in the middle of its half.
void ParticleSystem::spawn(float preAdvance) {
    if (static_cast<int>(particles_.size()) >= maxParticles || lifetime <= 0.f) return;
    Particle p;
    p.lifetime = lifetime;
    // Birth place: anywhere in the box.
    const Vec3 local(Random::range(-0.5f, 0.5f) * shapeSize.x, Random::range(-0.5f, 0.5f) * shapeSize.y,
                     Random::range(-0.5f, 0.5f) * shapeSize.z);
    // Direction: uniform over the cone's cap around `direction`.
    Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    const float cosMax = std::cos(glm::radians(glm::clamp(spread, 0.f, 180.f)));
    // Choosing the cosine evenly, not the angle, spreads directions evenly over the sphere's
    // surface; even angles would crowd around the axis. A spread of 0 gives the axis itself, 90 a
    // half sphere (cosine 1 to 0), 180 every direction (1 to -1).
    const float cosT = lerpf(1.f, cosMax, Random::value());
    // Rounding could push the difference slightly below zero, and the root would then be NaN.
    const float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    const float phi = Random::range(0.f, 6.2831853f);
    // The cross product with a nearly parallel vector is close to zero and cannot be normalised,
    // so an axis close to vertical, including the (0, 1, 0) fallback, takes x as its helper.
    const Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(helper, axis)), w = glm::cross(axis, u);
    const Vec3 dirLocal = axis * cosT + (u * std::cos(phi) + w * std::sin(phi)) * sinT;
    if (worldSpace) {
        // The box is measured in world units around the object; only its rotation turns it.
        const Quat rot = transform().rotation();
        p.position = transform().position() + rot * local;
        p.velocity = rot * dirLocal * speed;
    } else {
        // Left in the object's space, so the particle follows the object without being touched
        // again.
        p.position = local;
        p.velocity = dirLocal * speed;
    }
    particles_.push_back(p);
    if (preAdvance > 0.f) {
        Particle& q = particles_.back();
        // Moves the newborn by its birth velocity alone; gravity acts on it from the next
        // simulate() on.
        q.age = preAdvance;
        q.position += q.velocity * preAdvance;
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    // Age and move the living first, so this frame's births are not advanced twice.
    Vec3 g(0.f, -gravity, 0.f);
    // Local particles move along the object's axes, so world down is turned into them; otherwise a
    // tilted object's particles would fall at a slant.
    if (!worldSpace) g = glm::inverse(transform().rotation()) * g;
    // Packs the survivors to the front in place and in order. `keep` never passes `i`, so no
    // particle is overwritten before it has been read.
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        // A particle dies on reaching its lifetime exactly, before it is moved.
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    if (emitting_) {
        float span = dt;
        if (!looping) {
            // Only the part of the frame within the duration emits: with duration 1, clock at 0.95
            // and a frame of 0.1, the span is 0.05.
            span = std::min(dt, std::max(0.f, duration - emitClock_));
        }
        emitClock_ += dt;
        // The fraction carries over, so low rates still emit at high frame rates: 50 per second at
        // 0.016 s owes 0.8, giving no birth, then 1.6, giving one and carrying 0.6.
        const float owed = emitCarry_ + std::max(0.f, rate) * span;
        const float due = std::floor(owed);
        emitCarry_ = owed - due;
        // Births past the bounds are dropped, not owed: never more than there is room for.
        const int n = static_cast<int>(std::min(due, static_cast<float>(room())));
        // Births spread evenly over the frame, so a heavy rain does not come down in sheets.
        for (int i = 0; i < n; ++i) spawn(span * (static_cast<float>(n - i) - 0.5f) / static_cast<float>(n));
        // Checked after the births, so the play's last stretch still emits.
        if (!looping && emitClock_ >= duration) emitting_ = false;
    }
    // Comes last so that particles born in this very frame keep the system playing.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

// Clears everything at once instead of letting particles die out. `emitting_` has to go false
// here, or play() would return early when the object is enabled again.
void ParticleSystem::onDisable() {
    emitting_ = false;
    particles_.clear();
    playing_ = false;
}

void ParticleSystem::onUpdate() { simulate(Time::deltaTime()); }

}  // namespace dravio
