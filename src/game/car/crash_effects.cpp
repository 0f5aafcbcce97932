/*
 * Stages the show that follows a crash: a white-out, a star of light, a jolting view, flying
 * debris and drifting smoke. The update watches the shared car state, and the frame it turns to
 * CRASHED starts everything from the car's position and speed at that moment. From then on one
 * clock, age_, drives all parts: debris and smoke move as world objects, the camera shakes around
 * a saved rotation, and the flash and star are added to the render system's effects list. A
 * negative age_ means idle. Each world object is paired by index with its motion record, so the
 * lists must grow and be cleared together.
 */
#include "game/car/crash_effects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/ui_draw_list.hpp"
#include "game/car/car_mover.hpp"
#include "game/core/game_state_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CrashEffects);

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 60.f;       // world units per second squared: pieces land quickly
// A car speed of 100 gives 323 world units per second.
constexpr float kSpeedFactor = 3.23f;  // world units per second per unit of car speed
constexpr float kImpactHeight = 4.5f;  // bumper height, where the burst is centred

// A star of light: a hot core and twelve spikes of uneven length, soft at their ends.
std::shared_ptr<const UiImage> makeBurst() {
    auto img = std::make_shared<UiImage>();
    const int n = 160;
    img->width = img->height = n;
    img->rgba.resize(static_cast<size_t>(n) * n * 4);
    img->id = UiImage::nextId();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres in a -1..1 square: with n = 160 the first column lies at 0.5 /
            // 160 * 2 - 1 = -0.99375.
            const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
            const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
            const float reach = 0.55f + 0.45f * std::pow(std::abs(std::sin(a * 6.f + 0.7f)), 3.f);
            // The cosine peaks twelve times per turn. Its negative half is cut off before the
            // power, because an even power would turn it into twelve more spikes.
            const float spike = std::pow(std::max(0.f, std::cos(a * 12.f)), 10.f) * std::max(0.f, 1.f - r / reach);
            const float core = std::exp(-r * r * 14.f);
            const float glow = std::max(0.f, 1.f - r) * 0.35f;
            // From r = 1 outwards spike and glow are zero and the core is too faint for one alpha
            // step, so the square image's corners stay transparent.
            const float v = std::clamp(core + spike + glow * glow, 0.f, 1.f);
            uint8_t* p = &img->rgba[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = 255;
            // Red stays full while green and blue follow the core: white in the middle, about
            // (255, 140, 38), an orange, where core and spike vanish.
            p[1] = static_cast<uint8_t>(255 * std::clamp(0.55f + 0.45f * core + 0.2f * spike, 0.f, 1.f));
            p[2] = static_cast<uint8_t>(255 * std::clamp(0.15f + 0.85f * core, 0.f, 1.f));
            p[3] = static_cast<uint8_t>(255 * v);
        }
    return img;
}

Material solid(Vec3 c) {
    Material m;
    m.color = Color(c.x, c.y, c.z);
    return m;
}

}  // namespace

// Zero seconds or a zero count turns the matching part off; the age tests further down then never
// reach a division by that duration.
void CrashEffects::fields(FieldVisitor& v) {
    v("flashSeconds", flashSeconds).unit("seconds").range(0.f, 5.f).about("how long the screen's white-out lasts");
    v("flashAlpha", flashAlpha).range(0.f, 1.f).about("the white-out's strength at the crash");
    v("burstSeconds", burstSeconds)
        .unit("seconds")
        .range(0.f, 5.f)
        .about("how long the star of light at the impact lasts");
    v("burstSize", burstSize).unit("share of the screen height").range(0.f, 4.f).about("the star's largest size");
    v("shakeSeconds", shakeSeconds).unit("seconds").range(0.f, 5.f).about("how long the view jolts");
    v("shakeDegrees", shakeDegrees).unit("degrees").range(0.f, 20.f).about("the jolt's strength at the start");
    v("debrisCount", debrisCount).unit("count").range(0, 200).about("pieces thrown down the road");
    v("smokePuffs", smokePuffs).unit("count").range(0, 200).about("smoke puffs left at the spot");
    v("lifeSeconds", lifeSeconds).unit("seconds").range(0.5f, 120.f).about("debris and smoke are cleared after this");
}

void CrashEffects::onStart() {
    car_ = gameObject().getComponent<CarMover>();
    // Starting from the present state keeps a component that starts while the car is already
    // crashed from firing the effects.
    wasCrashed_ = GameStateManager::carState == CarState::CRASHED;
}

void CrashEffects::onDestroyed() {
    // The scene takes its objects with it; only forget them here.
    debrisObjects_.clear();
    smokeObjects_.clear();
    pieces_.clear();
    puffs_.clear();
}

// Destroys what an earlier crash left and empties all four lists at once, which keeps index i
// meaning the same piece in both lists of a pair.
void CrashEffects::clearPieces() {
    World& w = gameObject().world();
    for (auto* list : {&debrisObjects_, &smokeObjects_})
        for (GameObject* go : *list) w.destroy(go);
    debrisObjects_.clear();
    smokeObjects_.clear();
    pieces_.clear();
    puffs_.clear();
}

void CrashEffects::begin() {
    if (!car_) return;
    clearPieces();
    // The seed depends only on the crash count, so successive crashes scatter differently while a
    // given count restarts the generator in the same state.
    rng_.seed(0x5EEDu + static_cast<unsigned>(++crashes_));
    std::uniform_real_distribution<float> u(0.f, 1.f);
    auto range = [&](float a, float b) { return a + (b - a) * u(rng_); };
    age_ = 0.f;
    // A negative x means no screen position is known; the overlay then uses a default spot.
    burstAt_ = Vec2(-1.f);
    crashSpeed_ = car_->getSpeed() * kSpeedFactor;
    // The middle of the front bumper: a car at z = 1000 with frontLength 17.2 gives z = 1017.2.
    impact_ = Vec3(car_->getPosX(), kImpactHeight, car_->getPosZ() + car_->getFrontLength());
    if (Camera* cam = Camera::main()) {
        cameraBase_ = cam->transform().rotation();
        shaking_ = shakeSeconds > 0.f;
        // The burst stands where the bumper met the other car as the driver saw it, before the jolt.
        if (RenderSystem* rs = RenderSystem::instance()) {
            const Vec2 screen(static_cast<float>(rs->screenWidth()), static_cast<float>(rs->screenHeight()));
            const Vec3 p = cam->worldToScreenPoint(impact_, screen);
            // A point behind the camera has no useful projection, so it is dropped; one off the
            // screen is pulled to the nearest edge.
            if (p.z > 0.f) burstAt_ = glm::clamp(Vec2(p.x, p.y), Vec2(0.f), screen);
        }
    }
    World* w = &gameObject().world();
    // Debris: broken plastic, glass and metal, thrown ahead a little slower than the camera
    // flies, so the view catches them up and passes over them as they come to rest.
    const Vec3 colours[] = {{0.06f, 0.06f, 0.07f}, {0.55f, 0.58f, 0.62f}, {0.25f, 0.26f, 0.28f}, {0.8f, 0.12f, 0.08f}};
    for (int i = 0; i < debrisCount; ++i) {
        GameObject* go = w->create("crash_debris");
        const float s = range(0.4f, 1.6f);
        go->transform.setPosition(impact_ + Vec3(range(-3.f, 3.f), range(-2.f, 1.f), range(-1.f, 2.f)));
        go->transform.setLocalScale(Vec3(s, s * range(0.15f, 0.5f), s * range(0.5f, 1.2f)));
        go->transform.setEulerAngles(Vec3(range(0, 360), range(0, 360), range(0, 360)));
        auto* r = go->addComponent<MeshRenderer>();
        // Every fourth piece, starting with the second, uses the light grey colour and is
        // see-through.
        const bool glass = i % 4 == 1;
        Material m = solid(colours[i % 4]);
        if (glass) {
            m.transparent = true;
            m.color.w = 0.6f;
        }
        r->materials = {m};
        Piece p;
        // At a crash speed of 323 the pieces fly ahead at roughly 178 to 307 units per second.
        p.velocity = Vec3(range(-30.f, 30.f), range(10.f, 35.f), crashSpeed_ * range(0.55f, 0.95f));
        p.spin = Vec3(range(-720, 720), range(-720, 720), range(-720, 720));
        // One resting height for all flatness values: the vertical scale is 0.15 to 0.5 of s, so
        // half of it lies between 0.075 and 0.25 of s.
        p.halfHeight = s * 0.15f;
        debrisObjects_.push_back(go);
        pieces_.push_back(p);
    }
    // Smoke dragged along in the wreck's wake, strung out down the road the camera flies on.
    for (int i = 0; i < smokePuffs; ++i) {
        GameObject* go = w->create("crash_smoke");
        go->transform.setPosition(impact_ + Vec3(range(-8.f, 8.f), range(-1.f, 3.f), range(0.f, 90.f)));
        // Puffs start tiny and fully transparent, since each waits for its own delay before it
        // shows.
        go->transform.setLocalScale(Vec3(0.01f));
        auto* r = go->addComponent<MeshRenderer>();
        r->mesh = "sphere";
        r->segments = 10;
        Material m = solid(Vec3(range(0.18f, 0.32f)));
        m.transparent = true;
        m.color.w = 0.f;
        r->materials = {m};
        Puff p;
        p.velocity = Vec3(range(-4.f, 4.f), range(3.f, 8.f), crashSpeed_ * range(0.35f, 0.7f));
        p.delay = range(0.f, 0.25f);
        p.life = range(2.5f, 4.5f);
        p.size0 = range(2.f, 4.f);
        p.size1 = range(10.f, 18.f);
        smokeObjects_.push_back(go);
        puffs_.push_back(p);
    }
}

void CrashEffects::onUpdate() {
    const bool crashed = GameStateManager::carState == CarState::CRASHED;
    // Only the change into CRASHED counts; staying in that state does not restart the effects.
    if (crashed && !wasCrashed_) begin();
    wasCrashed_ = crashed;
    if (age_ < 0.f) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    moveDebris(dt);
    moveSmoke(dt);
    shake();
    if (RenderSystem* rs = RenderSystem::instance()) drawOverlay(rs->effectsDrawList());
    // Ends the whole sequence, not just the pieces: -1 makes later updates return early until the
    // next crash.
    if (age_ > lifeSeconds) {
        clearPieces();
        age_ = -1.f;
    }
}

void CrashEffects::moveDebris(float dt) {
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        Transform& t = debrisObjects_[i]->transform;
        Vec3 pos = t.position() + p.velocity * dt;
        p.velocity.y -= kGravity * dt;
        if (pos.y < p.halfHeight) {  // on the road: bounce a little, scrape along, stop spinning
            pos.y = p.halfHeight;
            // A quarter of the falling speed comes back, so 20 down becomes 5 up. The next line
            // stops rebounds below 2, meaning falls slower than 8, which would otherwise leave
            // pieces jittering.
            if (p.velocity.y < 0.f) p.velocity.y = -p.velocity.y * 0.25f;
            if (p.velocity.y < 2.f) p.velocity.y = 0.f;
            // Exponential decay depends on contact time, not on how it is split into frames: 0.1
            // seconds keeps about 78 percent.
            const float keep = std::exp(-2.5f * dt);
            p.velocity.x *= keep;
            p.velocity.z *= keep;
            p.spin *= std::exp(-6.f * dt);
        }
        t.setPosition(pos);
        // Multiplying on the right turns the piece about its own axes.
        t.setRotation(t.rotation() * quatFromEuler(p.spin * dt));
    }
}

void CrashEffects::moveSmoke(float dt) {
    for (size_t i = 0; i < puffs_.size(); ++i) {
        Puff& p = puffs_[i];
        Transform& t = smokeObjects_[i]->transform;
        const float a = age_ - p.delay;
        auto* r = smokeObjects_[i]->getComponent<MeshRenderer>();
        // Puffs that are waiting or finished are only hidden; their objects stay until the common
        // clean-up.
        if (a < 0.f || a > p.life) {
            if (r) r->material().color.w = 0.f;
            continue;
        }
        const float k = a / p.life;
        t.setPosition(t.position() + p.velocity * dt);
        p.velocity.z *= std::exp(-1.5f * dt);
        // The square root makes growth fast at first: a puff going from 2 to 10 is already 6 wide
        // after a quarter of its life.
        t.setLocalScale(Vec3(p.size0 + (p.size1 - p.size0) * std::sqrt(k)));
        // Fades in over a sixth of a second, then thins out linearly to nothing at the end of its
        // life.
        if (r) r->material().color.w = 0.55f * std::min(1.f, a * 6.f) * (1.f - k);
    }
}

void CrashEffects::shake() {
    if (!shaking_) return;
    Camera* cam = Camera::main();
    if (!cam) {
        shaking_ = false;
        return;
    }
    if (age_ >= shakeSeconds) {
        cam->transform().setRotation(cameraBase_);  // back exactly where it was
        shaking_ = false;
        return;
    }
    const float fade = 1.f - age_ / shakeSeconds;
    // Squaring the fade leaves a quarter of the strength at half time.
    const float s = shakeDegrees * fade * fade;
    // Three unrelated frequencies keep the axes from swinging in step, so the view rattles instead
    // of rocking.
    const Vec3 jolt(s * std::sin(age_ * 71.f), s * 0.6f * std::sin(age_ * 53.f + 1.3f),
                    s * 1.2f * std::sin(age_ * 89.f + 0.4f));
    // Each jolt is applied to the saved rotation, not the current one, so the jolts cannot add up
    // and turn the view away.
    cam->transform().setRotation(cameraBase_ * quatFromEuler(jolt));
}

// Needs an existing render system, which the update checks before calling.
void CrashEffects::drawOverlay(UiDrawList& ui) {
    RenderSystem* rs = RenderSystem::instance();
    const float w = static_cast<float>(rs->screenWidth()), h = static_cast<float>(rs->screenHeight());
    if (w <= 0.f || h <= 0.f) return;
    if (age_ < flashSeconds) {
        UiDrawCmd c;
        c.center = Vec2(w * 0.5f, h * 0.5f);
        c.size = Vec2(w, h);
        // Full strength at the crash, a quarter of it at half time.
        const float k = 1.f - age_ / flashSeconds;
        c.color = Vec4(1.f, 0.93f, 0.8f, flashAlpha * k * k);
        ui.cmds.push_back(c);
    }
    if (age_ < burstSeconds) {
        // The image is built on first use and kept for later crashes.
        if (!burst_) burst_ = makeBurst();
        const Vec2 at = burstAt_.x >= 0.f ? burstAt_ : Vec2(w * 0.5f, h * 0.4f);
        const float k = age_ / burstSeconds;
        UiDrawCmd c;
        c.center = at;
        // Grows from 35 percent to full size, quickly at first: a quarter of the way through it is
        // at 67.5 percent.
        const float size = h * burstSize * (0.35f + 0.65f * std::sqrt(k));
        c.size = Vec2(size, size);
        c.rotationDeg = 25.f * k;
        // Stays opaque for the first half, then fades out linearly.
        c.color = Vec4(1.f, 1.f, 1.f, std::min(1.f, 2.f * (1.f - k)));
        c.image = burst_;
        ui.cmds.push_back(c);
    }
}

}  // namespace dravio
