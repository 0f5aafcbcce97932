/*
 * Forwards the car's requests to the sound manager, the traffic spawner and the effect objects.
 * Sound and traffic objects pass through callers as plain Component references and are cast back
 * to their real type here, so callers do not need those types. findSoundManager supplies the
 * reference the sound calls take, and trafficAhead supplies one that trafficLaneSwitched and
 * trafficGiveWay accept. A null or a component of another type turns such a call into a no-op or a
 * false result.
 */
#include "game/car/car_links.hpp"

#include "engine/core/world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/car/sprite_manager.hpp"

#include "game/audio/sound_manager.hpp"
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_mover.hpp"

namespace dravio::carlinks {

// ------------------------------------------------------------------ sound manager

CompRef<Component> findSoundManager() {
    GameObject* go = world().find("SoundManager");
    return CompRef<Component>(go ? go->getComponent<SoundManager>() : nullptr);
}

namespace {
// dynamic_cast yields null both for a null pointer and for a component that is not a SoundManager,
// so this one test covers each sound call below.
SoundManager* sound(Component* sm) { return dynamic_cast<SoundManager*>(sm); }
// Looked up by name on each call instead of being cached, so no pointer is left over when the
// spawner goes away.
RandomCarSpawner* spawner() {
    GameObject* go = world().find("RandomCarSpawner");
    return go ? go->getComponent<RandomCarSpawner>() : nullptr;
}
}  // namespace

void setCarHornSound(Component* sm, const std::string& clip) {
    if (auto* s = sound(sm)) s->setCarHornSound(clip);
}
void setCarHornPitch(Component* sm, float pitch) {
    if (auto* s = sound(sm)) s->setCarHornPitch(pitch);
}
void setCarEngineSound(Component* sm, const std::string& clip, bool isAI) {
    if (auto* s = sound(sm)) s->setCarEngineSound(clip, isAI);
}
void setCarEngineVolume(Component* sm, float volume, bool isAI) {
    if (auto* s = sound(sm)) s->setCarEngineVolume(volume, isAI);
}
void setCarEnginePitch(Component* sm, float pitch, bool isAI) {
    if (auto* s = sound(sm)) s->setCarEnginePitch(pitch, isAI);
}
void playCarEngine(Component* sm, bool isAI) {
    if (auto* s = sound(sm)) s->playCarEngine(isAI);
}
void playBlowOff(Component* sm) {
    if (auto* s = sound(sm)) s->playBlowOff();
}
void playBackFire(Component* sm) {
    if (auto* s = sound(sm)) s->playBackFire();
}
void playRandomHit(Component* sm) {
    if (auto* s = sound(sm)) s->playRandomHit();
}
void playCarHorn(Component* sm) {
    if (auto* s = sound(sm)) s->playCarHorn();
}
void stopCarHorn(Component* sm) {
    if (auto* s = sound(sm)) s->stopCarHorn();
}
// The false passed to the engine reset selects the player's engine rather than the AI one.
void resetCarSounds(Component* sm) {
    if (auto* s = sound(sm)) {
        s->resetCarHornSound();
        s->resetOurAmbulanceSiren();
        s->resetCarEngineSound(false);
    }
}

// ------------------------------------------------------------------ traffic

std::vector<float> lanes() {
    if (RandomCarSpawner* sp = spawner()) return std::vector<float>(sp->getLanes().begin(), sp->getLanes().end());
    return {};
}

CompRef<Component> trafficAhead(int laneNo, float posZ, float frontLength, float backLength, float from, float to) {
    if (RandomCarSpawner* sp = spawner())
        if (TrafficMover* car = sp->getTrafficAhead(laneNo, posZ, frontLength, backLength, from, to))
            return CompRef<Component>(car);
    return {};
}

// A null or non-traffic component reads as not having switched lanes.
bool trafficLaneSwitched(Component* traffic) {
    if (auto* tm = dynamic_cast<TrafficMover*>(traffic)) return tm->getLaneSwitched();
    return false;
}

void trafficGiveWay(Component* traffic) {
    if (auto* tm = dynamic_cast<TrafficMover*>(traffic)) {
        tm->increaseSwitchLaneSpeed();
        tm->setCanSwitchLane(0);
    }
}

// ------------------------------------------------------------------ effects

bool playFlash(GameObject* flash) {
    // The result says that a flash player was found and started, not that the flash has finished.
    if (flash)
        if (auto* sp = flash->getComponentInChildren<SpriteManager>(true)) {
            sp->Play();
            return true;
        }
    return false;
}

void setParticlesPlaying(GameObject* go, bool play) {
    if (go)
        if (auto* ps = go->getComponent<ParticleSystem>()) {
            if (play)
                ps->play();
            else
                ps->stop();
        }
}

// One visible mesh renderer is enough; a null object or one without mesh renderers counts as not
// visible.
bool rendererVisible(GameObject* go) {
    if (go)
        for (auto* r : go->getComponentsInChildren<MeshRenderer>())
            if (r->isVisible()) return true;
    return false;
}

void setRendererEnabled(GameObject* go, bool on) {
    if (go)
        if (auto* r = go->getComponent<MeshRenderer>()) r->setEnabled(on);
}

void setLightEnabled(GameObject* go, bool on) {
    if (go)
        if (auto* l = go->getComponent<Light>()) l->setEnabled(on);
}

}  // namespace dravio::carlinks
