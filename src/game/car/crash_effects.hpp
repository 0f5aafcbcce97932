#pragma once
// CrashEffects: what the player sees of a crash besides the explosion. The moment the car's
// state turns CRASHED it flashes the screen, bursts a star of light where the bumper met the
// other car, throws debris down the road ahead (the camera flies on over it), leaves smoke
// rising from the spot and gives the view a short jolt. All of it is looks: it moves only its own
// objects and the camera's rotation (which nothing in the game reads; the shake ends exactly
// where it began), and draws its own random numbers, so the game's own stay untouched.
#include <memory>
#include <random>
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {

class CarMover;
class GameObject;
struct UiDrawList;
struct UiImage;

class CrashEffects : public Component {
    DRAVIO_COMPONENT(CrashEffects)
public:
    float flashSeconds = 0.28f;  // the white-out of the screen
    float flashAlpha = 0.75f;    // its strength at the moment of the crash
    float burstSeconds = 0.4f;   // the star of light at the impact
    float burstSize = 0.9f;      // its largest size, share of the screen's height
    float shakeSeconds = 0.45f;  // the jolt of the view
    float shakeDegrees = 2.2f;   // its strength at the start
    int debrisCount = 22;        // pieces thrown down the road
    int smokePuffs = 12;         // puffs left rising from the spot
    float lifeSeconds = 9.f;     // debris and smoke are cleared this long after the crash

    void fields(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
    void onDestroyed() override;

    // ---- read by tests ----
    Vec2 burstScreenPoint() const { return burstAt_; }
    bool active() const { return age_ >= 0.f; }
    float age() const { return age_; }
    Vec3 impactPoint() const { return impact_; }
    const std::vector<GameObject*>& debris() const { return debrisObjects_; }
    const std::vector<GameObject*>& smoke() const { return smokeObjects_; }

private:
    struct Piece {
        Vec3 velocity{0.f};  // world units per second
        Vec3 spin{0.f};      // degrees per second about x, y, z
        float halfHeight = 0.2f;
    };
    struct Puff {
        Vec3 velocity{0.f};
        float delay = 0.f, life = 3.f, size0 = 2.f, size1 = 9.f;
    };
    void begin();
    void clearPieces();
    void drawOverlay(UiDrawList& ui);
    void moveDebris(float dt);
    void moveSmoke(float dt);
    void shake();

    CarMover* car_ = nullptr;
    bool wasCrashed_ = false;
    float age_ = -1.f;  // seconds since the crash; below 0 nothing is running
    Vec3 impact_{0.f};
    Vec2 burstAt_{-1.f};      // screen pixels of the burst, fixed on its first frame
    float crashSpeed_ = 0.f;  // world units per second
    Quat cameraBase_{1.f, 0.f, 0.f, 0.f};
    bool shaking_ = false;
    std::mt19937 rng_{0x5EEDu};
    int crashes_ = 0;
    std::vector<GameObject*> debrisObjects_;
    std::vector<Piece> pieces_;
    std::vector<GameObject*> smokeObjects_;
    std::vector<Puff> puffs_;
    std::shared_ptr<const UiImage> burst_;
};

}  // namespace dravio
