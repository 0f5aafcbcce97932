/*
 * Moves values over time. Each starting method packs its work into two closures, one that reads
 * the starting value and one that writes an eased step, and queues the record through add(). Once
 * a frame afterRoutines() walks the queue, reads the clock each tween runs on, calls the closures
 * and then drops the records marked dead. Stopping a tween just sets that mark, so the queue keeps
 * its shape while callbacks run. The free functions at the end forward to the installed system, or
 * jump to the final value without one.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace dravio {

struct TweenSystem::Tween {
    TweenId id = 0;
    const GameObject* owner = nullptr;
    std::weak_ptr<int> life;  // the owner's; empty for an unowned tween
    // Needed beside `life`: an empty weak_ptr reports expired() too, so without this flag an
    // unowned tween would look like one whose owner is gone.
    bool owned = false;
    bool realTime = false;
    double start = 0;     // clock time the tween starts (after its delay)
    double duration = 0;  // seconds
    Ease ease = Ease::OutExpo;
    bool begun = false;
    bool dead = false;
    std::function<void()> begin;       // reads the starting value
    std::function<void(float)> apply;  // eased progress 0..1; 1 exactly lands on the target
    std::function<void()> onComplete;
};

namespace {

double clockNow(bool realTime) { return realTime ? Time::realtimeSinceStartup() : Time::time(); }

// Seconds short of its time at which a tween counts as ended: durations come in as floats
// (0.3f is a hair above 0.3) and would otherwise end one frame late.
constexpr double kEndTolerance = 1e-6;

}  // namespace

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() = default;

// The first id is 1, which leaves 0 free for the calls that start nothing. The id is copied out
// first because `t` is null once it has moved into the list.
TweenId TweenSystem::add(std::unique_ptr<Tween> t) {
    t->id = ++lastId_;
    const TweenId id = t->id;
    tweens_.push_back(std::move(t));
    return id;
}

namespace {
// A template because Tween is a private type of TweenSystem: a free function cannot name it but
// can deduce it. Negative delays and times count as 0, and a tween of 0 seconds lands on its
// target in its first step.
template <class T>
void fillTiming(T& tw, float time, const TweenOptions& o) {
    tw.realTime = o.ignoreTimeScale;
    // realTime must be set before this line: the start and the later readings have to come from
    // the same clock.
    tw.start = clockNow(tw.realTime) + std::max(0.f, o.delay);
    tw.duration = std::max(0.f, time);
    tw.ease = o.ease;
    tw.onComplete = o.onComplete;
}
}  // namespace

TweenId TweenSystem::moveLocal(Transform& t, const Vec3& to, float time, TweenOptions o) {
    auto tw = std::make_unique<Tween>();
    GameObject& go = t.gameObject();
    tw->owner = &go;
    tw->life = go.life();
    tw->owned = true;
    fillTiming(*tw, time, o);
    // Shared by the two closures: begin writes it once the delay is over, apply reads it at each
    // step.
    auto from = std::make_shared<Vec3>(0.f);
    Transform* tr = &t;
    tw->begin = [tr, from] { *from = tr->localPosition(); };
    // The last step sets `to` itself, so no rounding of the sum leaves the object a hair beside
    // its target.
    tw->apply = [tr, from, to](float e) { tr->setLocalPosition(e >= 1.f ? to : *from + (to - *from) * e); };
    return add(std::move(tw));
}

TweenId TweenSystem::value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate,
                           TweenOptions o) {
    auto tw = std::make_unique<Tween>();
    if (owner) {
        tw->owner = owner;
        tw->life = owner->life();
        tw->owned = true;
    }
    fillTiming(*tw, time, o);
    // The start is already known, but the closure must exist: afterRoutines() calls begin
    // untested, and an empty std::function would throw.
    tw->begin = [] {};
    tw->apply = [from, to, f = std::move(onUpdate)](float e) {
        if (f) f(e >= 1.f ? to : from + (to - from) * e);
    };
    return add(std::move(tw));
}

TweenId TweenSystem::floatProperty(GameObject* owner, std::function<float()> get, std::function<void(float)> set,
                                   float to, float time, TweenOptions o) {
    auto tw = std::make_unique<Tween>();
    if (owner) {
        tw->owner = owner;
        tw->life = owner->life();
        tw->owned = true;
    }
    fillTiming(*tw, time, o);
    auto from = std::make_shared<float>(0.f);
    // Without a getter the tween starts from 0.
    tw->begin = [from, g = std::move(get)] { *from = g ? g() : 0.f; };
    tw->apply = [from, to, s = std::move(set)](float e) {
        if (s) s(e >= 1.f ? to : *from + (to - *from) * e);
    };
    return add(std::move(tw));
}

void TweenSystem::stop(TweenId id) {
    // Marks instead of erasing: a callback may call this while afterRoutines() is walking the list
    // by index, and the erase at the end of that walk removes the record.
    for (auto& t : tweens_)
        if (t->id == id) t->dead = true;
}

// The `owned` test keeps a null owner from matching the unowned tweens, whose owner pointer is
// null as well.
void TweenSystem::stopAll(const GameObject* owner) {
    for (auto& t : tweens_)
        if (t->owned && t->owner == owner) t->dead = true;
}

// True during the delay as well; false from the moment of the stop, even while the record is still
// in the list.
bool TweenSystem::running(TweenId id) const {
    for (auto& t : tweens_)
        if (t->id == id) return !t->dead;
    return false;
}

size_t TweenSystem::count() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->dead; }));
}

void TweenSystem::afterRoutines() {
    // Tweens started by a callback wait for the next frame; they are appended behind `n`.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The record sits on the heap behind its unique_ptr, so this reference stays valid when a
        // callback starts another tween and the vector reallocates.
        Tween& tw = *tweens_[i];
        if (tw.dead) continue;
        // Tested before the closures run, since the one of moveLocal() holds a bare Transform
        // pointer.
        if (tw.owned && tw.life.expired()) {
            tw.dead = true;
            continue;
        }
        const double now = clockNow(tw.realTime);
        if (now < tw.start) continue;  // still in its delay
        const double elapsed = now - tw.start;
        // With a time of 0.3f, stored as about 0.300000012, an elapsed 0.3 already gives 1; at
        // 0.15 it gives about 0.5. A duration of 0 takes the first branch, so it is never a
        // divisor.
        const double p = elapsed + kEndTolerance >= tw.duration ? 1.0 : elapsed / tw.duration;
        try {
            if (!tw.begun) {
                tw.begun = true;
                tw.begin();
            }
            tw.apply(p >= 1.0 ? 1.f : applyEase(tw.ease, static_cast<float>(p)));
            if (p >= 1.0) {
                // Set before the completion runs, so running() already answers false inside it.
                tw.dead = true;
                if (tw.onComplete) tw.onComplete();
            }
        } catch (const std::exception& e) {
            // A failing callback ends its own tween; the loop goes on with the others.
            log::error("tween {} stopped: its callback failed: {}", tw.id, e.what());
            tw.dead = true;
        }
    }
    std::erase_if(tweens_, [](auto& t) { return t->dead; });
}

// Owners are compared by address, which a later object may get again, so the old tweens are marked
// at once.
void TweenSystem::objectFreed(GameObject* go) { stopAll(go); }

TweenSystem* tweenSystem() { return Engine::exists() ? Engine::get().system<TweenSystem>() : nullptr; }

// ---------------------------------------------------------------- free functions

namespace tween {

namespace {
void reportMissing() {
    static bool told = false;
    if (told) return;
    told = true;
    log::error("no tween system is installed; tweens jump to their end at once");
}

void finish(const TweenOptions& o) {
    if (o.onComplete) o.onComplete();
}
}  // namespace

TweenId moveLocal(Transform& t, const Vec3& to, float time, TweenOptions o) {
    if (auto* s = tweenSystem()) return s->moveLocal(t, to, time, std::move(o));
    reportMissing();
    t.setLocalPosition(to);
    // Here the completion runs before the caller has the returned id, and the delay is not waited
    // for.
    finish(o);
    return 0;
}

TweenId value(GameObject* owner, float from, float to, float time, std::function<void(float)> onUpdate,
              TweenOptions o) {
    if (auto* s = tweenSystem()) return s->value(owner, from, to, time, std::move(onUpdate), std::move(o));
    reportMissing();
    if (onUpdate) onUpdate(to);
    finish(o);
    return 0;
}

TweenId floatProperty(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                      float time, TweenOptions o) {
    if (auto* s = tweenSystem()) return s->floatProperty(owner, std::move(get), std::move(set), to, time, std::move(o));
    reportMissing();
    if (set) set(to);
    finish(o);
    return 0;
}

void stop(TweenId id) {
    if (auto* s = tweenSystem()) s->stop(id);
}

void stopAll(const GameObject* owner) {
    if (auto* s = tweenSystem()) s->stopAll(owner);
}

// Captures the life token and a bare pointer; the token is tested first because the pointer
// dangles once the component is gone. The name is looked up when the tween ends, not when this
// closure is made.
std::function<void()> handler(Component& c, std::string name) {
    std::weak_ptr<int> life = c.life();
    Component* target = &c;
    return [life, target, name = std::move(name)] {
        if (life.expired()) return;
        std::function<void()> fn = findHandler(*target, name);
        if (!fn) {
            log::error("tween completion: {} on '{}' has no handler '{}'", target->typeName(),
                       target->gameObject().name, name);
            return;
        }
        fn();
    };
}

}  // namespace tween
}  // namespace dravio
