/*
 * Holds the name tables for the game's enums, one list per enum. Each table is built on the first
 * call of its list() and the same one is returned from then on. enumName searches it from the
 * front and answers "?" when nothing matches, so a new enumerator needs an entry here as well as
 * in the enum.
 */
#include "game/core/game_types.hpp"

namespace dravio {

// The values skip 1, so a position in this list is not the enum's number: RUNNING is 2 but stands
// at index 1. Search by the pair's first member and never index by value.
const std::vector<std::pair<GameState, const char*>>& EnumNames<GameState>::list() {
    // The static lives until the program ends, so callers may keep the returned reference, and the
    // names are string literals that stay valid as well.
    static const std::vector<std::pair<GameState, const char*>> l = {{GameState::MAIN_MENU, "MAIN_MENU"},
                                                                     {GameState::RUNNING, "RUNNING"},
                                                                     {GameState::STARTING, "STARTING"},
                                                                     {GameState::FINISHED, "FINISHED"},
                                                                     {GameState::CONTINUE, "CONTINUE"}};
    return l;
}

const std::vector<std::pair<CarState, const char*>>& EnumNames<CarState>::list() {
    static const std::vector<std::pair<CarState, const char*>> l = {
        {CarState::BLINKING, "BLINKING"}, {CarState::CRASHED, "CRASHED"}, {CarState::GOING, "GOING"}};
    return l;
}

const std::vector<std::pair<CarHitState, const char*>>& EnumNames<CarHitState>::list() {
    static const std::vector<std::pair<CarHitState, const char*>> l = {{CarHitState::NONE, "NONE"},
                                                                       {CarHitState::TINY_HIT, "TINY_HIT"},
                                                                       {CarHitState::TINY_HIT_SIDE, "TINY_HIT_SIDE"}};
    return l;
}

const std::vector<std::pair<ControllerMode, const char*>>& EnumNames<ControllerMode>::list() {
    static const std::vector<std::pair<ControllerMode, const char*>> l = {
        {ControllerMode::ANALOG, "ANALOG"}, {ControllerMode::DIGITAL, "DIGITAL"}, {ControllerMode::WHEEL, "WHEEL"}};
    return l;
}

const std::vector<std::pair<AccelerationMode, const char*>>& EnumNames<AccelerationMode>::list() {
    static const std::vector<std::pair<AccelerationMode, const char*>> l = {{AccelerationMode::MANUAL, "MANUAL"},
                                                                            {AccelerationMode::AUTO, "AUTO"}};
    return l;
}

// A further location needs more than an entry here: levelSceneName sends every value other than
// DESERT to the suburb scene.
const std::vector<std::pair<Level, const char*>>& EnumNames<Level>::list() {
    static const std::vector<std::pair<Level, const char*>> l = {{Level::SUBURB, "SUBURB"}, {Level::DESERT, "DESERT"}};
    return l;
}

}  // namespace dravio
