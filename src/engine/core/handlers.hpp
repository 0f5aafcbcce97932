#pragma once
// The named handlers of components (parameterless operations a component declares in its
// actions()), which the game binds by name on purpose: buttons, sliders, tween completions,
// dialog callbacks and the automation `action` command. Every one of them is looked up here.
#include <functional>
#include <string>
#include <string_view>

namespace dravio {

class Component;

// The handler `name` declared by `c`; empty when it declares none by that name.
std::function<void()> findHandler(Component& c, std::string_view name);

// True when "Component.handler" names a component class the game registers that declares that
// handler, so a data file can be checked when it loads; otherwise false, with `error` saying
// what is missing.
bool handlerDeclared(const std::string& qualifiedName, std::string& error);

// "HUDManager.pausePressed" runs pausePressed on the first object (active first) that carries a
// HUDManager. False, with `error` saying why, when there is no such handler.
bool invokeAction(const std::string& qualifiedName, std::string& error);

}  // namespace dravio
