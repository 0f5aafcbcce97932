#pragma once
// LocalizeAtlas — the game's side of the language table. When its object is created it picks
// the current language once: the stored choice if there is one, else the device's system
// language through the table below, stored as the toolkit reports it. Its static getters build
// the texts that code writes at run time; labels with a key look themselves up.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class LocalizeAtlas : public Component {
    DRAVIO_COMPONENT(LocalizeAtlas)
public:
    void onCreate() override;

    // Stored choice first, else the device language; the language the toolkit ends up with.
    static std::string chooseLanguage();
    // A system language by its English name ("Portuguese") to the table's language name
    // ("Brazilian_Portuguese"); "English" for every language the game has no texts for.
    static std::string languageFor(const std::string& systemLanguage);

    static std::string getGoLabel();
    static std::string getWaitingLabel();
    static std::string getRewardLabel(int reward);
    static std::string getVungleNoRewardLabel();
    static std::string getMailSubjectLabel();
};

}  // namespace dravio
