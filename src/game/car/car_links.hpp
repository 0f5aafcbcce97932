#pragma once
// The car's calls into the rest of the run: the sound manager, the traffic spawner and its
// cars, the backfire flash players, renderers and particle systems. Each side is found by the
// scene-object name or component the game uses for it, and every call is skipped while that
// side is missing from the scene, so a car drives in any scene.
#include <vector>

#include "engine/core/component.hpp"

namespace dravio::carlinks {

// ---- sound manager (the scene object "SoundManager") ----
CompRef<Component> findSoundManager();
void setCarHornSound(Component* sm, const std::string& clip);
void setCarHornPitch(Component* sm, float pitch);
void setCarEngineSound(Component* sm, const std::string& clip, bool isAI);
void setCarEngineVolume(Component* sm, float volume, bool isAI);
void setCarEnginePitch(Component* sm, float pitch, bool isAI);
void playCarEngine(Component* sm, bool isAI);
void playBlowOff(Component* sm);
void playBackFire(Component* sm);
void playRandomHit(Component* sm);
void playCarHorn(Component* sm);
void stopCarHorn(Component* sm);
// After a crash: the horn, the car's own siren and the engine back to their normal volumes.
void resetCarSounds(Component* sm);

// ---- traffic ----
// The lane centres' x positions from the traffic spawner ("RandomCarSpawner"); empty when the
// scene has none.
std::vector<float> lanes();
// The nearest traffic car in `laneNo` whose body reaches into the stretch `from` .. `to`
// units ahead of a car at `posZ` with the given lengths; empty when none (or no spawner).
CompRef<Component> trafficAhead(int laneNo, float posZ, float frontLength, float backLength, float from, float to);
bool trafficLaneSwitched(Component* traffic);
// Lets the traffic car pull out of the lane: faster lane change, and allowed now.
void trafficGiveWay(Component* traffic);

// ---- effects ----
// Plays a backfire flash (the flash player on `flash` or its children); false if it has none.
bool playFlash(GameObject* flash);
// Starts or stops the particle system on `go`.
void setParticlesPlaying(GameObject* go, bool play);
// Whether a renderer on `go` or under it was seen by any camera in the last drawn frame.
bool rendererVisible(GameObject* go);
// Switches the renderer on `go` (and only that one) on or off.
void setRendererEnabled(GameObject* go, bool on);
// Switches the light on `go` on or off.
void setLightEnabled(GameObject* go, bool on);

}  // namespace dravio::carlinks
