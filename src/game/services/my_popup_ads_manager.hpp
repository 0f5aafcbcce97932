#pragma once
// MyPopupAdsManager — the interstitial entry point the screens call between runs. The game
// shows no interstitials, so it does nothing.
namespace dravio {

class MyPopupAdsManager {
public:
    static void showInterstitial() {}
};

}  // namespace dravio
