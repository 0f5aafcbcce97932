/*
 * Plays an animated road scene over the screen for a set time and reports, when it closes, whether
 * the countdown had run out. Opening adds a persistent object with its length and callback;
 * creation builds the scene and fades the sound out. Each update advances the unscaled clock,
 * moves the stripes, traffic and player, and reveals the close button once the reward is earned.
 * The button and the back key meet in finish(), which brings the sound back, destroys the object
 * and calls the callback; the back key works before the end too and then reports false.
 */
#include "platform/ads/house_reel.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/sprite.hpp"
#include "engine/ui/ui_root.hpp"

namespace dravio::platform {

DRAVIO_REGISTER_COMPONENT(HouseReel);

namespace {

// The road of the reel, in UI units: four lanes seen from above, running down the screen.
constexpr float kRoadWidth = 440.f;
constexpr float kLaneWidth = kRoadWidth / 4.f;
constexpr float kStripeLength = 54.f, kStripeGap = 66.f;
constexpr float kStripeSpeed = 900.f;  // the road passing under the camera
constexpr float kWrapY = 470.f;        // a mover below -kWrapY comes back at the top
constexpr float kCarWidth = 66.f, kCarLength = 122.f;
constexpr float kPlayerY = -250.f;
constexpr float kPlayerSteer = 330.f;  // how fast the player crosses lanes, UI units per second

// Traffic is overtaken faster in the outer lanes; one speed per lane keeps cars of a lane apart.
float laneSpeed(int lane) { return 230.f + 55.f * lane; }
// Inverse of laneX(): x = -55 gives (-55 + 220) / 110 = 1.5, so lane 1. The clamp puts a position
// off the road into the nearest outer lane.
int laneOf(float x) { return std::clamp(static_cast<int>((x + kRoadWidth / 2.f) / kLaneWidth), 0, 3); }

// Lanes count from the left, with centres at -165, -55, 55 and 165.
float laneX(int lane) { return -kRoadWidth / 2.f + kLaneWidth * (lane + 0.5f); }

GameObject* sprite(GameObject* parent, const char* name, Vec2 pos, Vec2 size, Vec4 color,
                   SpriteShape shape = SpriteShape::Rect, float corner = 0.f) {
    GameObject* go = world().create(name, parent);
    go->transform.setLocalPosition({pos.x, pos.y, 0.f});
    auto* s = go->addComponent<Sprite>();
    s->width = size.x;
    s->height = size.y;
    s->color = color;
    s->shape = shape;
    s->cornerRadius = corner;
    return go;
}

Label* label(GameObject* parent, const char* name, Vec2 pos, const std::string& text, float size, Vec4 color,
             bool bold = false) {
    GameObject* go = world().create(name, parent);
    go->transform.setLocalPosition({pos.x, pos.y, 0.f});
    auto* l = go->addComponent<Label>();
    l->fontSize = size;
    l->color = color;
    l->bold = bold;
    l->outline = true;
    l->setText(text);
    return l;
}

// A car seen from above: body, windscreen, rear window and two lights.
GameObject* car(GameObject* parent, const char* name, Vec2 pos, Vec4 body) {
    // The windows and roof are children of the body, so moving or turning the returned object
    // carries the whole car.
    GameObject* go = sprite(parent, name, pos, {kCarWidth, kCarLength}, body, SpriteShape::Rounded, 16.f);
    const Vec4 glass{0.12f, 0.16f, 0.22f, 1.f};
    sprite(go, "Windscreen", {0.f, 22.f}, {kCarWidth - 16.f, 26.f}, glass, SpriteShape::Rounded, 6.f);
    sprite(go, "RearWindow", {0.f, -36.f}, {kCarWidth - 20.f, 16.f}, glass, SpriteShape::Rounded, 5.f);
    sprite(go, "RoofLine", {0.f, -6.f}, {kCarWidth - 18.f, 36.f}, body * Vec4(0.8f, 0.8f, 0.8f, 1.f),
           SpriteShape::Rounded, 8.f);
    return go;
}

}  // namespace

// When this returns false the callback has been dropped without a call, so the caller must deal
// with the failure itself.
bool HouseReel::open(double seconds, Finished onFinished) {
    if (!hasWorld()) return false;
    for (auto& o : world().objects())
        if (!o->destroyed() && o->getComponent<HouseReel>()) return false;
    GameObject* root = world().create(kObjectName);
    root->markPersistent();  // a scene load behind the reel must not cut it short
    root->addComponent<UiRoot>();
    auto* reel = root->addComponent<HouseReel>();
    reel->seconds = seconds;
    reel->onFinished_ = std::move(onFinished);
    return true;
}

void HouseReel::fields(FieldVisitor& v) {
    v("seconds", seconds)
        .unit("seconds (real)")
        .range(0, 600)
        .about("length of the reel: the reward is earned once it has run this long");
    v("elapsed", elapsed).unit("seconds (real)").about("how long the reel has run so far");
    v("earned", earned).about("the countdown has run out: the close button shows and closing pays the reward");
    v("closed", closed).about("the reel has closed, by its close button or the back key");
    v.property("remaining", PropertyField(
                                "int", [this] { return Json(remainingSeconds()); }, nullptr))
        .unit("seconds (real)")
        .about("whole seconds left on the countdown, 0 once the reward is earned");
}

void HouseReel::actions(ActionBinder& a) {
    a("closePressed", [this] { closePressed(); });
    a("backPressed", [this] { backPressed(); });
}

void HouseReel::onCreate() {
    build();
    if (AudioSystem* audio = audioSystem()) {
        // Read before the fade begins, because finish() fades back to this value.
        volumeBefore_ = audio->masterVolume();
        audio->fadeMasterVolume(0.f, kFadeOutSeconds);
    }
}

// A xorshift generator: its state must not be zero, or it would give zero for ever. The low 24
// bits fit a float exactly, so the result is at least 0 and stays below 1.
float HouseReel::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return (rng_ & 0xffffff) / float(0x1000000);
}

void HouseReel::build() {
    GameObject* panelGo = world().create("HouseReel_Panel", &gameObject());
    auto* panel = panelGo->addComponent<Panel>();
    panel->width = 4000.f;
    panel->height = 800.f;
    panel->depth = kDepth;

    // The backdrop takes every touch, so that nothing beneath the reel can be pressed.
    GameObject* back = sprite(panelGo, "HouseReel_Back", {0.f, 0.f}, {4000.f, 1000.f}, {0.07f, 0.19f, 0.11f, 1.f});
    back->getComponent<Sprite>()->setColliderEnabled(true);
    sprite(panelGo, "HouseReel_Verge", {0.f, 0.f}, {kRoadWidth + 60.f, 1000.f}, {0.55f, 0.52f, 0.45f, 1.f});
    sprite(panelGo, "HouseReel_Road", {0.f, 0.f}, {kRoadWidth, 1000.f}, {0.2f, 0.21f, 0.23f, 1.f});
    for (int side = -1; side <= 1; side += 2)
        sprite(panelGo, side < 0 ? "HouseReel_EdgeL" : "HouseReel_EdgeR", {side * (kRoadWidth / 2.f - 8.f), 0.f},
               {6.f, 1000.f}, {0.93f, 0.93f, 0.9f, 1.f});
    // Each of the three lines gets eight stripes, at y = -470, -350 and so on up to 370. animate()
    // relies on that count when it wraps them.
    for (int line = 1; line < 4; ++line)
        for (float y = -kWrapY; y < kWrapY; y += kStripeLength + kStripeGap)
            stripes_.push_back(sprite(panelGo, "HouseReel_Stripe", {-kRoadWidth / 2.f + kLaneWidth * line, y},
                                      {7.f, kStripeLength}, {0.95f, 0.95f, 0.92f, 1.f}));

    const Vec4 colours[] = {{0.95f, 0.78f, 0.15f, 1.f},
                            {0.25f, 0.45f, 0.85f, 1.f},
                            {0.92f, 0.92f, 0.92f, 1.f},
                            {0.3f, 0.7f, 0.45f, 1.f},
                            {0.55f, 0.3f, 0.7f, 1.f}};
    // Five cars share four lanes, so lane 0 gets the first and the last. They start 188 units
    // apart, from y = -376 to 376, and the two in lane 0 keep their distance because they share a
    // speed.
    for (int i = 0; i < 5; ++i) {
        const int lane = i % 4;
        const float y = -kWrapY + (2 * kWrapY) * (i + 0.5f) / 5.f;
        cars_.push_back({car(panelGo, "HouseReel_Traffic", {laneX(lane), y}, colours[i]), laneSpeed(lane)});
    }
    player_ = car(panelGo, "HouseReel_Player", {laneX(playerLane_), kPlayerY}, {0.85f, 0.12f, 0.1f, 1.f});

    // The side panels are anchored to the screen's edges, so x leads inward when positive on the
    // left and when negative on the right.
    GameObject* left = world().create("HouseReel_Left", panelGo);
    left->addComponent<Panel>()->anchor = UiAnchor::Left;
    label(left, "HouseReel_Title", {215.f, 150.f}, "DRAVIO", 92.f, {1.f, 0.86f, 0.2f, 1.f}, true);
    label(left, "HouseReel_Tagline", {215.f, 70.f}, "An endless highway.", 30.f, {1.f, 1.f, 1.f, 1.f});
    label(left, "HouseReel_Tagline2", {215.f, 30.f}, "Close passes pay.", 30.f, {1.f, 1.f, 1.f, 1.f});
    label(left, "HouseReel_Tagline3", {215.f, -10.f}, "One crash ends it.", 30.f, {1.f, 1.f, 1.f, 1.f});

    GameObject* right = world().create("HouseReel_Right", panelGo);
    right->addComponent<Panel>()->anchor = UiAnchor::Right;
    caption_ = label(right, "HouseReel_Caption", {-190.f, 120.f}, "Reward in", 34.f, {1.f, 1.f, 1.f, 1.f});
    sprite(right, "HouseReel_Dial", {-190.f, 20.f}, {150.f, 150.f}, {1.f, 0.86f, 0.2f, 1.f}, SpriteShape::Ring);
    countdown_ = label(right, "HouseReel_Countdown", {-190.f, 20.f}, "", 72.f, {1.f, 1.f, 1.f, 1.f}, true);
    hint_ = label(right, "HouseReel_Hint", {-190.f, -120.f}, "Esc closes without the reward", 20.f,
                  {0.85f, 0.85f, 0.85f, 1.f});

    GameObject* corner = world().create("HouseReel_Corner", panelGo);
    corner->addComponent<Panel>()->anchor = UiAnchor::TopRight;
    closeButton_ = sprite(corner, "HouseReel_Close", {-64.f, -64.f}, {84.f, 84.f}, {0.95f, 0.95f, 0.95f, 1.f},
                          SpriteShape::Circle);
    auto* button = closeButton_->addComponent<Button>();
    // Must match the component's name and the action bound in actions().
    button->onClick = "HouseReel.closePressed";
    label(closeButton_, "HouseReel_CloseLabel", {0.f, 0.f}, "X", 44.f, {0.1f, 0.1f, 0.1f, 1.f}, true)->outline = false;
    // Hidden until onUpdate() finds the countdown finished.
    closeButton_->setActive(false);

    countdown_->setText(std::to_string(remainingSeconds()));
}

int HouseReel::remainingSeconds() const {
    const double left = seconds - elapsed;
    // Rounds up, so 14.2 seconds left reads 15 and 0 appears only at the end. The tiny subtraction
    // absorbs rounding errors: 5.0000000001 left reads 5, not 6.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void HouseReel::onUpdate() {
    // A closed reel may still be updated before its object is gone; its clock and texts then stay
    // as they were.
    if (closed) return;
    const float dt = Time::unscaledDeltaTime();
    elapsed += dt;
    animate(dt);
    // The earned flag stays set, so this block runs once. A length of 0 earns the reward on the
    // first update.
    if (!earned && elapsed >= seconds) {
        earned = true;
        caption_->setText("Reward earned");
        hint_->setText("Esc or X closes");
        closeButton_->setActive(true);
    }
    countdown_->setText(std::to_string(remainingSeconds()));
}

void HouseReel::animate(float dt) {
    // A stripe below the bottom jumps up by ceil(940 / 120) = 8 periods, or 960 units. That is the
    // full length of the eight stripes in its line, so the gaps stay even. The loop repeats the
    // jump when a long frame moves a stripe further than that.
    const float period = kStripeLength + kStripeGap;
    for (GameObject* s : stripes_) {
        Vec3 p = s->transform.localPosition();
        p.y -= kStripeSpeed * dt;
        while (p.y < -kWrapY) p.y += period * std::ceil(2 * kWrapY / period);
        s->transform.setLocalPosition(p);
    }
    for (Mover& m : cars_) {
        Vec3 p = m.go->transform.localPosition();
        p.y -= m.speed * dt;
        // The car turns round one length beyond the wrap line, at y = -592, and comes back at 592.
        if (p.y < -kWrapY - kCarLength) {
            // Back in at the top, in a lane with room for it.
            p.y = kWrapY + kCarLength;
            // Tries the lanes in turn from a random one, so that returning cars do not favour a
            // side.
            const int first = static_cast<int>(random01() * 4.f) % 4;
            for (int k = 0; k < 4; ++k) {
                const int lane = (first + k) % 4;
                // A lane has room when no other car in it is above 470 - 244 = 226, which leaves
                // about three car lengths before the returning car at 592.
                bool free = true;
                for (const Mover& o : cars_)
                    if (&o != &m && laneOf(o.go->transform.localPosition().x) == lane &&
                        o.go->transform.localPosition().y > kWrapY - 2.f * kCarLength)
                        free = false;
                // Four other cars can block all four lanes at once; the last lane tried is then
                // taken, so a car is sure to come back.
                if (free || k == 3) {
                    p.x = laneX(lane);
                    // The speed must change with the lane, or the car would close in on others
                    // there.
                    m.speed = laneSpeed(lane);
                    break;
                }
            }
        }
        // Stored before the next car is handled, so two cars returning in one frame see each
        // other's new lane.
        m.go->transform.setLocalPosition(p);
    }
    // The player keeps to a lane and moves over when a car comes up in it ahead, leaning into
    // the change.
    auto blocked = [this](int lane) {
        // A lane counts as blocked by a car between one length behind the player and 2.6 lengths
        // ahead, that is y from -372 to about 67. The stretch behind keeps the player from moving
        // over onto a car beside it.
        for (const Mover& m : cars_) {
            const Vec3 p = m.go->transform.localPosition();
            if (laneOf(p.x) == lane && p.y > kPlayerY - kCarLength && p.y < kPlayerY + 2.6f * kCarLength) return true;
        }
        return false;
    };
    if (blocked(playerLane_)) {
        // Nearest lanes first, left before right: from lane 1 the order is 0, 2, 3. If all are
        // blocked, the player stays where it is.
        for (int step : {-1, 1, -2, 2, -3, 3}) {
            const int lane = playerLane_ + step;
            if (lane >= 0 && lane < 4 && !blocked(lane)) {
                playerLane_ = lane;
                break;
            }
        }
    }
    Vec3 pp = player_->transform.localPosition();
    const float dx = laneX(playerLane_) - pp.x;
    // Limits the step to the steering speed, so one lane of 110 units takes a third of a second,
    // and lands exactly on the lane's centre at the end.
    const float move = std::clamp(dx, -kPlayerSteer * dt, kPlayerSteer * dt);
    pp.x += move;
    player_->transform.setLocalPosition({pp.x, kPlayerY, 0.f});
    // Full steering speed leans the car 9 degrees, negative when it moves right, and a shorter
    // last step leans it less. A zero dt would divide by zero, so it gives no lean.
    const float lean = dt > 0.f ? std::clamp(-move / (kPlayerSteer * dt), -1.f, 1.f) * 9.f : 0.f;
    player_->transform.setLocalEulerAngles({0.f, 0.f, lean});
}

void HouseReel::closePressed() {
    // The button is hidden until then, but the action can also be called by name, so the condition
    // is checked here as well.
    if (earned) finish();
}

void HouseReel::backPressed() { finish(); }

void HouseReel::finish() {
    if (closed) return;
    // Set before anything else, so a second close, even one made from the callback, does nothing.
    closed = true;
    if (AudioSystem* audio = audioSystem()) audio->fadeMasterVolume(volumeBefore_, kFadeInSeconds);
    world().destroy(&gameObject());
    // The callback and the earned flag are read after destroy(), so this relies on the component
    // outliving that call. Moving the callback into a local keeps it alive while it runs.
    if (auto done = std::move(onFinished_)) done(earned);
}

}  // namespace dravio::platform
