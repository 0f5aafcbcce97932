#pragma once
// AdInspector — the ads service's diagnostic overlay: which service runs, whether it has
// started, where its rewarded slot stands and its last log lines, refreshed every frame. The
// back key or its close button closes it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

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
    void onDestroyed() override;

    void closePressed();

private:
    class BackKey : public EngineSystem {
    public:
        explicit BackKey(AdInspector& i) : inspector_(i) {}
        void frameStart() override;

    private:
        AdInspector& inspector_;
    };
    void refresh();

    bool keyInstalled_ = false;
    bool closed_ = false;
    Label* header_ = nullptr;
    Label* slot_ = nullptr;
    std::vector<Label*> lines_;
};

}  // namespace dravio::platform
