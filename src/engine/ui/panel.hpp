#pragma once
// Panel — a widget that groups children: a menu, a dialog, the HUD's side panels. It draws
// nothing itself; its alpha fades everything under it and its depth lifts its whole subtree.
#include "engine/ui/widget.hpp"

namespace dravio {

class Panel : public Widget {
    DRAVIO_COMPONENT(Panel)
};

}  // namespace dravio
