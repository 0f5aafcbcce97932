#pragma once
// RenderSystem: every frame, gathers the cameras, lights, renderers, particle systems and the
// UI draw list into a RenderFrame and hands it to the backend. On the way it decides what each
// camera sees (setting MeshRenderer::isVisible), groups equal shape + material pairs into one
// instanced draw, and sorts see-through things far to near.
//
// The UI toolkit fills uiDrawList() every frame before the render phase; the list is emptied
// at the start of each frame.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/frustum.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/render/render_stats.hpp"
#include "engine/render/ui_draw_list.hpp"

namespace dravio {

class Camera;
class MeshRenderer;

class RenderSystem final : public EngineSystem {
public:
    static constexpr int kMaxSuns = 2;    // directional lights used per camera
    static constexpr int kMaxLamps = 16;  // point and spot lights used per camera, nearest first
                                          // (each object takes the kLampsPerObject nearest of them)
    // Cylinders, spheres and lofts whose box spans fewer pixels than this in a view (from its
    // nearest point) are drawn there with half the segments, a loft with a quarter of its
    // sections: too small for the difference to show.
    static constexpr float kCoarsePixels = 16.f;
    // A loft spanning fewer pixels than this (but not fewer than kCoarsePixels) is drawn with
    // every second section: a car's sections then lie a pixel or two apart on screen.
    static constexpr float kHalvedPixels = 64.f;

    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    // The one of the running engine; null when there is none.
    static RenderSystem* instance();

    void frameStart() override;
    void render() override;
    // Draws the scene once without showing it or counting it as a frame, every camera's view
    // included: each texture, mesh and shader variant it needs is made now (a software driver
    // compiles a shader for every new combination of state on its first draw, and the first
    // frame of a run cost 370-600 ms that way). The program does it while it starts, once the
    // first scene is loaded; the backend keeps all of it for the scenes that follow.
    void warmUp();

    UiDrawList& uiDrawList() { return ui_; }
    // Screen effects of the game's own (a crash's flash): quads filled during the frame's
    // updates, drawn under the UI; emptied at the start of every frame.
    UiDrawList& effectsDrawList() { return effects_; }
    RenderBackend& backend() { return *backend_; }
    int screenWidth() const { return backend_->width(); }
    int screenHeight() const { return backend_->height(); }

    // Draw calls of the last rendered frame.
    int drawCalls() const { return drawCalls_; }
    int framesRendered() const { return frames_; }
    const RenderFrame& lastFrame() const { return frame_; }
    // The counts of the latest drawn frame whose figures are in (also published as
    // RenderStats::last()). Pixel counts arrive a frame or two late in the game's loop; once
    // the driver has finished (glFinish, RenderBackend::finish) they are the last frame's.
    const FrameCounts& frameCounts();

    // Told of every picture written, after the one who asked for it: in the browser, where a page
    // shows no folders, the F9 pictures are handed out this way. Empty on the desktop.
    static inline std::function<void(const std::string& path)> onScreenshotWritten;
    // Writes a PNG of the next frame drawn (the one of this frame when asked before the render
    // phase, as scripts and game code do). False when the backend draws no pixels; `done` is
    // called with the outcome once the file is written or has failed.
    bool requestScreenshot(const std::string& path, std::function<void(bool)> done = {});
    // Off (the default): the file is written before the frame that took it ends. On: only the
    // pixels are read then, and the PNG is encoded and written on a worker thread, so a frame
    // with a screenshot costs hardly more than one without; `done` is then called at the start
    // of a later frame (or in finishScreenshots).
    void setBackgroundScreenshots(bool on) { backgroundShots_ = on; }
    bool backgroundScreenshots() const { return backgroundShots_; }
    // Waits for the screenshots still being written and reports them.
    void finishScreenshots();

    // On, with a backend that draws no pixels (a headless run): no frame is made at all; the
    // render phase only keeps the cameras' view volumes, and MeshRenderer::isVisible tests a
    // renderer against them when asked. Off by default.
    void setVisibilityOnly(bool on) { visibilityOnly_ = on; }
    bool visibilityOnly() const { return visibilityOnly_; }
    bool seesOnAsking() const { return visibilityOnly_ && !backend_->drawsPixels(); }
    // Whether a camera of the last frame sees the renderer (active, enabled, a known shape).
    bool sees(MeshRenderer& r) const;

private:
    struct Drawable;
    struct Scratch;
    // A shelter's box this frame: world to its own space, and half its edges.
    struct Shelter {
        Mat4 toLocal{1.f};
        Vec3 center{0.f}, half{0.f};
        bool holds(const Vec3& world) const;
    };
    // One camera's view of the frame, in the steps below.
    void buildView(Camera& cam, CameraView& view);
    void describeCamera(Camera& cam, CameraView& view) const;
    void gatherLights(CameraView& view);
    Vec4 lampsFor(const CameraView& view, const Bounds& box) const;
    static int detailSegments(const Drawable& d, const Vec3& eye, float pixelsPerUnit);
    void addOpaque(CameraView& view, const Drawable& d, int segments, const Material& m, const MeshInstance& inst);
    void sortOpaque(CameraView& view);
    void batchTransparent(CameraView& view);
    void gatherParticles(CameraView& view, const Frustum& frustum);
    // The last frame's batches of `view`, emptied, into the spares that the new ones come from.
    void recycleBatches(CameraView& view);
    MeshBatch takeBatch(PrimitiveShape shape, int segments, const Material& m, bool mirrored);
    void gatherShelters();
    std::unique_ptr<Scratch> scratch_;  // the containers a frame fills, kept for the next one
    std::vector<Shelter> shelters_;
    void placeView(Camera& cam, CameraView& view) const;
    bool visibilityOnly_ = false;
    bool warmingUp_ = false;      // inside warmUp(): every camera drawn, nothing shown
    std::vector<Frustum> sight_;  // of the last frame's cameras, when the renderer only sees

    std::unique_ptr<RenderBackend> backend_;
    UiDrawList ui_;
    UiDrawList effects_;
    RenderFrame frame_;
    int drawCalls_ = 0;
    int frames_ = 0;
    struct Shot {
        std::string path;
        std::function<void(bool)> done;
    };
    std::vector<Shot> shots_;
    struct Writing {
        Shot shot;
        std::future<bool> ok;
    };
    std::vector<Writing> writing_;
    bool backgroundShots_ = false;
    void reportShot(Shot& s, bool ok);
    void collectShots(bool wait);
};

}  // namespace dravio
