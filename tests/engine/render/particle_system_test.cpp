// Particle systems: playing and stopping, lives, colour and size over life, limits, emitter
// space, and the same particles for the same seed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "../../platform/temp_dir.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/random.hpp"
#include "engine/render/particle_system.hpp"
#include "render_fixture.hpp"

namespace dravio::test {
namespace {

// Exercises particle systems in the render fixture's world, checking their counts, colours,
// positions and the instances that reach the drawn frame. A test usually calls make(), tunes the
// public fields through the shared `ps`, then calls play() or emit() and moves time on with
// runFor(), frame() or simulate(). Expected numbers rest on make()'s 50 births a second and life
// of 1 s unless a test overrides them. The scene budget test instead loads 50 systems from a
// temporary scene file and reads the count they share.
class Particles : public RenderTest {
protected:
    // Each call creates another object and points `ps` at it; the earlier one stays in the world
    // until it is destroyed.
    ParticleSystem* make(bool playOnAwake = false) {
        GameObject* go = w().create("Smoke");
        go->setActive(false);  // fields first, as a loaded object has them before it wakes
        ps = go->addComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rate = 50;
        ps->lifetime = 1;
        ps->speed = 2;
        go->setActive(true);
        return ps;
    }
    // Null until make() runs, and stale once its object has been destroyed.
    ParticleSystem* ps = nullptr;
};

TEST_F(Particles, PlayStopAndIsPlayingUntilTheLastParticleDies) {
    make();
    engine->runFor(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0) << "not playing on awake";

    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    engine->runFor(0.5);
    // None has reached its 1 s life yet, so the count is births alone: 50 x 0.5 = 25.
    EXPECT_NEAR(ps->particleCount(), 25, 1) << "50 per second for half a second";

    ps->stop();
    engine->runFor(0.5);
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    EXPECT_GT(ps->particleCount(), 0);
    // The youngest were born just before stop(), so 0.5 + 0.6 = 1.1 s later even they have
    // outlived their 1 s.
    engine->runFor(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->play();
    engine->runFor(0.2);
    EXPECT_TRUE(ps->isPlaying());
    ps->gameObject().setActive(false);
    // No frame runs in between, so setActive(false) itself has to end them.
    EXPECT_FALSE(ps->isPlaying()) << "switching the object off ends its particles";
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, PlayOnAwakeStartsWhenTheObjectWakes) {
    make(true);
    EXPECT_TRUE(ps->isPlaying());
    engine->runFor(0.2);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(Particles, ColourAndSizeChangeOverLife) {
    make();
    ps->startColor = Color(1, 0, 0, 1);
    ps->endColor = Color(0, 0, 1, 0);
    ps->size = 2;
    ps->sizeEnd = 4;
    Particle p;
    // The particle's own life of 2 counts, not the system's 1: age 1 is half way, so the size is 2
    // + (4 - 2) x 0.5 = 3.
    p.lifetime = 2;
    p.age = 0;
    EXPECT_EQ(ps->colorAt(p), Color(1, 0, 0, 1));
    p.age = 1;
    EXPECT_EQ(ps->colorAt(p), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(ps->sizeAt(p), 3);
    p.age = 2;
    EXPECT_EQ(ps->colorAt(p), Color(0, 0, 1, 0));

    // And through the simulation: one burst, looked at half way through its life.
    ps->emit(5);
    engine->runFor(0.5);
    ASSERT_EQ(ps->particleCount(), 5);
    for (const Particle& q : ps->particles()) EXPECT_NEAR(ps->colorAt(q).x, 0.5f, 0.02f);
    // Five particles are alive here, so isPlaying() is not just a count above zero; after play()
    // and stop(), survivors do keep it true.
    EXPECT_FALSE(ps->isPlaying()) << "emit() alone does not start emission";
}

TEST_F(Particles, NonLoopingPlayEmitsItsBurstAndDurationThenEnds) {
    make();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->burst = 10;
    ps->rate = 20;
    ps->play();
    // The burst is born inside play(), before any frame has run.
    EXPECT_EQ(ps->particleCount(), 10);
    engine->runFor(0.8);
    EXPECT_FALSE(ps->emitting());
    EXPECT_NEAR(ps->particleCount(), 20, 1) << "the burst and half a second at 20 per second, all still alive";
    engine->runFor(1.0);
    // At 1.8 s in all, the last births, from about 0.5 s, are past their end at about 1.5 s.
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, NeverMoreThanMaxParticles) {
    make();
    ps->maxParticles = 7;
    // 300 births fall due in 0.3 s and none dies that soon, so the cap alone holds the count at 7.
    ps->rate = 1000;
    ps->play();
    engine->runFor(0.3);
    EXPECT_EQ(ps->particleCount(), 7);
}

// A small scene of many systems, every value inside its field's range: together they never hold
// more living particles than one scene may, however much each one asks for.
TEST_F(Particles, AllTheSystemsOfAScene_ShareOneBudget) {
    dravio::testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    Json objects = Json::array();
    // Each burst alone asks for the whole budget, and a life of 3600 s means no death frees a
    // place during the test.
    for (int i = 0; i < 50; ++i)
        objects.push_back({{"name", "Storm" + std::to_string(i)},
                           {"components", Json::array({{{"type", "ParticleSystem"},
                                                        {"burst", ParticleSystem::kMaxLiveParticles},
                                                        {"rate", 100000},
                                                        {"maxParticles", ParticleSystem::kMaxLiveParticles},
                                                        {"lifetime", 3600},
                                                        {"speed", 1}}})}});
    std::ofstream(dir.path() / "scenes" / "storm.json") << Json{{"objects", objects}}.dump();
    const auto root = Assets::root();
    Assets::setRoot(dir.path());
    const bool loaded = w().loadSceneNow("storm");
    // The root is shared by the whole program, so it goes back before the ASSERT, which returns
    // from the test when it fails.
    Assets::setRoot(root);
    ASSERT_TRUE(loaded) << w().lastLoadError();
    EXPECT_EQ(ParticleSystem::liveParticles(), ParticleSystem::kMaxLiveParticles) << "the bursts";
    engine->runFor(0.5);
    EXPECT_EQ(ParticleSystem::liveParticles(), ParticleSystem::kMaxLiveParticles) << "and the births after them";
}

TEST_F(Particles, FlyInTheirConeUnderGravityAndStartInTheirBox) {
    make();
    ps->gameObject().transform.setPosition(Vec3(0, 47, 100));
    ps->direction = Vec3(0, -1, 0);
    ps->spread = 10;
    ps->speed = 30;
    ps->gravity = 9.81f;
    // Full side lengths centred on the object: x within 20 of 0, z within 10 of 100, and no
    // height, so y stays 47.
    ps->shapeSize = Vec3(40, 0, 20);
    ps->emit(200);
    const float cos10 = std::cos(glm::radians(10.f));
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.position.y, 47.f, 1e-4f);
        EXPECT_LE(std::abs(p.position.x), 20.f);
        EXPECT_LE(std::abs(p.position.z - 100.f), 10.f);
        // The spread is measured from the axis to the cone's edge, so the cosine to `direction`
        // may not drop below cos 10.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(0, -1, 0)), cos10 - 1e-4f);
    }
    // A copy, because simulate() changes the particles in place; half a second kills none, so
    // front() is the same one afterwards.
    const Particle first = ps->particles().front();
    ps->simulate(0.5f);
    const Particle later = ps->particles().front();
    EXPECT_NEAR(later.velocity.y, first.velocity.y - 9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(later.position.x, first.position.x + first.velocity.x * 0.5f, 1e-3f);
}

TEST_F(Particles, LocalParticlesMoveWithTheirObject) {
    make();
    ps->worldSpace = false;
    ps->speed = 0;
    ps->emit(1);
    addCamera(Vec3(0, 0, -20));
    // Moved after the birth: with speed 0, only the object's own move can bring the particle to x
    // 3.
    ps->gameObject().transform.setPosition(Vec3(3, 0, 0));
    engine->frame();
    const auto& views = renderer->lastFrame().views;
    ASSERT_EQ(views.at(0).particles.size(), 1u);
    EXPECT_NEAR(views[0].particles[0].particles.at(0).position.x, 3.f, 1e-4f) << "drawn where the object now is";
}

// A snowfall fills a box far bigger than the view: only the flakes the camera can see go into
// the frame, in the order they were born, those poking in at an edge included.
TEST_F(Particles, OnlyTheParticlesInSightAreDrawn) {
    make();
    ps->speed = 0;
    ps->size = ps->sizeEnd = 1;
    addCamera(Vec3(0.f), 100.f);
    // At 16:9 and 60 degrees the view reaches 10.26 either side at z 10.
    const Vec3 at[] = {{0, 0, 10},     {0, 0, -10},   {30, 0, 10}, {0, 0, 150},
                       {10.6f, 0, 10}, {12.f, 0, 10}, {0, 4, 60},  {0, 0, 0.1f}};
    // One emitter is carried from place to place; its flakes stay where they were born because
    // they live in world space.
    for (const Vec3& p : at) {
        ps->gameObject().transform.setPosition(p);
        ps->emit(1);
    }
    engine->frame();
    const auto& views = renderer->lastFrame().views;
    ASSERT_EQ(views.at(0).particles.size(), 1u);
    std::vector<Vec3> drawn;
    for (const ParticleInstance& p : views[0].particles[0].particles) drawn.push_back(p.position);
    // With size 1 a flake reaches half a unit sideways: 10.6 comes in to 10.1 and shows, 12 only
    // to 11.5 and does not.
    EXPECT_EQ(drawn, (std::vector<Vec3>{{0, 0, 10}, {10.6f, 0, 10}, {0, 4, 60}, {0, 0, 0.1f}}));

    // None in sight: the system is not drawn at all.
    ps->gameObject().transform.setPosition(Vec3(0, 0, -50));
    // Without this the four visible flakes from before would still be drawn.
    ps->clear();
    ps->emit(1);
    engine->frame();
    EXPECT_TRUE(renderer->lastFrame().views.at(0).particles.empty());
}

TEST_F(Particles, SameSeedSameParticles) {
    auto run = [&] {
        // Seeded anew in each run, before anything is born, so both runs draw the same numbers.
        Random::seed(7);
        make();
        ps->shapeSize = Vec3(10, 10, 10);
        ps->spread = 45;
        ps->play();
        engine->runFor(0.3);
        std::vector<Vec3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        w().destroy(&ps->gameObject());
        engine->frame();
        return out;
    };
    const auto a = run();
    const auto b = run();
    // Two empty lists would also compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace dravio::test
