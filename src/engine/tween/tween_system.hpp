#pragma once
// Tweens: a value carried from one number (or position) to another over a time, along an
// easing curve, stepped once a frame after the routines. Menus slide and the fader fades with
// them, sound volumes rise and fall.
//
//     tween::moveLocal(panel->transform, target, 0.3f,
//                      TweenOptions().curve(Ease::InQuad).realTime().then([this] { ... }));
//
// A tween dies with the object it moves (or the owner it was given): no more updates, no
// completion. Tweens in scaled time stand still while the run is paused; the ones that ignore
// the time scale go on in real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/tween/easing.hpp"

namespace dravio {

class Component;
class Transform;

using TweenId = uint64_t;  // 0 is never a running tween

struct TweenOptions {
    float delay = 0.f;             // seconds before it starts, in the tween's own clock
    Ease ease = Ease::OutExpo;     // the library's default curve
    bool ignoreTimeScale = false;  // run in real time (what must move while paused)
    std::function<void()> onComplete;

    TweenOptions& after(float seconds) {
        delay = seconds;
        return *this;
    }
    TweenOptions& curve(Ease e) {
        ease = e;
        return *this;
    }
    TweenOptions& realTime(bool on = true) {
        ignoreTimeScale = on;
        return *this;
    }
    TweenOptions& then(std::function<void()> f) {
        onComplete = std::move(f);
        return *this;
    }
};

class TweenSystem final : public EngineSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // Moves a transform's local position to `to`, from where it stands when the tween starts.
    TweenId moveLocal(Transform& t, const Vec3& to, float time, TweenOptions o = {});
    // Carries a number from `from` to `to`, handing each new value to `onUpdate`. With an
    // owner, the tween dies with it; without one it runs to its end.
    TweenId value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate,
                  TweenOptions o = {});
    // Carries a property (getter and setter) from its value when the tween starts to `to`.
    TweenId floatProperty(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float time, TweenOptions o = {});

    void stop(TweenId id);
    void stopAll(const GameObject* owner);
    bool running(TweenId id) const;
    size_t count() const;

    void afterRoutines() override;
    void objectFreed(GameObject* go) override;

private:
    struct Tween;
    TweenId add(std::unique_ptr<Tween> t);
    std::vector<std::unique_ptr<Tween>> tweens_;
    TweenId lastId_ = 0;
};

// The tween system of the running engine, null when none is installed.
TweenSystem* tweenSystem();

namespace tween {

// The same as the system's operations. Without an installed system the tween jumps to its
// end at once (final value, then completion) and an error is logged once.
TweenId moveLocal(Transform& t, const Vec3& to, float time, TweenOptions o = {});
TweenId value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate,
              TweenOptions o = {});
TweenId floatProperty(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                      float time, TweenOptions o = {});
void stop(TweenId id);
void stopAll(const GameObject* owner);

// A completion that calls the component's named handler (one of its actions), so that data
// and scripts can name what runs at the end. Nothing happens once the component's object is
// gone; a handler name the component does not have is logged as an error.
std::function<void()> handler(Component& c, std::string name);

}  // namespace tween
}  // namespace dravio
