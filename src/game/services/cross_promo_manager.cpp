#include "game/services/cross_promo_manager.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(CrossPromoManager);

DRAVIO_STATIC_FIELDS(CrossPromoManager) {
    v("OvalisInitialized", CrossPromoManager::OvalisInitialized)
        .about("the promotion list is ready (never goes back to false)");
}

void CrossPromoManager::onCreate() { gameObject().markPersistent(); }

}  // namespace dravio
