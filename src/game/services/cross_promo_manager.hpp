#pragma once
// CrossPromoManager — the cross-promotion service of the menu, one per app, persistent. Only the
// part the start-up chain reads lives here so far: whether the promotion list is ready, and the
// find-or-create access that starts the service on first use.
#include "game/services/singleton_component.hpp"

namespace dravio {

class CrossPromoManager : public SingletonComponent<CrossPromoManager> {
    DRAVIO_COMPONENT(CrossPromoManager)
public:
    // True once the promotion list is ready; never goes back to false.
    static inline bool OvalisInitialized = false;

    static bool IsInitialized() { return OvalisInitialized; }

    void onCreate() override;
};

}  // namespace dravio
