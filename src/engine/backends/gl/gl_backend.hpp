#pragma once
// GlBackend: the game's OpenGL 3.3 core picture, drawn into a window it is given: lit, instanced
// shapes, the sky dome, fog, see-through things far to near, particles, then the UI in screen
// pixels. The window (its context, swaps, size and events) is the WindowBackend's.
#include "engine/backends/gl/gl_api.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gl/gl_post_process.hpp"
#include "engine/backends/gl/gl_shaders.hpp"
#include "engine/backends/gl/gl_text.hpp"
#include "engine/backends/gl/gl_textures.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/window_backend.hpp"

namespace dravio {

class GlBackend final : public RenderBackend {
public:
    // Draws into `window`, whose context is current; `msaaSamples`: samples of the high quality
    // level's 3D picture on a GPU (0: FXAA there too). Null (the reason logged) when the driver
    // cannot do it.
    static std::unique_ptr<GlBackend> create(std::unique_ptr<WindowBackend> window, int msaaSamples);
    ~GlBackend() override;

    const char* name() const override { return "gl"; }
    void pollEvents() override;
    int width() const override { return window_->width(); }
    int height() const override { return window_->height(); }
    void drawFrame(const RenderFrame& frame) override;
    int drawCalls() const override { return drawCalls_; }
    DriverMemory driverMemory() override;
    // Buffer uploads of the last frame drawn: instances, particles, UI vertices.
    int instanceUploads() const { return instanceRing_.uploads; }
    int particleUploads() const { return particleRing_.uploads; }
    int uiUploads() const { return uiRing_.uploads; }
    // Clears of the last frame drawn.
    int clears() const { return clears_; }
    // Times the last frame handed its drawing so far to a software driver's rasteriser threads.
    int handOvers() const { return handOvers_; }
    // Corners (mesh indices times instances) a software driver is given before the drawing so
    // far goes to its rasteriser threads: it transforms and bins them on the drawing thread,
    // and its workers would otherwise only start filling pixels when the frame is finished. A
    // batch with more goes in parts of whole instances.
    static constexpr size_t kHandOverCorners = 16000;
    void setCountPixels(bool on) override { countPixels_ = on; }
    FrameCounts frameCounts() override;
    // Whether the driver can count fragment-shader invocations, and samples passed.
    bool countsShading() const { return canCountShaded_; }
    bool countsWritten() const { return canCountWritten_; }
    bool writeScreenshot(const std::string& path) override;
    std::function<bool()> captureScreenshot(const std::string& path) override;
    void present() override;
    void finish() override;

    WindowBackend& window() const { return *window_; }
    // The GL driver in use ("4.5 (Core Profile) Mesa ... llvmpipe").
    std::string driverInfo() const;
    // Whether the driver draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
    bool softwareRenderer() const { return software_; }
    // Anisotropy set on the world textures (1: none).
    float textureAnisotropy() const;
    // How the high quality level smooths edges (by default as suits the driver).
    void setAntiAliasing(gl::AntiAliasing aa) { antiAliasing_ = aa; }
    gl::AntiAliasing antiAliasing() const { return antiAliasing_; }
    // How the last frame's 3D picture reached the window, and the size it was drawn at.
    gl::FinalPass finalPass() const { return post_ ? post_->pass() : gl::FinalPass::Direct; }
    gl::PictureSize sceneSize() const { return post_ ? post_->sceneSize() : gl::PictureSize{width(), height()}; }

private:
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
    };
    GlBackend(std::unique_ptr<WindowBackend> window, int msaaSamples)
        : window_(std::move(window)), msaaSamples_(std::max(msaaSamples, 0)) {}
    bool init(std::string& error);
    const MeshBuffers& mesh(PrimitiveShape s, int segments);
    // Buffers a frame streams into: each is filled once and then only drawn from, and the
    // next upload goes to the next buffer of the ring, so the driver never has to wait for
    // draws still reading one (a software driver would finish the whole frame first).
    struct StreamRing {
        static constexpr int kSize = 4;
        GLuint buffers[kSize] = {};
        int next = 0;
        int uploads = 0;  // in the current frame
        // Uploads `bytes` into the next buffer, binds it to GL_ARRAY_BUFFER and returns it.
        GLuint upload(const void* data, size_t bytes);
    };
    struct UiDraw {
        GLuint tex;
        bool text;
        size_t first, count;  // vertices
    };
    void uploadInstances(const RenderFrame& f);
    void uploadParticles(const RenderFrame& f);
    // The frame's view number `viewIndex` (its instances' and particles' places in the buffers).
    void drawView(const CameraView& v, size_t viewIndex);
    struct MeshUniforms {
        GLint viewProj, uvScale, color, emission, tex, camPos, ambient, flash, sunCount, lightPos, lightDir, lightColor,
            fog, fogColor, fogRange, lampSlots;
    };
    struct MeshProgram {
        GLuint prog = 0;
        MeshUniforms u{};
        int viewSet = -1;  // the view whose camera, lights and fog it holds (viewSerial_)
    };
    // The program for a variant, the current view's uniforms set in it, and in use.
    MeshProgram& useMeshProgram(const gl::MeshVariant& variant, const CameraView& v);
    void setViewUniforms(const MeshProgram& p, const CameraView& v);
    void drawBatches(const CameraView& v, const std::vector<MeshBatch>& batches, bool transparent, size_t first);
    // `split`: this view's first entry in particleSplit_.
    void drawParticles(const CameraView& v, size_t first, size_t split);
    void drawSky(const CameraView& v);
    void drawUi(const RenderFrame& f);
    void submitUi(std::vector<float>& verts, std::vector<UiDraw>& draws);
    void checkErrors(const char* where);

    // Pixel counts (see RenderStats): the queries of a run of views of one kind in a frame, and
    // the frames whose queries the driver has not answered yet, oldest first.
    struct PixelQuery {
        bool mirror = false;
        GLuint shaded = 0, written = 0;
    };
    struct PendingCounts {
        FrameCounts counts;
        std::vector<PixelQuery> queries;
        bool submitted = false;  // shown or finished: asking about it no longer hands the frame over
    };
    static constexpr size_t kMaxPendingCounts = 4;  // frames; more and the oldest is waited for
    void beginCounting(bool mirror);
    void endCounting();
    // Whether the driver has answered every query of `p`.
    bool answered(const PendingCounts& p) const;
    // Reads the answers of the oldest pending frame into lastCounts_ (waiting for them) and
    // frees its queries.
    void collectOldest();
    // A query from `spare` or a new one (a query keeps the kind it was first used for).
    GLuint takeQuery(std::vector<GLuint>& spare);
    bool countPixels_ = false;
    bool canCountShaded_ = false, canCountWritten_ = false;
    bool counting_ = false;             // queries of the current run are active
    FrameCounts drawing_;               // the frame being drawn
    ViewCounts* viewCounts_ = nullptr;  // where the view being drawn counts its indices
    std::vector<PixelQuery> frameQueries_;
    std::deque<PendingCounts> pendingCounts_;
    std::vector<GLuint> spareShaded_, spareWritten_;
    FrameCounts lastCounts_;

    std::unique_ptr<WindowBackend> window_;  // first in, last out: the GL objects go before their context
    int msaaSamples_ = 0;
    int drawCalls_ = 0;
    int clears_ = 0;
    int handOvers_ = 0;
    size_t cornersSinceHandOver_ = 0;
    bool doubleBuffered_ = true;
    bool software_ = false;
    GLsync lastFrame_ = nullptr;  // fence after the last frame shown, waited for after the next
    bool reportedGlError_ = false;
    gl::AntiAliasing antiAliasing_ = gl::AntiAliasing::ByDriver;
    std::unique_ptr<gl::PostProcess> post_;  // the screen's 3D picture on its way to the window
    int viewRect_[4] = {0, 0, 0, 0};         // where drawView draws, in the framebuffer bound

    MeshProgram meshProgs_[gl::MeshVariant::kCount];
    int viewSerial_ = 0;      // counts the views drawn
    bool vertexLit_ = false;  // this frame's meshes are lit per corner (the low quality level)
    GLuint skyProg_ = 0, particleProg_ = 0, particlePointProg_ = 0, uiProg_ = 0;
    StreamRing instanceRing_, particleRing_, uiRing_;
    GLuint instanceVbo_ = 0;  // this frame's instance buffer
    GLuint particleVbo_ = 0;  // this frame's particle buffer
    GLuint skyVao_ = 0;
    GLuint particleVao_ = 0, particleQuadVbo_ = 0, particlePointVao_ = 0;
    float maxPointSize_ = 1.f;  // pixels, the driver's largest point
    // Per particle system of the frame, in drawing order: how many of its particles (the first
    // ones in the buffer) are drawn as points.
    std::vector<size_t> particleSplit_;
    std::vector<size_t> particleSplitFirst_;  // per view: its first entry in particleSplit_
    GLuint uiVao_ = 0;
    GLuint uiSampler_ = 0;
    std::map<std::pair<int, int>, MeshBuffers> meshes_;
    // Pictures that cameras draw into (mirrors), by the name materials use. Each has two: the
    // screen shows the one finished in an earlier frame while the camera draws the other, so
    // a software rasteriser never has to finish a mirror in the middle of a frame before the
    // screen can show it. The first picture after a (re)size is shown at once.
    struct RenderTarget {
        GLuint fbo[2] = {0, 0}, tex[2] = {0, 0}, depth = 0;
        int w = 0, h = 0;
        bool ok = false;
        int shown = 0;       // the picture materials show
        bool drawn = false;  // since the last (re)size
        int drawing = -1;    // the picture drawn this frame, shown from the next one
        int drawInto() const { return drawn ? 1 - shown : shown; }
    };
    std::map<std::string, RenderTarget> targets_;
    // The target for a view drawn into `name`, made or resized to w x h; null when the driver refuses it.
    RenderTarget* renderTarget(const std::string& name, int w, int h);
    // After a frame: each picture drawn in it becomes the one shown.
    void showDrawnTargets();
    std::unique_ptr<gl::TextureCache> textures_;
    std::unique_ptr<gl::TextAtlas> text_;
    std::vector<float> scratch_;     // instance or particle data of the frame
    std::vector<size_t> viewFirst_;  // per view: first opaque, transparent and particle instance
    // Uniform locations, looked up once.
    struct SkyUniforms {
        GLint invViewProj, camPos, top, horizon, bottom, sunColor, sunDir, sunCos, hasSun, fog, fogColor, flash;
    } su_{};
    struct ParticleUniforms {
        GLint view, proj, stretch, stretchFactor, hasTex, tex, fog, fogColor, fogRange, viewport;
    } pu_{}, ppu_{};
    struct UiUniforms {
        GLint screen, tex, text;
    } uu_{};
};

}  // namespace dravio
