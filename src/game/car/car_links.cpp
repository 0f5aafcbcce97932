#include "game/car/car_links.hpp"

#include "engine/core/world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "game/car/sprite_manager.hpp"

// The sound manager and the traffic join the build as their code lands; until then the calls
// below are skipped. (A build folder made before they landed must recompile this file.)
#if __has_include("game/audio/sound_manager.hpp")
#include "game/audio/sound_manager.hpp"
#define DRAVIO_HAS_SOUND_MANAGER 1
#endif
#if __has_include("game/traffic/random_car_spawner.hpp") && __has_include("game/traffic/traffic_mover.hpp")
#include "game/traffic/random_car_spawner.hpp"
#include "game/traffic/traffic_mover.hpp"
#define DRAVIO_HAS_TRAFFIC 1
#endif

namespace dravio::carlinks {

// ------------------------------------------------------------------ sound manager

CompRef<Component> findSoundManager() {
    GameObject* go = world().find("SoundManager");
    return CompRef<Component>(go ? go->getComponent("SoundManager") : nullptr);
}

#ifdef DRAVIO_HAS_SOUND_MANAGER
#define DRAVIO_SM(call)                                        \
    do {                                                       \
        if (sm) static_cast<SoundManager*>(sm)->call;          \
    } while (0)
#else
#define DRAVIO_SM(call) \
    do {                \
        (void)sm;       \
    } while (0)
#endif

void setCarHornSound(Component* sm, const std::string& clip) { DRAVIO_SM(setCarHornSound(clip)); }
void setCarHornPitch(Component* sm, float pitch) { DRAVIO_SM(setCarHornPitch(pitch)); }
void setCarEngineSound(Component* sm, const std::string& clip, bool isAI) { DRAVIO_SM(setCarEngineSound(clip, isAI)); }
void setCarEngineVolume(Component* sm, float volume, bool isAI) { DRAVIO_SM(setCarEngineVolume(volume, isAI)); }
void setCarEnginePitch(Component* sm, float pitch, bool isAI) { DRAVIO_SM(setCarEnginePitch(pitch, isAI)); }
void playCarEngine(Component* sm, bool isAI) { DRAVIO_SM(playCarEngine(isAI)); }
void playBlowOff(Component* sm) { DRAVIO_SM(playBlowOff()); }
void playBackFire(Component* sm) { DRAVIO_SM(playBackFire()); }
void playRandomHit(Component* sm) { DRAVIO_SM(playRandomHit()); }
void playCarHorn(Component* sm) { DRAVIO_SM(playCarHorn()); }
void stopCarHorn(Component* sm) { DRAVIO_SM(stopCarHorn()); }
void resetCarSounds(Component* sm) {
    DRAVIO_SM(resetCarHornSound());
    DRAVIO_SM(resetOurAmbulanceSiren());
    DRAVIO_SM(resetCarEngineSound(false));
}
#undef DRAVIO_SM

// ------------------------------------------------------------------ traffic

std::vector<float> lanes() {
#ifdef DRAVIO_HAS_TRAFFIC
    if (GameObject* go = world().find("RandomCarSpawner"))
        if (auto* sp = go->getComponent<RandomCarSpawner>()) {
            std::vector<float> l(sp->getLanes().begin(), sp->getLanes().end());
            return l;
        }
#endif
    return {};
}

CompRef<Component> trafficAhead(int laneNo, float posZ, float frontLength, float backLength, float from, float to) {
#ifdef DRAVIO_HAS_TRAFFIC
    if (GameObject* go = world().find("RandomCarSpawner"))
        if (auto* sp = go->getComponent<RandomCarSpawner>())
            if (auto* car = sp->getTrafficAhead(laneNo, posZ, frontLength, backLength, from, to))
                return CompRef<Component>(static_cast<Component*>(car));
#else
    (void)laneNo, (void)posZ, (void)frontLength, (void)backLength, (void)from, (void)to;
#endif
    return {};
}

bool trafficLaneSwitched(Component* traffic) {
#ifdef DRAVIO_HAS_TRAFFIC
    if (auto* tm = dynamic_cast<TrafficMover*>(traffic)) return tm->getLaneSwitched();
#else
    (void)traffic;
#endif
    return false;
}

void trafficGiveWay(Component* traffic) {
#ifdef DRAVIO_HAS_TRAFFIC
    if (auto* tm = dynamic_cast<TrafficMover*>(traffic)) {
        tm->increaseSwitchLaneSpeed();
        tm->setCanSwitchLane(0);
    }
#else
    (void)traffic;
#endif
}

// ------------------------------------------------------------------ effects

bool playFlash(GameObject* flash) {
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
