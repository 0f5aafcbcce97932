#pragma once
// Calls a named handler (a parameterless operation declared in a component's actions) on a
// scene object. The effects code reaches the sound manager this way, so a scene without one,
// or one that lacks a clip list, simply stays quiet.
#include <string_view>

namespace dravio {

class GameObject;

// Runs the first handler called `handler` among the object's components. False when the object
// is missing or none of its components declares that handler.
bool callNamedAction(GameObject* target, std::string_view handler);

}  // namespace dravio
