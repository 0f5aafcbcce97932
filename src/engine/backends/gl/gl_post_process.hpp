#pragma once
// The last pass of the frame: how the 3D picture of the screen's cameras reaches the window.
// On the high quality level the views draw into an offscreen picture and reach the window
// smoothed: on a software rasteriser by one full-screen pass (a light edge blend; FXAA when the
// picture is scaled or when asked for), multisampled on a GPU. A render scale other than 1 draws the views at that fraction of the window's size and
// stretches them up with linear filtering. On the low level at scale 1 nothing of this runs:
// the views draw straight into the window. The UI is drawn after this pass, sharp.
// Pictures for materials (mirrors) have their own targets and never pass through here.
#include "engine/backends/gl/gl_api.hpp"

#include <array>
#include <string>

namespace dravio::gl {

// How the 3D picture reaches the window in one frame.
enum class FinalPass {
    Direct,       // drawn straight into the window
    Copy,         // drawn offscreen at the render scale, stretched onto the window
    Fxaa,         // drawn offscreen, edges smoothed on the way to the window
    EdgeBlend,    // drawn offscreen, each edge pixel blended with its neighbour across the edge (lighter)
    Multisample,  // drawn into a multisampled picture, resolved onto the window
};
const char* finalPassName(FinalPass p);

// Which smoothing the high quality level uses. ByDriver: the edge blend on a software rasteriser
// (FXAA when the picture is scaled), multisampling on a GPU (FXAA without samples). The others
// force one (tests, benchmarks, a player's choice).
enum class AntiAliasing { ByDriver, Off, Fxaa, Multisample, EdgeBlend };

constexpr float kMinRenderScale = 0.25f;
constexpr float kMaxRenderScale = 2.f;
// The scale brought into range; anything that is not a number is 1.
float saneRenderScale(float scale);

// The pass for a frame at `quality` (GraphicsQuality's level) and `renderScale`; `samples` is
// how many samples the window asked for (0: none, so a GPU falls back to FXAA).
FinalPass chooseFinalPass(int quality, float renderScale, AntiAliasing aa, bool softwareDriver, int samples);

struct PictureSize {
    int w = 0, h = 0;
    bool operator==(const PictureSize&) const = default;
};
// The offscreen picture for a window of `window` at `scale`: each side at least 1 pixel and at
// most `maxSide` (the driver's limit).
PictureSize scenePictureSize(PictureSize window, float scale, int maxSide);
// A viewport given in window pixels (x, y, width, height) in a picture of `scene` size drawn for
// a window of `window` size. The corners are scaled and rounded, not the sizes, so that views
// side by side still meet without a gap or an overlap.
std::array<int, 4> sceneViewport(const int viewport[4], PictureSize window, PictureSize scene);

class PostProcess {
public:
    PostProcess() = default;
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;
    // Frees its GL objects; the context must be current.
    ~PostProcess();
    // Builds the programs; false with `error` filled when the driver refuses them.
    bool init(std::string& error);

    // Readies this frame's picture and binds the framebuffer the screen's views draw into (0: the
    // window). A picture the driver refuses is logged once and the frame is drawn straight.
    GLuint begin(FinalPass pass, PictureSize window, float renderScale, int samples);
    // Brings the picture onto the window and leaves the window's framebuffer bound, its whole
    // size as the viewport. Nothing to do for a frame drawn straight.
    void finish();

    FinalPass pass() const { return pass_; }
    // Size of the picture the screen's views draw into (the window's when drawn straight).
    PictureSize sceneSize() const { return scene_; }
    // Framebuffer the screen's views draw into.
    GLuint sceneFramebuffer() const { return pass_ == FinalPass::Multisample ? msFbo_ : fbo_; }

private:
    bool makeTargets(FinalPass pass, PictureSize size, int samples);
    void release();
    void drawFullScreen(GLuint prog, GLint texelLoc);

    FinalPass pass_ = FinalPass::Direct;
    PictureSize window_, scene_;
    // What the targets were last made for; a refused one is not tried again until that changes.
    FinalPass madeFor_ = FinalPass::Direct;
    PictureSize madeSize_;
    int madeSamples_ = 0;
    FinalPass fallback_ = FinalPass::Direct;  // what the targets made serve (FXAA when multisampling was refused)
    bool refused_ = false;                    // none could be made: drawn straight

    GLuint fbo_ = 0, tex_ = 0, depth_ = 0;          // single-sampled picture, read by the passes
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;  // multisampled picture, resolved into fbo_ or the window
    GLuint vao_ = 0;
    GLuint copyProg_ = 0, fxaaProg_ = 0, edgeProg_ = 0;
    GLint fxaaTexel_ = -1;
};

}  // namespace dravio::gl
