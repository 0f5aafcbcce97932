// Shelters keep the weather out of a box (a car's cabin): an outdoor system's particles inside
// it, or whose streak reaches into it, are not drawn; the box turns, moves and scales with its
// object; other particle systems, and a switched-off shelter, are left alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/particle_shelter.hpp"
#include "engine/render/particle_system.hpp"
#include "render_fixture.hpp"

namespace dravio::test {
namespace {

struct DropCase {
    const char* what;
    Vec3 at;      // world position of the particle
    Vec3 flight;  // its velocity (a rain streak when not zero)
    bool drawn;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.what; }

class Shelter : public RenderTest, public ::testing::WithParamInterface<DropCase> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        addCamera(Vec3(0, 0, -20), 200.f);
        // A cabin 20 ahead, turned a quarter round: its long side (local z, 8 units at scale 2)
        // lies along world x.
        GameObject* car = w().create("Car");
        car->transform.setPosition(Vec3(0, 0, 20));
        car->transform.setEulerAngles(Vec3(0, 90, 0));
        car->transform.setLocalScale(Vec3(2.f));
        shelter = car->addComponent<ParticleShelter>();
        shelter->center = Vec3(0, 1, 0);
        shelter->size = Vec3(2, 2, 4);  // world: 8 along x, 4 high (y 0..4), 4 along z
    }
    // One particle at `at`, flying with `flight`, from a system of its own.
    ParticleSystem* drop(const Vec3& at, const Vec3& flight, bool outdoor) {
        GameObject* go = w().create("Drop");
        go->setActive(false);
        go->transform.setPosition(at);
        auto* ps = go->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->lifetime = 100;
        ps->speed = glm::length(flight);
        if (ps->speed > 0) ps->direction = flight / ps->speed;
        ps->spread = 0;
        ps->outdoor = outdoor;
        ps->stretch = ps->speed > 0;
        ps->stretchFactor = 0.05f;
        go->setActive(true);
        ps->emit(1);
        return ps;
    }
    // Particles in the screen's view this frame.
    size_t drawnParticles() {
        engine->frame();
        size_t n = 0;
        for (const ParticleBatch& b : renderer->lastFrame().views.back().particles) n += b.particles.size();
        return n;
    }
    ParticleShelter* shelter = nullptr;
};

TEST_P(Shelter, WeatherInsideTheBoxIsNotDrawn) {
    const DropCase c = GetParam();
    drop(c.at, c.flight, true);
    // The frame moves a streaking drop on by its flight for one frame (1/60 s) before it is drawn.
    EXPECT_EQ(drawnParticles(), c.drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, Shelter,
    ::testing::Values(DropCase{"in the middle", Vec3(0, 2, 20), Vec3(0), false},
                      DropCase{"near the end of the long side", Vec3(3.8f, 0.2f, 21.8f), Vec3(0), false},
                      DropCase{"past the end of the long side", Vec3(4.3f, 2, 20), Vec3(0), true},
                      DropCase{"beyond the short side (inside were the box not turned)", Vec3(0, 2, 22.5f), Vec3(0),
                               true},
                      DropCase{"above the roof", Vec3(0, 4.3f, 20), Vec3(0), true},
                      DropCase{"under the floor", Vec3(0, -0.3f, 20), Vec3(0), true},
                      DropCase{"a streak reaching in from above", Vec3(0, 5.2f, 20), Vec3(0, -60, 0), false},
                      DropCase{"a streak ending above the roof", Vec3(0, 7.f, 20), Vec3(0, -60, 0), true}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Shelter, OnlyOutdoorSystemsAndOnlySheltersSwitchedOn) {
    drop(Vec3(0, 2, 20), Vec3(0), false);  // smoke, sparks: not weather
    EXPECT_EQ(drawnParticles(), 1u) << "a system that is not outdoor is drawn inside";
    drop(Vec3(1, 2, 20), Vec3(0), true);
    EXPECT_EQ(drawnParticles(), 1u);
    shelter->setEnabled(false);
    EXPECT_EQ(drawnParticles(), 2u) << "a switched-off shelter keeps nothing out";
    shelter->setEnabled(true);
    shelter->gameObject().transform.setPosition(Vec3(0, 0, 60));
    EXPECT_EQ(drawnParticles(), 2u) << "the box goes with its object";
}

}  // namespace
}  // namespace dravio::test
