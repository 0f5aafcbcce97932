#pragma once
// AdOverlayKeys — hands the back key to the ads service's full-screen overlays (the inspector
// first, then the house reel) at the start of the frame, right after the input, and takes it
// from this frame's input so that the game beneath never sees it. It is installed once, with
// the ads service, and does nothing while no overlay is open.
#include "engine/core/engine.hpp"

namespace dravio::platform {

class AdOverlayKeys final : public EngineSystem {
public:
    void frameStart() override;
};

}  // namespace dravio::platform
