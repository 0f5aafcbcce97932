#include "game/menu/menu_links.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {
namespace {
MenuLinks::Opener& opener() {
    static MenuLinks::Opener o;
    return o;
}
}  // namespace

DRAVIO_STATIC_FIELDS(MenuLinks) {
    v("lastOpened", MenuLinks::lastOpened).unit("address").about("the last address the menu asked to open");
    v("openedCount", MenuLinks::openedCount).about("addresses the menu asked to open so far");
}

void MenuLinks::open(const std::string& address) {
    if (address.empty()) return;
    lastOpened = address;
    ++openedCount;
    if (opener()) opener()(address);
    else log::info("menu: would open {}", address);
}

void MenuLinks::setOpener(Opener o) { opener() = std::move(o); }

void MenuLinks::reset() {
    lastOpened.clear();
    openedCount = 0;
}

}  // namespace dravio
