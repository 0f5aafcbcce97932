#pragma once
// The traffic and collision code talks to a handful of components that live in other corners of
// the game (the sound manager, the run HUD, the signal blinkers, audio sources, renderers). Every
// such call goes through here, looks its target up the way the scene names it, and quietly does
// nothing when the target is not in the scene (a test scene, a stripped-down level).
#include <string_view>
#include <vector>

namespace dravio {

class Component;
class GameObject;

namespace peers {

// ---- the object "SoundManager" ----
void playTrafficPass();
void playRandomHornType(int hornType);
void playRandomHit();
void playCrashAudio(float speedDiff);
void fadeOutCarSounds(float seconds);
void fadeOutAllSounds(float seconds);
// Hands an emergency car's siren source to the sound manager (it follows the sound volume).
void setAudioAmbulanceSiren(GameObject* sirenObject);
// Fades the audio source on `musicObject` out and destroys the object afterwards.
void fadeoutAndDestroy(float seconds, GameObject* musicObject);

// ---- the object "HUDManager" ----
bool hudPresent();
void playWow(float posX, float playerSpeed);

// ---- SignalBlinker on a signal object ----
void setSignalOn(GameObject* signal, bool on);

// ---- the audio source of an object ----
void playSource(GameObject* sourceObject);
void stopSource(GameObject* sourceObject);

// ---- renderers ----
// Every renderer component on `root` and below, inactive objects included.
std::vector<Component*> renderersIn(GameObject* root);
// The renderer on this very object, or null.
Component* rendererOf(GameObject* go);
void setRendererEnabled(GameObject* go, bool on);

}  // namespace peers
}  // namespace dravio
