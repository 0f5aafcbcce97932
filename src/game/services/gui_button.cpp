/*
 * Turns a press into a call chosen by two strings, the class name and the function name set on the
 * button. OnClick goes to run, which looks first for a component of that class on the target
 * object and asks it for a handler; without such a component it falls back to the fixed table of
 * static operations. Both routes end in a call without arguments, and a name that resolves nowhere
 * is logged and reported as false.
 */
#include "game/services/gui_button.hpp"

#include <map>

#include "engine/core/handlers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/my_game_center_manager_global.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(GUIButton);

namespace {

// The map is a function-local static, built on the first call, so the returned reference stays
// valid for later lookups. Its keys must match the joined class and function names exactly, so
// renaming a key cuts off buttons that still hold the old text.
const std::map<std::string, std::function<void()>>& table() {
    static const std::map<std::string, std::function<void()>> t = {
        {"GeneralUtils.goToAppPage", [] { GeneralUtils::goToAppPage(); }},
        {"GeneralUtils.openMoreAppsPage", [] { GeneralUtils::openMoreAppsPage(); }},
        {"GeneralUtils.goToZephPage", [] { GeneralUtils::goToZephPage(); }},
        {"GeneralUtils.goToGGSPage", [] { GeneralUtils::goToGGSPage(); }},
        {"GeneralUtils.goToGooglePlayServices", [] { GeneralUtils::goToGooglePlayServices(); }},
        {"GeneralUtils.OpenFacebookPage", [] { GeneralUtils::OpenFacebookPage(); }},
        {"GeneralUtils.OpenTwitterPage", [] { GeneralUtils::OpenTwitterPage(); }},
        {"GeneralUtils.goToOtherGamePage1", [] { GeneralUtils::goToOtherGamePage1(); }},
        {"GeneralUtils.goToOtherGamePage2", [] { GeneralUtils::goToOtherGamePage2(); }},
        {"GeneralUtils.goToOtherGamePage3", [] { GeneralUtils::goToOtherGamePage3(); }},
        {"GeneralUtils.goToOtherGamePage4", [] { GeneralUtils::goToOtherGamePage4(); }},
        {"GeneralUtils.goToOtherGamePage5", [] { GeneralUtils::goToOtherGamePage5(); }},
        {"GeneralUtils.SendEmail", [] { GeneralUtils::SendEmail(""); }},
        {"MyGameCenterManagerGlobal.Authenticate", [] { MyGameCenterManagerGlobal::Authenticate(); }},
        {"MyGameCenterManagerGlobal.SignOut", [] { MyGameCenterManagerGlobal::SignOut(); }},
        {"MyGameCenterManagerGlobal.showLeaderBoard", [] { MyGameCenterManagerGlobal::showLeaderBoard(); }},
        {"MyGameCenterManagerGlobal.showAchievements", [] { MyGameCenterManagerGlobal::showAchievements(); }},
    };
    return t;
}

}  // namespace

void GUIButton::fields(FieldVisitor& v) {
    v("instance", instance).about("object whose className component runs the operation; empty: a static operation");
    v("className", className).about("class of the operation (\"MManager\", \"GeneralUtils\" ...)");
    v("functionName", functionName).about("name of the operation, run with no arguments");
}

void GUIButton::actions(ActionBinder& a) {
    a("OnClick", [this] { OnClick(); });
}

void GUIButton::OnClick() { run(); }

std::function<void()> GUIButton::staticAction(const std::string& qualifiedName) {
    const auto& t = table();
    const auto it = t.find(qualifiedName);
    // The nullptr becomes an empty std::function, which tests false, so run can check the result
    // before calling it.
    return it == t.end() ? nullptr : it->second;
}

// The names come out in alphabetical order, because std::map iterates by key.
std::vector<std::string> GUIButton::staticActionNames() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : table()) out.push_back(name);
    return out;
}

bool GUIButton::run() {
    // Builds the table's key form: "GeneralUtils" and "goToAppPage" give
    // "GeneralUtils.goToAppPage".
    const std::string qualified = className + "." + functionName;
    if (className.empty() || functionName.empty()) {
        log::error("button '{}': no action set (className \"{}\", functionName \"{}\")", gameObject().name, className,
                   functionName);
        return false;
    }
    // Once a component of the class is found, it alone decides: if it lacks the operation, run
    // logs that and stops, without trying the static table.
    if (Component* target = instance ? instance->getComponent(className) : nullptr) {
        if (std::function<void()> fn = findHandler(*target, functionName)) {
            fn();
            return true;
        }
        log::error("button '{}': {} on \"{}\" has no operation '{}'", gameObject().name, className, instance->name,
                   functionName);
        return false;
    }
    if (std::function<void()> fn = staticAction(qualified)) {
        fn();
        return true;
    }
    // Reached when neither route matched; the two messages tell a set object without the component
    // from a button with no object.
    if (instance)
        log::error("button '{}': \"{}\" carries no {} and {} is no static operation", gameObject().name, instance->name,
                   className, qualified);
    else
        log::error("button '{}': unknown action {} (no object is given and it is no static operation)",
                   gameObject().name, qualified);
    return false;
}

}  // namespace dravio
