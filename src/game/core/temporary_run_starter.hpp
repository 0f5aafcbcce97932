#pragma once
// TemporaryRunStarter: TEMPORARY stand-in for the run HUD's count-in, so that the run scene can
// be driven before the HUD exists. On its first frame it puts the run into RUNNING and enables
// the high beam and horn, as the HUD does when its count-in ends; the back key (Escape) quits,
// as a run without a HUD does. Remove it from the run scenes when the HUD takes over.
#include "engine/core/component.hpp"

namespace dravio {

class TemporaryRunStarter : public Component {
    DRAVIO_COMPONENT(TemporaryRunStarter)
public:
    bool quitOnBackKey = true;

    void fields(FieldVisitor& v) override { v("quitOnBackKey", quitOnBackKey); }
    void onUpdate() override;

private:
    bool started_ = false;
};

}  // namespace dravio
