#pragma once
// AdInspector — the ads service's diagnostic overlay: which service runs, whether it has
// started, where its rewarded slot stands and its last log lines, refreshed every frame. The
// back key (through AdOverlayKeys) or its close button closes it.
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {
class Label;
}

namespace dravio::platform {

class AdsService;

class AdInspector : public Component {
    DRAVIO_COMPONENT(AdInspector)
public:
    static constexpr const char* kObjectName = "AdInspector";
    static constexpr int kDepth = 1100;  // above the house reel too

    // Opens the overlay (once; a second call keeps the open one); false without a world.
    static bool open(AdsService& service);

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;
    void onUpdate() override;

    void closePressed();

private:
    void refresh();

    bool closed_ = false;
    Label* header_ = nullptr;
    Label* slot_ = nullptr;
    std::vector<Label*> lines_;
};

}  // namespace dravio::platform
