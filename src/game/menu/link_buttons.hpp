#pragma once
// LinkButtons: the menu's buttons that open an address (the terms of service, the privacy
// policy, the maker's developer page), each hidden while its address is empty. The addresses
// come from the data folder's settings. Part of the MManager.
#include "engine/core/object_ref.hpp"
#include "platform/settings/link_addresses.hpp"

namespace dravio {

class LinkButtons {
public:
    ObjRef termsButton;
    ObjRef privacyButton;
    ObjRef moreAppsButton;

    // Reads the addresses and shows the buttons that have one.
    void load();
    void moreAppsPressed();
    void termsOfServicePressed();
    void privacyPolicyPressed();
    const platform::LinkAddresses& addresses() const { return addresses_; }

private:
    void applyAddresses();
    platform::LinkAddresses addresses_;
};

}  // namespace dravio
