#pragma once
// MenuFades: the menu's panels opening and closing with fades of their alpha, 2 per scaled
// second. While a fade runs the menu's `currentMenu` is -1; at its end it becomes the state the
// fade leads to. A new fade of a panel replaces the one it had running. The main screen's
// buttons give way while the car or the location panel is in front. Part of the MManager.
#include <vector>

#include "engine/core/object_ref.hpp"

namespace dravio {

class MManager;

class MenuFades {
public:
    explicit MenuFades(MManager& menu) : menu_(menu) {}

    void fadeIn(GameObject* panel, int targetState);
    void fadeOut(GameObject* panel, int targetState);
    bool fading() const { return !fades_.empty(); }
    // Drops the panel's fade, if it has one.
    void forget(GameObject* panel);
    // Once a frame: the fades advance with the scaled frame time, and the main screen follows.
    void advance();

private:
    struct Fade {
        ObjRef panel;
        bool in;
        int target;
    };
    void coverMainScreen();
    MManager& menu_;
    std::vector<Fade> fades_;
};

}  // namespace dravio
