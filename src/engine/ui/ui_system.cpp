/*
 * Turns touches into press, drag, release and click calls on the objects under them, and fills the
 * draw list. frameStart updates the layout and passes each touch to begin, drag and end, which
 * remember per finger what it went down on; afterRoutines updates the layout again and draws from
 * it. While handlers run, a scoped global holds the hovered object and the pixel, which the
 * functions in the ui namespace read. pressByName shares the delivery path but has no position.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_events.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

namespace {

UiSystem* g_current = nullptr;

// What the handlers of the event being delivered can ask about it.
struct EventContext {
    GameObject* hovered = nullptr;
    // Empty outside an event and during a press by name; touchPosition then returns false and
    // leaves its argument unchanged.
    std::optional<Vec2> pixel;
};
EventContext g_event;

// Restores the previous context on leaving, so an event raised from inside a handler, for instance
// through pressByName, does not spoil what the outer handler can still ask.
struct EventScope {
    EventContext saved;
    EventScope(GameObject* hovered, std::optional<Vec2> pixel) : saved(g_event) { g_event = {hovered, pixel}; }
    ~EventScope() { g_event = saved; }
};

enum class Ev { Press, Release, Drag, Click };

// A button switched off takes the touch but passes nothing on.
bool swallows(GameObject* go) {
    auto* b = go->getComponent<Button>();
    // Only a Button component that is itself enabled but has isEnabled off blocks events; a
    // disabled component does not.
    return b && b->enabled() && !b->isEnabled;
}

// Hands one event to every enabled receiver on the object. Releases always go through, so that
// nothing stays held when a button is switched off under the finger.
void deliver(GameObject* go, Ev ev, Vec2 delta = Vec2(0.f)) {
    if (!go || go->destroyed()) return;
    if (ev != Ev::Release && swallows(go)) return;
    // Receivers are collected before the first call, so that a handler that adds components does
    // not disturb the loop over them.
    std::vector<std::pair<std::weak_ptr<int>, UiEventReceiver*>> receivers;
    for (auto& c : go->components())
        if (c->enabled())
            if (auto* r = dynamic_cast<UiEventReceiver*>(c.get())) receivers.emplace_back(go->life(), r);
    for (auto& [life, r] : receivers) {
        // A handler may have destroyed the object, and the receivers still in the list would be
        // gone with it.
        if (life.expired()) return;
        switch (ev) {
            case Ev::Press: r->OnPress(true); break;
            case Ev::Release: r->OnPress(false); break;
            case Ev::Drag: r->OnDrag(delta); break;
            case Ev::Click: r->OnClick(); break;
        }
    }
}

}  // namespace

namespace ui {

GameObject* objectUnder(Vec2 pixel) {
    // Without a running system, a temporary layout is built for this one question.
    if (UiSystem* s = UiSystem::current()) return s->objectUnder(pixel);
    UiLayout layout;
    layout.update();
    return layout.objectUnder(pixel);
}

GameObject* hoveredObject() { return g_event.hovered; }

bool touchPosition(Vec2& pixel) {
    if (!g_event.pixel) return false;
    pixel = *g_event.pixel;
    return true;
}

}  // namespace ui

// The newest system becomes current and remembers the one before, which its destructor puts back.
UiSystem::UiSystem() : previous_(g_current) { g_current = this; }

UiSystem::~UiSystem() {
    if (g_current == this) g_current = previous_;
}

UiSystem* UiSystem::current() { return g_current; }

GameObject* UiSystem::objectUnder(Vec2 pixel) {
    // Things may have moved since the last layout, so it is refreshed before the hit test.
    layout_.update();
    return layout_.objectUnder(pixel);
}

GameObject* UiSystem::pressedBy(int fingerId) const {
    auto it = fingers_.find(fingerId);
    return it == fingers_.end() ? nullptr : it->second.pressed.get();
}

void UiSystem::begin(int id, Vec2 pos) {
    Finger& f = fingers_[id];
    f.last = pos;
    // Relies on the layout that frameStart has just updated.
    GameObject* hit = layout_.objectUnder(pos);
    // A finger on a switched-off button holds nothing: no drag, release or click follows.
    f.pressed = ObjRef(hit && !swallows(hit) ? hit : nullptr);
    // The finger stays in the map even when it holds nothing, so sliding onto a widget later does
    // not press it.
    if (!f.pressed) return;
    EventScope scope(hit, pos);
    deliver(hit, Ev::Press);
}

void UiSystem::drag(Finger& f, Vec2 pos) {
    const Vec2 delta = pos - f.last;
    // Updated before the early return, so movement made while the object is inactive is not
    // delivered later as one jump.
    f.last = pos;
    GameObject* pressed = f.pressed.get();
    if (!pressed || (delta.x == 0.f && delta.y == 0.f) || !pressed->activeInHierarchy()) return;
    // The drag goes to the object that was pressed even after the finger has left it; the scope
    // reports what is under the finger now.
    EventScope scope(layout_.objectUnder(pos), pos);
    deliver(pressed, Ev::Drag, delta);
}

void UiSystem::end(Finger& f, Vec2 pos, bool click) {
    GameObject* pressed = f.pressed.get();
    // Cleared before any handler runs, so pressedBy already answers null during the release.
    f.pressed = ObjRef();
    if (!pressed) return;
    GameObject* over = layout_.objectUnder(pos);
    EventScope scope(over, pos);
    deliver(pressed, Ev::Release);
    // A click needs the finger to lift over the object it pressed. The active state is read after
    // the release, so a release handler that hides the object cancels the click.
    if (click && over == pressed && pressed->activeInHierarchy()) deliver(pressed, Ev::Click);
}

void UiSystem::frameStart() {
    const auto& touches = Input::touches();
    // With no touches but fingers still recorded, the work goes on, because the last loop has to
    // release them.
    if (touches.empty() && fingers_.empty()) return;
    layout_.update();
    // Copies: handlers may feed the input or change what is on screen.
    const std::vector<Touch> now(touches.begin(), touches.end());
    for (const Touch& t : now) {
        auto it = fingers_.find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                // A second Began for a known finger means its end was missed: the old press is
                // released without a click before the new one starts.
                if (it != fingers_.end()) end(it->second, t.position, false);
                begin(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (it != fingers_.end()) drag(it->second, t.position);
                break;
            case TouchPhase::Ended:
                // A tap that went down and up within one frame arrives as an end only.
                if (it == fingers_.end()) {
                    begin(t.fingerId, t.position);
                    // begin has added the finger to the map, so the iterator has to be looked up
                    // again.
                    it = fingers_.find(t.fingerId);
                } else {
                    // Delivers the last stretch of movement before the release.
                    drag(it->second, t.position);
                }
                end(it->second, t.position, true);
                fingers_.erase(t.fingerId);
                break;
            case TouchPhase::Canceled:
                if (it != fingers_.end()) {
                    end(it->second, t.position, false);
                    fingers_.erase(it);
                }
                break;
        }
    }
    // Fingers that vanished without an end (input reset, lost window) release what they held.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        const bool present =
            std::any_of(now.begin(), now.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        // No touch is left to give a position, so the last known one is used, and no click
        // follows.
        end(it->second, it->second.last, false);
        it = fingers_.erase(it);
    }
}

void UiSystem::afterRoutines() {
    // Routines may have moved widgets since frameStart, so the drawing needs a fresh layout.
    layout_.update();
    out_->clear();
    layout_.fill(*out_);
}

bool UiSystem::pressByName(const std::string& name, bool down) {
    GameObject* go = hasWorld() ? world().find(name) : nullptr;
    if (!down) {
        auto it = namedPresses_.find(name);
        GameObject* held = it != namedPresses_.end() ? it->second.get() : nullptr;
        if (it != namedPresses_.end()) namedPresses_.erase(it);
        // The object that took the press gets the release, even if the name now finds another one.
        // A release with no recorded press still goes to the object found by name, but without a
        // click.
        GameObject* target = held ? held : go;
        if (!target || !target->getComponent<Widget>()) return false;
        EventScope scope(target, std::nullopt);
        deliver(target, Ev::Release);
        if (held && target->activeInHierarchy()) deliver(target, Ev::Click);
        return true;
    }
    if (!go || !go->getComponent<Widget>()) return false;
    if (!go->activeInHierarchy()) {
        log::warn("ui: '{}' is not on screen and cannot be pressed", name);
        return false;
    }
    // Nothing is recorded here, so the later release by name brings no click.
    if (swallows(go)) return true;  // pressed, but a switched-off button does nothing
    EventScope scope(go, std::nullopt);
    deliver(go, Ev::Press);
    namedPresses_[name] = ObjRef(go);
    return true;
}

}  // namespace dravio
