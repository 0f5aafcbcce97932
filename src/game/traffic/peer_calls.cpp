/*
 * Forwards calls from the traffic code to sound, HUD, blinker, audio and renderer components, each
 * looked up afresh on every call. The targets are found by object name or on the object passed in,
 * and a missing one turns the call into a no-op or a simpler fallback. Each peer's code is
 * compiled only when its header exists, so the functions keep their signatures in either case. No
 * pointers are kept between calls, which lets scenes load and unload freely.
 */
#include "game/traffic/peer_calls.hpp"

#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/world.hpp"

// The peers are picked up as soon as their headers are part of the game; until then the calls
// are skipped like any other missing scene object.
#if __has_include("game/audio/sound_manager.hpp")
#include "game/audio/sound_manager.hpp"
// Defined only next to the include it stands for; the function bodies below test these macros
// instead of repeating the header check.
#define DRAVIO_HAVE_SOUND_MANAGER 1
#endif
#if __has_include("game/hud/hud_manager.hpp")
#include "game/hud/hud_manager.hpp"
#define DRAVIO_HAVE_HUD_MANAGER 1
#endif
#if __has_include("game/car/signal_blinker.hpp")
#include "game/car/signal_blinker.hpp"
#define DRAVIO_HAVE_SIGNAL_BLINKER 1
#endif
#if __has_include("engine/audio/audio_source.hpp")
#include "engine/audio/audio_source.hpp"
#define DRAVIO_HAVE_AUDIO_SOURCE 1
#endif

namespace dravio::peers {

namespace {

// A component's timed operation may hand back its routine for the caller to run; run it on the
// component itself so that it stops with it.
#define DRAVIO_RUN_ON(c, call)                                                 \
    [&](auto* self) {                                                          \
        if constexpr (std::is_same_v<decltype(self->call), Routine>)           \
            self->startRoutine(self->call);                                    \
        else                                                                   \
            self->call;                                                        \
    }(c)

#ifdef DRAVIO_HAVE_SOUND_MANAGER
// Null when there is no world, no object of that name, or no SoundManager on it, so callers need
// just one test.
SoundManager* soundManager() {
    if (!hasWorld()) return nullptr;
    GameObject* go = world().find("SoundManager");
    return go ? go->getComponent<SoundManager>() : nullptr;
}
#endif

#ifdef DRAVIO_HAVE_AUDIO_SOURCE
AudioSource* sourceOf(GameObject* go) { return go ? go->getComponent<AudioSource>() : nullptr; }
#endif

}  // namespace

void playTrafficPass() {
#ifdef DRAVIO_HAVE_SOUND_MANAGER
    if (auto* s = soundManager()) s->playTrafficPass();
#endif
}

void playRandomHornType(int hornType) {
#ifdef DRAVIO_HAVE_SOUND_MANAGER
    if (auto* s = soundManager()) s->playRandomHornType(hornType);
#endif
}

void playRandomHit() {
#ifdef DRAVIO_HAVE_SOUND_MANAGER
    if (auto* s = soundManager()) s->playRandomHit();
#endif
}

void playCrashAudio(float speedDiff) {
#ifdef DRAVIO_HAVE_SOUND_MANAGER
    if (auto* s = soundManager()) s->playCrashAudio(speedDiff);
#endif
}

void fadeOutCarSounds(float seconds) {
#ifdef DRAVIO_HAVE_SOUND_MANAGER
    if (auto* s = soundManager()) s->fadeOutCarSounds(seconds);
#endif
}

void fadeOutAllSounds(float seconds) {
#ifdef DRAVIO_HAVE_SOUND_MANAGER
    if (auto* s = soundManager()) s->fadeOutAllSounds(seconds);
#endif
}

// Needs both the manager and an audio source on the object; with either one absent nothing
// happens.
void setAudioAmbulanceSiren(GameObject* sirenObject) {
#if defined(DRAVIO_HAVE_SOUND_MANAGER) && defined(DRAVIO_HAVE_AUDIO_SOURCE)
    auto* s = soundManager();
    auto* src = sourceOf(sirenObject);
    if (s && src) s->setAudioAmbulanceSiren(src);
#endif
}

void fadeoutAndDestroy(float seconds, GameObject* musicObject) {
#if defined(DRAVIO_HAVE_SOUND_MANAGER) && defined(DRAVIO_HAVE_AUDIO_SOURCE)
    auto* s = soundManager();
    auto* src = sourceOf(musicObject);
    if (s && src) {
        // The manager now owns the fade and the removal. The return keeps the fallback below from
        // scheduling a second destroy of the same object.
        DRAVIO_RUN_ON(s, fadeoutAndDestroy(seconds, src));
        return;
    }
#endif
    // Without a sound manager to fade it, the old music still has to go.
    if (musicObject && hasWorld()) world().destroy(musicObject, seconds);
}

// Lets callers tell a missing HUD from a present one, which the silent playWow does not reveal.
bool hudPresent() {
#ifdef DRAVIO_HAVE_HUD_MANAGER
    if (!hasWorld()) return false;
    GameObject* go = world().find("HUDManager");
    return go && go->getComponent<HUDManager>();
#else
    return false;
#endif
}

void playWow(float posX, float playerSpeed) {
#ifdef DRAVIO_HAVE_HUD_MANAGER
    if (!hasWorld()) return;
    GameObject* go = world().find("HUDManager");
    if (auto* h = go ? go->getComponent<HUDManager>() : nullptr) h->playWow(posX, playerSpeed);
#endif
}

void setSignalOn(GameObject* signal, bool on) {
#ifdef DRAVIO_HAVE_SIGNAL_BLINKER
    if (auto* b = signal ? signal->getComponent<SignalBlinker>() : nullptr) {
        // The blinker decides how the lamp looks from here on, so the return skips the direct
        // renderer switch, which would interfere with it.
        DRAVIO_RUN_ON(b, setSignalOn(on));
        return;
    }
#endif
    // A signal lamp without a blinker (or before blinkers exist) is at least switched on or off.
    setRendererEnabled(signal, on);
}

void playSource(GameObject* sourceObject) {
#ifdef DRAVIO_HAVE_AUDIO_SOURCE
    if (auto* src = sourceOf(sourceObject)) {
        // Enabled first, because stopSource leaves the component disabled.
        src->setEnabled(true);
        src->play();
    }
#endif
}

void stopSource(GameObject* sourceObject) {
#ifdef DRAVIO_HAVE_AUDIO_SOURCE
    if (auto* src = sourceOf(sourceObject)) {
        src->stop();
        src->setEnabled(false);
    }
#endif
}

namespace {
// Compares the type name, so this code needs no renderer header. Only a component named exactly
// "MeshRenderer" counts.
bool isRenderer(const Component* c) {
    const std::string_view t = c->typeName();
    return t == "MeshRenderer";
}
}  // namespace

// Walks the tree depth first with an explicit stack instead of recursion. The pointers returned
// are not owned and are good only while their components live; a null root gives an empty list.
std::vector<Component*> renderersIn(GameObject* root) {
    std::vector<Component*> out;
    if (!root) return out;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components())
            if (isRenderer(c.get())) out.push_back(c.get());
        auto kids = g->children();
        // Pushed in reverse so that the first child is popped first. A root with children A and B,
        // where A has a child C, is visited as root, A, C, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

// Looks at this object alone and returns the first match; children are left to renderersIn.
Component* rendererOf(GameObject* go) {
    if (!go) return nullptr;
    for (auto& c : go->components())
        if (isRenderer(c.get())) return c.get();
    return nullptr;
}

// Switches just the first renderer on the object, and does nothing for a null object or one
// without a renderer.
void setRendererEnabled(GameObject* go, bool on) {
    if (auto* r = rendererOf(go)) r->setEnabled(on);
}

}  // namespace dravio::peers
