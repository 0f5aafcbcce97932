/*
 * Chooses the game's language when the component is created and supplies a few translated texts. A
 * saved name wins; without one, chooseLanguage maps the system language through languageFor,
 * applies it and saves the outcome, so later starts take the saved path. The getters that read the
 * table look it up at each call and so follow the language in force at that time.
 */
#include "game/menu/localize_atlas.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/localization.hpp"
#include "game/save/save_game_manager.hpp"
#include "game/services/general_utils.hpp"
#include "platform/os/device_language.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LocalizeAtlas);

namespace {

// System name on the left, table name on the right; only Portuguese differs. A language not listed
// falls to the default in languageFor.
constexpr std::pair<const char*, const char*> kLanguages[] = {
    {"Arabic", "Arabic"},       {"Dutch", "Dutch"},     {"French", "French"},   {"German", "German"},
    {"Hungarian", "Hungarian"}, {"Italian", "Italian"}, {"Polish", "Polish"},   {"Portuguese", "Brazilian_Portuguese"},
    {"Russian", "Russian"},     {"Spanish", "Spanish"}, {"Swedish", "Swedish"}, {"Turkish", "Turkish"},
};

// The search text must not be empty, since an empty string is found at every position and the loop
// would not end.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void LocalizeAtlas::onCreate() { chooseLanguage(); }

std::string LocalizeAtlas::languageFor(const std::string& systemLanguage) {
    for (const auto& [system, name] : kLanguages)
        if (systemLanguage == system) return name;
    return "English";
}

std::string LocalizeAtlas::chooseLanguage() {
    const std::string stored = SaveGameManager::getLanguage();
    if (!stored.empty()) {
        // Passed on as it is, also when the table has no such column: the toolkit says so.
        Localization::setLanguage(stored);
        return Localization::language();
    }
    const std::string system = platform::systemLanguage();
    Localization::setLanguage(languageFor(system));
    // Read back from the toolkit, so the name saved and returned is the one really in force.
    const std::string chosen = Localization::language();
    log::info("language: the device says {} ({}); the game speaks {}", system, platform::deviceLocale(), chosen);
    SaveGameManager::saveLanguage(chosen);
    return chosen;
}

std::string LocalizeAtlas::getGoLabel() { return Localization::get("label_go"); }
std::string LocalizeAtlas::getWaitingLabel() { return Localization::get("label_waiting"); }
std::string LocalizeAtlas::getRewardLabel(int reward) {
    return replaceAll(Localization::get("label_reward"), "%1", std::to_string(reward));
}
std::string LocalizeAtlas::getVungleNoRewardLabel() { return Localization::get("label_vungle_no_reward"); }
std::string LocalizeAtlas::getMailSubjectLabel() { return GeneralUtils::mailSubjectLabel(); }

}  // namespace dravio
