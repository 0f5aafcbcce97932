#pragma once
// SpriteManager: plays a sprite sheet on a quad, left to right, top row first, by moving the
// material's texture offset one frame at a time. One-shot effects (the crash explosion) remove
// themselves when done; the exhaust flash is kept and played again on every backfire.
#include "engine/core/component.hpp"

namespace dravio {

class MeshRenderer;

class SpriteManager : public Component {
    DRAVIO_COMPONENT(SpriteManager)
public:
    int row = 1;              // frames down the sheet
    int column = 1;           // frames across the sheet
    float fps = 25.f;         // frames shown per second (scaled game time)
    bool destroyable = true;  // removes its object after the last frame

    float frameDelay = 0.04f;        // seconds per frame, 1 / fps
    double nextFrameTime = 0;        // game time at which the next frame shows
    float curX = 0.f, curY = 0.f;    // texture offset of the frame on show
    float hDist = 1.f, vDist = 1.f;  // offset step across (1 / column) and down (1 / row)
    bool playing = false;

    static constexpr float DESTROY_DELAY = 2.f;  // seconds a finished one-shot waits before it goes

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onStart() override;
    void onUpdate() override;

    // Shows the sheet again from its first frame.
    void Play();

private:
    MeshRenderer* renderer() const;
    void applyOffset();
    Routine endAndDestroy();
};

}  // namespace dravio
