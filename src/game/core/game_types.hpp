#pragma once
// The states and choices every part of the game shares, with the numbers the game gives them.
// Scripts and data read and write them by name ("RUNNING", "WHEEL", ...).
#include <utility>
#include <vector>

#include "engine/core/fields.hpp"

namespace dravio {

// Where the run is: menu, count-in, driving, over, or brought back after a crash.
enum class GameState { MAIN_MENU = 0, RUNNING = 2, STARTING = 3, FINISHED = 4, CONTINUE = 5 };

// The player's car: blinking after a recovery, wrecked, or driving normally.
enum class CarState { BLINKING = 0, CRASHED = 1, GOING = 2 };

// A light contact in progress: none, a tap on a car's back, or a side scrape.
enum class CarHitState { NONE = 0, TINY_HIT = 1, TINY_HIT_SIDE = 2 };

// How the player steers: tilting the phone, touch buttons, or the on-screen wheel.
enum class ControllerMode { ANALOG = 0, DIGITAL = 1, WHEEL = 2 };

// Whether the player holds the gas or the car holds it by itself.
enum class AccelerationMode { MANUAL = 0, AUTO = 1 };

// The two locations.
enum class Level { SUBURB = 0, DESERT = 1 };

template <>
struct EnumNames<GameState> {
    static const std::vector<std::pair<GameState, const char*>>& list();
};
template <>
struct EnumNames<CarState> {
    static const std::vector<std::pair<CarState, const char*>>& list();
};
template <>
struct EnumNames<CarHitState> {
    static const std::vector<std::pair<CarHitState, const char*>>& list();
};
template <>
struct EnumNames<ControllerMode> {
    static const std::vector<std::pair<ControllerMode, const char*>>& list();
};
template <>
struct EnumNames<AccelerationMode> {
    static const std::vector<std::pair<AccelerationMode, const char*>>& list();
};
template <>
struct EnumNames<Level> {
    static const std::vector<std::pair<Level, const char*>>& list();
};

// The name of a value ("RUNNING"); "?" for a number outside the list.
template <NamedEnum E>
const char* enumName(E value) {
    for (auto& [e, n] : EnumNames<E>::list())
        if (e == value) return n;
    return "?";
}

}  // namespace dravio
