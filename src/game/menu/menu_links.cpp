/*
 * Passes the menu's addresses on to the page opener after recording each non-empty one, with the
 * source marked as the network for promotion links.
 */
#include "game/menu/menu_links.hpp"

#include "engine/core/registry.hpp"
#include "game/services/general_utils.hpp"

namespace dravio {

DRAVIO_STATIC_FIELDS(MenuLinks) {
    v("lastOpened", MenuLinks::lastOpened).unit("address").about("the last address the menu asked to open");
    v("openedCount", MenuLinks::openedCount).about("addresses the menu asked to open so far");
}

namespace {
void count(const std::string& address) {
    if (address.empty()) return;
    MenuLinks::lastOpened = address;
    ++MenuLinks::openedCount;
}
}  // namespace

void MenuLinks::open(const std::string& address, const char* what) {
    // Recorded before the opener is called, so the record shows what was asked for, whatever the
    // opener then does with it.
    count(address);
    GeneralUtils::openPage(address, what);
}

void MenuLinks::openPromotion(const std::string& address, const char* what) {
    count(address);
    GeneralUtils::openPage(address, what, platform::LinkSource::Network);
}

void MenuLinks::reset() {
    lastOpened.clear();
    openedCount = 0;
}

}  // namespace dravio
