#pragma once
// CarSounds: the player car's engine loop and horn loop: their clips, levels and pitches, and
// their fades around pauses and the end of a run. `isAI` is always false in this game. Part of
// the SoundManager.
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class SoundManager;

class CarSounds {
public:
    explicit CarSounds(SoundManager& sound) : sound_(sound) {}

    CompRef<AudioSource> audioCarEngine;  // the player car's engine loop
    CompRef<AudioSource> audioCarHorn;    // the player car's horn loop
    float baseEngineVolume = 0.f;         // the car's engine volume as last set, 0..1

    // The engine's level: its own volume against the player's sound volume.
    float engineRule() const;

    void setCarEngineSound(const std::string& clip, bool isAI);
    void setCarEngineVolume(float vol, bool isAI);
    void setCarEnginePitch(float pitch, bool isAI);
    void playCarEngine(bool isAI);
    void resumeMotor(bool isAI);
    void pauseMotor(bool isAI);
    void stopMotor(bool isAI);
    void resetCarEngineSound(bool isAI);
    void fadeOutCarEngine(float time, bool isAI);
    void fadeInCarEngine(float time, bool isAI);

    void setCarHornSound(const std::string& clip);
    void setCarHornPitch(float pitch);
    void playCarHorn();
    void stopCarHorn();
    void resetCarHornSound();
    void fadeOutHorn(float time);
    void fadeInCarHorn(float time);

private:
    SoundManager& sound_;
};

}  // namespace dravio
