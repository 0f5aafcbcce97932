#pragma once
// PromotionScreens: the main promotion popup, shown once the promotion list has come (or not at
// all), and the quit dialog with its two promoted tiles. A tile or popup without an entry falls
// back on one of the maker's other games; one with neither is not shown. Part of the MManager.
#include <string>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"
#include "game/menu/menu_promotions.hpp"

namespace dravio {

class MManager;
class TextureWidget;

class PromotionScreens {
public:
    explicit PromotionScreens(MManager& menu) : menu_(menu) {}

    ObjRef confirmExitDialog;
    ObjRef crossMainDialog;
    CompRef<TextureWidget> crossAd;  // picture of the main popup
    CompRef<TextureWidget> exitAd1;  // pictures of the quit dialog's tiles
    CompRef<TextureWidget> exitAd2;
    ObjRef exitTile1;  // the quit dialog's tiles (the objects carrying exitAd1/2)
    ObjRef exitTile2;

    Routine crossMainSequence();
    void CrossMainPressed();
    void CloseCrossMainPressed();
    void exitPressed();
    void exitNoPressed();
    void exitYesPressed();
    void exitCross1Pressed();
    void exitCross2Pressed();

    // The store page of the maker's other game n (0..2) that a promotion falls back on; empty
    // when none is set.
    static const std::string& fallbackGame(int n);

private:
    MManager& menu_;
    std::vector<MenuPromo> exitList_;  // the quit dialog's tiles as last asked for
};

}  // namespace dravio
