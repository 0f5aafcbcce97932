#include "engine/backends/gl/gl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/backends/gl/gl_post_process.hpp"
#include "engine/backends/gl/gl_shaders.hpp"
#include "engine/core/log.hpp"
#include "engine/render/png_file.hpp"

namespace dravio {

using namespace gl;

namespace {

constexpr int kInstanceFloats = 36;               // model (16), normal matrix (3 x 4), texture offset (4), lamps (4)
constexpr int kParticleFloats = 12;               // centre + size, colour, velocity + pad
constexpr int kUiFloats = 8;                      // position, uv, colour
constexpr float kHardwareAnisotropy = 8.f;        // road markings stay sharp down the road on a GPU
constexpr GLuint64 kFrameWaitNs = 1000000000ull;  // a frame never waits longer than this for the one before

void setVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }

// The world is drawn around each view's eye: positions reach the programs less the eye's
// position, and the view keeps only its turn. Far down the road a float holds a coordinate to a
// thousandth or so, and multiplying such numbers on every corner loses more. Shapes a few
// hundredths apart near the eye (a dial and its bezel) would show through each other.
Mat4 eyeTurn(const Mat4& view) {
    Mat4 turn = view;
    turn[3] = Vec4(0.f, 0.f, 0.f, 1.f);
    return turn;
}

// The lamp slots (of kLampsPerObject) that instances [first, first + n) fill: their lamps come
// nearest first, the empty slots last.
int lampSlots(const std::vector<MeshInstance>& instances, size_t first, size_t n) {
    int slots = 0;
    for (size_t i = first; i < first + n && slots < kLampsPerObject; ++i)
        while (slots < kLampsPerObject && instances[i].lamps[slots] >= 0.f) ++slots;
    return slots;
}
}  // namespace

std::unique_ptr<GlBackend> GlBackend::create(std::unique_ptr<WindowBackend> window, int msaaSamples) {
    if (!window) return nullptr;
    std::unique_ptr<GlBackend> b(new GlBackend(std::move(window), msaaSamples));
    std::string error;
    if (!b->init(error)) {
        log::error("cannot open the game window: {}", error);
        return nullptr;
    }
    return b;
}

// Whether the context just made draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
static bool isSoftwareRenderer() {
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!r) return false;
    const std::string name(r);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

bool GlBackend::init(std::string& error) {
    window_->makeCurrent();
    software_ = isSoftwareRenderer();
    // A software rasteriser pays for every sample on the CPU: its high level smooths edges with
    // one full-screen pass instead. (Neither is the cause of the long stalls once seen on llvmpipe:
    // those came from anisotropic filtering, which software drivers now never get.)
    if (software_) log::info("software OpenGL: edges smoothed by an edge blend, no multisampling");
#ifndef __EMSCRIPTEN__
    // (WebGL 2 is OpenGL ES 3.0, which the page's context is made for.)
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
#endif
#ifdef __EMSCRIPTEN__
    doubleBuffered_ = true;  // a page's canvas is, and ES has no query for it
#else
        // Pixel counts for benchmarks and scripts, where the driver keeps them (never in WebGL).
#if !defined(__EMSCRIPTEN__) && defined(GL_FRAGMENT_SHADER_INVOCATIONS_ARB)
    canCountShaded_ = epoxy_is_desktop_gl() &&
                      (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"));
#endif
#if !defined(__EMSCRIPTEN__) && defined(GL_SAMPLES_PASSED)
    canCountWritten_ = epoxy_is_desktop_gl();
#endif
    GLint db = 1;
    glGetIntegerv(GL_DOUBLEBUFFER, &db);
    doubleBuffered_ = db != 0;
#endif

    struct Prog {
        GLuint* out;
        const char* vs;
        const char* fs;
        const char* label;
    };
    for (int i = 0; i < MeshVariant::kCount; ++i) {
        const MeshVariant mv = MeshVariant::fromIndex(i);
        const std::string vs = meshProgramSource(true, mv), fs = meshProgramSource(false, mv);
        const std::string label = std::string("mesh") + (mv.solid ? " solid" : " see-through") +
                                  (mv.vertexLit ? " lit per corner" : "") + (mv.lit ? " lit" : " unlit") +
                                  (mv.textured ? " textured" : "") + (mv.twoSided ? " two-sided" : "");
        GLuint& prog = meshProgs_[i].prog;
        prog = buildProgram(vs.c_str(), fs.c_str(), label.c_str(), error);
        if (!prog) return false;
    }
    const std::string particleVs = particleProgramSource(true, false), particleFs = particleProgramSource(false, false);
    const std::string pointVs = particleProgramSource(true, true), pointFs = particleProgramSource(false, true);
    for (const Prog& p : {Prog{&skyProg_, kSkyVs, kSkyFs, "sky"},
                          Prog{&particleProg_, particleVs.c_str(), particleFs.c_str(), "particle"},
                          Prog{&particlePointProg_, pointVs.c_str(), pointFs.c_str(), "particle point"},
                          Prog{&uiProg_, kUiVs, kUiFs, "ui"}}) {
        *p.out = buildProgram(p.vs, p.fs, p.label, error);
        if (!*p.out) return false;
    }
    auto L = [](GLuint prog, const char* n) { return glGetUniformLocation(prog, n); };
    for (MeshProgram& m : meshProgs_) {
        const GLuint p = m.prog;
        m.u = {L(p, "uViewProj"), L(p, "uUvScale"),  L(p, "uColor"),    L(p, "uEmission"),
               L(p, "uTex"),      L(p, "uCamPos"),   L(p, "uAmbient"),  L(p, "uFlash"),
               L(p, "uSunCount"), L(p, "uLightPos"), L(p, "uLightDir"), L(p, "uLightColor"),
               L(p, "uFog"),      L(p, "uFogColor"), L(p, "uFogRange"), L(p, "uLampSlots")};
    }
    su_ = {L(skyProg_, "uInvViewProj"), L(skyProg_, "uCamPos"),   L(skyProg_, "uTop"),      L(skyProg_, "uHorizon"),
           L(skyProg_, "uBottom"),      L(skyProg_, "uSunColor"), L(skyProg_, "uSunDir"),   L(skyProg_, "uSunCos"),
           L(skyProg_, "uHasSun"),      L(skyProg_, "uFog"),      L(skyProg_, "uFogColor"), L(skyProg_, "uFlash")};
    for (auto [prog, u] : {std::pair{particleProg_, &pu_}, std::pair{particlePointProg_, &ppu_}})
        *u = {L(prog, "uView"),     L(prog, "uProj"),    L(prog, "uStretch"), L(prog, "uStretchFactor"),
              L(prog, "uHasTex"),   L(prog, "uTex"),     L(prog, "uFog"),     L(prog, "uFogColor"),
              L(prog, "uFogRange"), L(prog, "uViewport")};
    uu_ = {L(uiProg_, "uScreen"), L(uiProg_, "uTex"), L(uiProg_, "uText")};

    for (StreamRing* r : {&instanceRing_, &particleRing_, &uiRing_}) glGenBuffers(StreamRing::kSize, r->buffers);
    glGenVertexArrays(1, &skyVao_);

    // Particles: one corner quad, the particles as instances.
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &particleQuadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kCorner);
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // The particle attributes point into the frame's particle buffer, set per draw.
    for (GLuint a : {kCentreSize, kColor, kVelocity}) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Point sprites: one corner per particle, from the same buffer.
    glGenVertexArrays(1, &particlePointVao_);
    glBindVertexArray(particlePointVao_);
    for (GLuint a : {kCentreSize, kColor, kVelocity}) glEnableVertexAttribArray(a);
    {
        GLfloat range[2] = {1.f, 1.f};
        glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
        maxPointSize_ = range[1];
    }

    // UI: plain triangles in pixels.
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    // Their buffer is the one the frame's UI vertices went into, set when they are drawn.
    for (GLuint a : {kUiPos, kUiUv, kUiColor}) glEnableVertexAttribArray(a);
    glBindVertexArray(0);

    // UI images do not wrap at their edges.
    glGenSamplers(1, &uiSampler_);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(uiSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Anisotropic filtering costs a GPU next to nothing, but on llvmpipe a single textured
    // cylinder took 1.4 s with it against 0.4 ms without: software drivers filter plainly.
    textures_ = std::make_unique<TextureCache>(software_ ? 1.f : kHardwareAnisotropy);
    text_ = std::make_unique<TextAtlas>();
    post_ = std::make_unique<PostProcess>();
    if (!post_->init(error)) return false;
    checkErrors("start-up");
    log::info("window {}x{} on {}", width(), height(), driverInfo());
    return true;
}

GlBackend::~GlBackend() {
    window_->makeCurrent();
    if (lastFrame_) glDeleteSync(lastFrame_);
    while (!pendingCounts_.empty()) collectOldest();
    for (const PixelQuery& q : frameQueries_) spareShaded_.insert(spareShaded_.end(), {q.shaded, q.written});
    for (GLuint q : spareShaded_)
        if (q) glDeleteQueries(1, &q);
    for (GLuint q : spareWritten_) glDeleteQueries(1, &q);
    text_.reset();
    textures_.reset();
    post_.reset();
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    glDeleteBuffers(1, &particleQuadVbo_);
    for (auto& [name, t] : targets_) {
        glDeleteFramebuffers(2, t.fbo);
        glDeleteTextures(2, t.tex);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (StreamRing* r : {&instanceRing_, &particleRing_, &uiRing_}) glDeleteBuffers(StreamRing::kSize, r->buffers);
    GLuint vaos[] = {skyVao_, particleVao_, particlePointVao_, uiVao_};
    glDeleteVertexArrays(4, vaos);
    glDeleteSamplers(1, &uiSampler_);
    for (MeshProgram& m : meshProgs_)
        if (m.prog) glDeleteProgram(m.prog);
    for (GLuint p : {skyProg_, particleProg_, particlePointProg_, uiProg_})
        if (p) glDeleteProgram(p);
}

std::string GlBackend::driverInfo() const {
    const auto* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(ver ? ver : "?") + " / " + (ren ? ren : "?");
}

float GlBackend::textureAnisotropy() const { return textures_ ? textures_->anisotropy() : 1.f; }

void GlBackend::pollEvents() { window_->pollEvents(); }

GlBackend::RenderTarget* GlBackend::renderTarget(const std::string& name, int w, int h) {
    RenderTarget& t = targets_[name];
    if (t.fbo[0] && t.w == w && t.h == h) return t.ok ? &t : nullptr;
    if (!t.fbo[0]) {
        glGenFramebuffers(2, t.fbo);
        glGenTextures(2, t.tex);
        glGenRenderbuffers(1, &t.depth);
    }
    t.w = w;
    t.h = h;
    t.drawn = false;
    t.drawing = -1;
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    t.ok = true;
    for (int k = 0; k < 2; ++k) {
        glBindTexture(GL_TEXTURE_2D, t.tex[k]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // No mipmaps: the picture is small and shown about its own size. Repeating, so a
        // material can show it turned round (a mirror: u scaled by -1).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo[k]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex[k], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.ok = t.ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!t.ok) {
        log::error("the picture '{}' ({} x {}) cannot be drawn into on this driver; it stays blank", name, w, h);
        return nullptr;
    }
    textures_->put(name, t.tex[t.shown]);
    return &t;
}

void GlBackend::showDrawnTargets() {
    for (auto& [name, t] : targets_) {
        if (t.drawing < 0) continue;
        t.shown = t.drawing;
        t.drawing = -1;
        t.drawn = true;
        textures_->put(name, t.tex[t.shown]);
    }
}

RenderBackend::DriverMemory GlBackend::driverMemory() {
    DriverMemory m;
    if (textures_) m.textures = textures_->bytes();
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    for (const auto& [key, b] : meshes_)
        for (GLuint buffer : {b.vbo, b.ebo}) {
            GLint size = 0;
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
            m.meshes += static_cast<size_t>(std::max(size, 0));
        }
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(bound));
    return m;
}

const GlBackend::MeshBuffers& GlBackend::mesh(PrimitiveShape s, int segments) {
    const auto key = std::make_pair(static_cast<int>(s), segments);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    const MeshData data = buildPrimitive(s, segments);
    MeshBuffers m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPos);
    glVertexAttribPointer(kPos, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // The instance attributes read from the shared instance buffer; their offsets are set per draw.
    for (GLuint a = kModel0; a <= kLamps; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return meshes_.emplace(key, m).first->second;
}

GLuint GlBackend::StreamRing::upload(const void* data, size_t bytes) {
    const GLuint b = buffers[next];
    next = (next + 1) % kSize;
    ++uploads;
    glBindBuffer(GL_ARRAY_BUFFER, b);
    // New storage each time: whatever an earlier frame still draws from keeps its own.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    return b;
}

void GlBackend::drawFrame(const RenderFrame& f) {
    window_->makeCurrent();
    drawCalls_ = 0;
    clears_ = 0;
    handOvers_ = 0;
    cornersSinceHandOver_ = 0;
    drawing_ = FrameCounts{};
    drawing_.frame = f.number;
    const bool countPixels = countPixels_ && (canCountShaded_ || canCountWritten_);
    for (StreamRing* r : {&instanceRing_, &particleRing_, &uiRing_}) r->uploads = 0;
    vertexLit_ = f.quality <= 0;
    textures_->setMaxAnisotropy(!software_ && f.quality >= 1 ? kHardwareAnisotropy : 1.f);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The first camera clears the screen when it covers all of it; otherwise the bare parts
    // are black.
    // (Views drawn into pictures come first and do not count.)
    const CameraView* firstScreen = nullptr;
    for (const CameraView& v : f.views)
        if (v.target.empty()) {
            firstScreen = &v;
            break;
        }
    // The screen's views go into the window or into the picture the last pass brings to it.
    const PictureSize window{width(), height()};
    const AntiAliasing aa = f.antiAliasing ? antiAliasing_ : AntiAliasing::Off;
    const FinalPass pass =
        firstScreen ? chooseFinalPass(f.quality, f.renderScale, aa, software_, msaaSamples_) : FinalPass::Direct;
    const GLuint screenFbo = post_->begin(pass, window, f.renderScale, msaaSamples_ > 0 ? msaaSamples_ : 4);
    const PictureSize scene = post_->sceneSize();
    glViewport(0, 0, scene.w, scene.h);
    const bool firstCoversAll = firstScreen && [&] {
        const std::array<int, 4> vp = sceneViewport(firstScreen->viewport, window, scene);
        return vp[0] <= 0 && vp[1] <= 0 && vp[0] + vp[2] >= scene.w && vp[1] + vp[3] >= scene.h;
    }();
    if (!firstCoversAll) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ++clears_;
    }
    // Every instance and particle of the frame goes up in one upload each.
    uploadInstances(f);
    uploadParticles(f);
    for (size_t i = 0; i < f.views.size(); ++i) {
        const CameraView& v = f.views[i];
        if (!v.target.empty()) {
            RenderTarget* t = renderTarget(v.target, v.viewport[2], v.viewport[3]);
            if (!t) continue;
            t->drawing = t->drawInto();
            glBindFramebuffer(GL_FRAMEBUFFER, t->fbo[t->drawing]);
            std::copy(v.viewport, v.viewport + 4, viewRect_);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
            const std::array<int, 4> vp = sceneViewport(v.viewport, window, scene);
            std::copy(vp.begin(), vp.end(), viewRect_);
        }
        const bool mirror = !v.target.empty();
        ViewCounts& counts = mirror ? drawing_.mirror : drawing_.main;
        if (countPixels && (!counting_ || frameQueries_.back().mirror != mirror)) {
            endCounting();
            beginCounting(mirror);
        }
        viewCounts_ = &counts;
        const int drawsBefore = drawCalls_;
        drawView(v, i);
        counts.drawCalls += drawCalls_ - drawsBefore;
        viewCounts_ = nullptr;
    }
    endCounting();
    post_->finish();  // the 3D picture onto the window; the UI goes on top, sharp
    drawUi(f);
    showDrawnTargets();
    if (countPixels) {
        if (pendingCounts_.size() >= kMaxPendingCounts) collectOldest();
        pendingCounts_.push_back({drawing_, std::move(frameQueries_), false});
        frameQueries_.clear();
    } else {
        while (!pendingCounts_.empty()) collectOldest();  // counting just ended: none comes after this frame
        lastCounts_ = drawing_;                           // all there is to know of it is known now
    }
    checkErrors("frame");
}

GLuint GlBackend::takeQuery(std::vector<GLuint>& spare) {
    GLuint q = 0;
    if (!spare.empty()) {
        q = spare.back();
        spare.pop_back();
    } else {
        glGenQueries(1, &q);
    }
    return q;
}

void GlBackend::beginCounting(bool mirror) {
    PixelQuery q;
    q.mirror = mirror;
#if !defined(__EMSCRIPTEN__) && defined(GL_FRAGMENT_SHADER_INVOCATIONS_ARB)
    if (canCountShaded_) {
        q.shaded = takeQuery(spareShaded_);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, q.shaded);
    }
#endif
#if !defined(__EMSCRIPTEN__) && defined(GL_SAMPLES_PASSED)
    if (canCountWritten_) {
        q.written = takeQuery(spareWritten_);
        glBeginQuery(GL_SAMPLES_PASSED, q.written);
    }
#endif
    frameQueries_.push_back(q);
    counting_ = true;
}

void GlBackend::endCounting() {
    if (!counting_) return;
#if !defined(__EMSCRIPTEN__) && defined(GL_FRAGMENT_SHADER_INVOCATIONS_ARB)
    if (frameQueries_.back().shaded) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
#endif
#if !defined(__EMSCRIPTEN__) && defined(GL_SAMPLES_PASSED)
    if (frameQueries_.back().written) glEndQuery(GL_SAMPLES_PASSED);
#endif
    counting_ = false;
}

bool GlBackend::answered(const PendingCounts& p) const {
    for (const PixelQuery& q : p.queries)
        for (GLuint id : {q.shaded, q.written}) {
            if (!id) continue;
            GLuint ready = 0;
            glGetQueryObjectuiv(id, GL_QUERY_RESULT_AVAILABLE, &ready);
            if (!ready) return false;
        }
    return true;
}

void GlBackend::collectOldest() {
    PendingCounts p = std::move(pendingCounts_.front());
    pendingCounts_.pop_front();
    for (ViewCounts* c : {&p.counts.main, &p.counts.mirror}) {
        // A kind of view drawn in this frame gets counts from 0; one not drawn has nothing to count.
        if (canCountShaded_) c->shaded = 0;
        if (canCountWritten_) c->written = 0;
    }
    auto result = [](GLuint id) {
#ifdef __EMSCRIPTEN__
        GLuint n = 0;  // (never asked for there: ES has neither count)
        glGetQueryObjectuiv(id, GL_QUERY_RESULT, &n);
#else
        GLuint64 n = 0;
        glGetQueryObjectui64v(id, GL_QUERY_RESULT, &n);
#endif
        return static_cast<long long>(n);
    };
    for (const PixelQuery& q : p.queries) {
        ViewCounts& c = q.mirror ? p.counts.mirror : p.counts.main;
        if (q.shaded) {
            c.shaded += result(q.shaded);
            spareShaded_.push_back(q.shaded);
        }
        if (q.written) {
            c.written += result(q.written);
            spareWritten_.push_back(q.written);
        }
    }
    lastCounts_ = p.counts;
}

FrameCounts GlBackend::frameCounts() {
    window_->makeCurrent();
    // A frame not yet handed to the driver is not asked about: a software driver would start
    // drawing it there and then.
    while (!pendingCounts_.empty() && pendingCounts_.front().submitted && answered(pendingCounts_.front()))
        collectOldest();
    return lastCounts_;
}

void GlBackend::uploadInstances(const RenderFrame& f) {
    viewFirst_.assign(f.views.size() * 3, 0);
    size_t total = 0;
    for (size_t i = 0; i < f.views.size(); ++i) {
        viewFirst_[i * 3] = total;
        for (const auto& b : f.views[i].opaque) total += b.instances.size();
        viewFirst_[i * 3 + 1] = total;
        for (const auto& b : f.views[i].transparent) total += b.instances.size();
    }
    instanceVbo_ = 0;
    if (total == 0) return;
    scratch_.resize(total * kInstanceFloats);
    float* out = scratch_.data();
    Vec3 eye{0.f};
    auto put = [&out, &eye](const MeshInstance& in) {
        Mat4 model = in.model;
        model[3] -= Vec4(eye, 0.f);
        std::memcpy(out, &model[0][0], 16 * sizeof(float));
        const Mat3 nm = glm::transpose(glm::inverse(Mat3(in.model)));
        for (int c = 0; c < 3; ++c) {
            out[16 + c * 4 + 0] = nm[c][0];
            out[16 + c * 4 + 1] = nm[c][1];
            out[16 + c * 4 + 2] = nm[c][2];
            out[16 + c * 4 + 3] = 0.f;
        }
        out[28] = in.textureOffset.x;
        out[29] = in.textureOffset.y;
        out[30] = out[31] = 0.f;
        std::memcpy(out + 32, &in.lamps[0], 4 * sizeof(float));
        out += kInstanceFloats;
    };
    for (const CameraView& v : f.views) {
        eye = v.position;
        for (const auto& b : v.opaque)
            for (const MeshInstance& in : b.instances) put(in);
        for (const auto& b : v.transparent)
            for (const MeshInstance& in : b.instances) put(in);
    }
    instanceVbo_ = instanceRing_.upload(scratch_.data(), scratch_.size() * sizeof(float));
}

void GlBackend::uploadParticles(const RenderFrame& f) {
    size_t total = 0;
    for (size_t i = 0; i < f.views.size(); ++i) {
        viewFirst_[i * 3 + 2] = total;
        for (const ParticleBatch& b : f.views[i].particles) total += b.particles.size();
    }
    particleVbo_ = 0;
    particleSplit_.clear();
    particleSplitFirst_.assign(f.views.size(), 0);
    if (total == 0) return;
    scratch_.resize(total * kParticleFloats);
    float* o = scratch_.data();
    Vec3 eye{0.f};
    auto put = [&o, &eye](const ParticleInstance& p) {
        const Vec3 at = p.position - eye;
        const float vals[kParticleFloats] = {at.x,      at.y,      at.z,         p.size,       p.color.x,    p.color.y,
                                             p.color.z, p.color.w, p.velocity.x, p.velocity.y, p.velocity.z, 0.f};
        std::memcpy(o, vals, sizeof(vals));
        o += kParticleFloats;
    };
    std::vector<const ParticleInstance*> quads;
    for (size_t vi = 0; vi < f.views.size(); ++vi) {
        const CameraView& v = f.views[vi];
        particleSplitFirst_[vi] = particleSplit_.size();
        eye = v.position;
        // Pixels across per world unit at one unit of depth, as the point program works it out.
        const float perUnit = std::max(v.projection[0][0] * 0.5f * static_cast<float>(v.viewport[2]),
                                       v.projection[1][1] * 0.5f * static_cast<float>(v.viewport[3]));
        const Mat4 viewProj = v.projection * v.view;
        for (const ParticleBatch& b : v.particles) {
            // Round sprites whose square (and a pixel more) fits in a point go first, as points;
            // streaks, sprites too near for a point and those whose centre lies outside the
            // picture (a point is dropped whole when its centre is) follow as quads.
            size_t points = 0;
            quads.clear();
            for (const ParticleInstance& p : b.particles) {
                const Vec4 clip = viewProj * Vec4(p.position, 1.f);
                const float depth = clip.w;  // the eye's distance along its view, for a perspective lens
                const bool point = !b.stretch && depth > 1e-3f && std::abs(clip.x) < clip.w &&
                                   std::abs(clip.y) < clip.w && perUnit * p.size / depth + 1.f <= maxPointSize_;
                if (point) {
                    put(p);
                    ++points;
                } else {
                    quads.push_back(&p);
                }
            }
            for (const ParticleInstance* p : quads) put(*p);
            particleSplit_.push_back(points);
        }
    }
    particleVbo_ = particleRing_.upload(scratch_.data(), scratch_.size() * sizeof(float));
}

void GlBackend::drawView(const CameraView& v, size_t viewIndex) {
    const size_t opaqueFirst = viewFirst_[viewIndex * 3], transparentFirst = viewFirst_[viewIndex * 3 + 1],
                 particleFirst = viewFirst_[viewIndex * 3 + 2];
    glViewport(viewRect_[0], viewRect_[1], viewRect_[2], viewRect_[3]);
    glScissor(viewRect_[0], viewRect_[1], viewRect_[2], viewRect_[3]);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(v.clearColor.x, v.clearColor.y, v.clearColor.z, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++clears_;
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);

    // Each mesh program takes this view's lighting, fog and camera when it is first used in it.
    ++viewSerial_;

    drawBatches(v, v.opaque, false, opaqueFirst);
    if (v.sky.enabled) drawSky(v);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(v, v.transparent, true, transparentFirst);
    drawParticles(v, particleFirst, particleSplitFirst_[viewIndex]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void GlBackend::setViewUniforms(const MeshProgram& p, const CameraView& v) {
    const MeshUniforms& mu = p.u;
    glUseProgram(p.prog);
    const Mat4 vp = v.projection * eyeTurn(v.view);
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, &vp[0][0]);
    setVec3(mu.camPos, Vec3(0.f));
    setVec3(mu.ambient, v.ambient);
    glUniform1f(mu.flash, v.flash);
    glUniform1i(mu.fog, v.fog.enabled);
    setVec3(mu.fogColor, v.fog.color);
    glUniform2f(mu.fogRange, v.fog.start, v.fog.end);
    glUniform1i(mu.tex, 0);
    Vec4 lp[kMaxLights], ld[kMaxLights], lc[kMaxLights];
    const int n = std::min<int>(static_cast<int>(v.lights.size()), kMaxLights);
    for (int i = 0; i < n; ++i) {
        const LightData& l = v.lights[i];
        const float type = l.type == LightType::Directional ? 0.f : l.type == LightType::Point ? 1.f : 2.f;
        lp[i] = Vec4(l.position - v.position, type);
        ld[i] = Vec4(glm::normalize(l.direction), l.cosHalfAngle);
        lc[i] = Vec4(l.color, l.range);
    }
    glUniform1i(mu.sunCount, std::min({v.sunCount, n, kMaxSuns}));
    if (n > 0) {
        glUniform4fv(mu.lightPos, n, &lp[0][0]);
        glUniform4fv(mu.lightDir, n, &ld[0][0]);
        glUniform4fv(mu.lightColor, n, &lc[0][0]);
    }
}

GlBackend::MeshProgram& GlBackend::useMeshProgram(const MeshVariant& variant, const CameraView& v) {
    MeshProgram& p = meshProgs_[variant.index()];
    if (p.viewSet != viewSerial_) {
        setViewUniforms(p, v);  // also puts it in use
        p.viewSet = viewSerial_;
    } else {
        glUseProgram(p.prog);
    }
    return p;
}

void GlBackend::drawBatches(const CameraView& v, const std::vector<MeshBatch>& batches, bool transparent,
                            size_t first) {
    if (batches.empty() || !instanceVbo_) return;
    GLuint current = 0;
    // The frame's instances are all in one buffer; each draw points at its own part.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& b : batches) {
        const MeshBuffers& m = mesh(b.shape, b.segments);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);

        const Material& mat = b.material;
        const bool flat = b.shape == PrimitiveShape::Plane || b.shape == PrimitiveShape::Quad;
        const bool hasTex = !mat.texture.empty();
        MeshVariant variant;
        variant.solid = !transparent;
        variant.vertexLit = vertexLit_;
        variant.lit = mat.lit;
        variant.textured = hasTex;
        variant.twoSided = flat && mat.lit;  // only lighting tells the faces apart
        MeshProgram& prog = meshProgs_[variant.index()];
        if (prog.prog != current || prog.viewSet != viewSerial_) current = useMeshProgram(variant, v).prog;
        const MeshUniforms& mu_ = prog.u;
        // Closed shapes hide their inside; flat ones show both faces. Outward faces wind
        // clockwise on screen (our world is left-handed), the other way when mirrored.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);  // also tells flat shapes which face is lit
        if (flat) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        glUniform4f(mu_.color, mat.color.x, mat.color.y, mat.color.z, mat.color.w);
        setVec3(mu_.emission, mat.emission);
        if (hasTex) {
            glUniform2f(mu_.uvScale, mat.uvScale.x, mat.uvScale.y);
            glBindTexture(GL_TEXTURE_2D, textures_->get(mat.texture));
        }
        // A software driver takes a big batch in parts (see kHandOverCorners); a GPU whole.
        const size_t corners = static_cast<size_t>(std::max<GLsizei>(m.indexCount, 1));
        for (size_t done = 0; done < b.instances.size();) {
            const size_t room = kHandOverCorners > cornersSinceHandOver_ ? kHandOverCorners - cornersSinceHandOver_ : 0;
            const size_t n = software_ ? std::min(std::max<size_t>(1, room / corners), b.instances.size() - done)
                                       : b.instances.size();
            const size_t base = (first + done) * stride;
            for (int c = 0; c < 4; ++c)
                glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + c * 16));
            for (int c = 0; c < 3; ++c)
                glVertexAttribPointer(kNormal0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + 64 + c * 16));
            glVertexAttribPointer(kTexOffset, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 112));
            glVertexAttribPointer(kLamps, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 128));
            if (mu_.lampSlots >= 0) glUniform1i(mu_.lampSlots, lampSlots(b.instances, done, n));
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(n));
            if (viewCounts_) viewCounts_->indices += static_cast<long long>(m.indexCount) * static_cast<long long>(n);
            done += n;
            // While this thread goes on with the rest of the frame, the workers fill what is done.
            cornersSinceHandOver_ += corners * n;
            if (software_ && cornersSinceHandOver_ + corners > kHandOverCorners) {  // no room for another
                glFlush();
                ++handOvers_;
                cornersSinceHandOver_ = 0;
            }
        }
        ++drawCalls_;
        first += b.instances.size();
    }
    glBindVertexArray(0);
}

void GlBackend::drawSky(const CameraView& v) {
    glUseProgram(skyProg_);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);  // it sits on the far plane behind everything drawn so far
    const Mat4 inv = glm::inverse(v.projection * eyeTurn(v.view));
    glUniformMatrix4fv(su_.invViewProj, 1, GL_FALSE, &inv[0][0]);
    setVec3(su_.camPos, Vec3(0.f));
    setVec3(su_.top, v.sky.top);
    setVec3(su_.horizon, v.sky.horizon);
    setVec3(su_.bottom, v.sky.bottom);
    setVec3(su_.sunColor, v.sky.sunColor);
    setVec3(su_.sunDir, glm::normalize(v.sky.sunDirection));
    glUniform1f(su_.sunCos, std::cos(glm::radians(std::max(v.sky.sunSize, 0.05f) * 0.5f)));
    glUniform1i(su_.hasSun, v.sky.hasSun);
    glUniform1i(su_.fog, v.fog.enabled);
    setVec3(su_.fogColor, v.fog.color);
    glUniform1f(su_.flash, v.flash);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlBackend::drawParticles(const CameraView& v, size_t first, size_t split) {
    if (v.particles.empty() || !particleVbo_) return;
    glDisable(GL_CULL_FACE);
    setProgramPointSize(true);
    for (auto [prog, u] : {std::pair{particleProg_, &pu_}, std::pair{particlePointProg_, &ppu_}}) {
        glUseProgram(prog);
        const Mat4 turn = eyeTurn(v.view);
        glUniformMatrix4fv(u->view, 1, GL_FALSE, &turn[0][0]);
        glUniformMatrix4fv(u->proj, 1, GL_FALSE, &v.projection[0][0]);
        glUniform1i(u->tex, 0);
        glUniform1i(u->fog, v.fog.enabled);
        setVec3(u->fogColor, v.fog.color);
        glUniform2f(u->fogRange, v.fog.start, v.fog.end);
        glUniform4f(u->viewport, static_cast<float>(viewRect_[0]), static_cast<float>(viewRect_[1]),
                    static_cast<float>(viewRect_[2]), static_cast<float>(viewRect_[3]));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = kParticleFloats * sizeof(float);
    auto pointAt = [stride](size_t at) {
        const size_t base = at * stride;
        for (GLuint a : {kCentreSize, kColor, kVelocity})
            glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + (a - 1) * 16));
    };
    for (const ParticleBatch& b : v.particles) {
        const size_t points = split < particleSplit_.size() ? particleSplit_[split] : 0;
        ++split;
        const size_t quads = b.particles.size() - points;
        const bool hasTex = !b.texture.empty();
        glBindTexture(GL_TEXTURE_2D, hasTex ? textures_->get(b.texture) : textures_->white());
        if (points > 0) {
            glUseProgram(particlePointProg_);
            glUniform1i(ppu_.hasTex, hasTex);
            glBindVertexArray(particlePointVao_);
            pointAt(first);
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points));
        }
        if (quads > 0) {
            glUseProgram(particleProg_);
            glUniform1i(pu_.stretch, b.stretch);
            glUniform1f(pu_.stretchFactor, b.stretchFactor);
            glUniform1i(pu_.hasTex, hasTex);
            glBindVertexArray(particleVao_);
            pointAt(first + points);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(quads));
        }
        first += b.particles.size();
        ++drawCalls_;  // one system, one draw of the plan, though its near sprites may take a second call
    }
    glBindVertexArray(0);
    setProgramPointSize(false);
}

void GlBackend::submitUi(std::vector<float>& verts, std::vector<UiDraw>& draws) {
    if (verts.empty() || draws.empty()) {
        verts.clear();
        draws.clear();
        return;
    }
    uiRing_.upload(verts.data(), verts.size() * sizeof(float));
    const GLsizei us = kUiFloats * sizeof(float);
    glVertexAttribPointer(kUiPos, 2, GL_FLOAT, GL_FALSE, us, nullptr);
    glVertexAttribPointer(kUiUv, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(8));
    glVertexAttribPointer(kUiColor, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(16));
    for (const UiDraw& d : draws) {
        glUniform1i(uu_.text, d.text);
        glBindTexture(GL_TEXTURE_2D, d.tex);
        // Images clamp at their edges; the glyph atlas has its own filtering and no mip levels.
        glBindSampler(0, d.text ? 0 : uiSampler_);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        ++drawCalls_;
    }
    verts.clear();
    draws.clear();
}

void GlBackend::drawUi(const RenderFrame& f) {
    if (!f.ui || f.uiBatches.empty()) return;
    glViewport(0, 0, width(), height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProg_);
    glUniform2f(uu_.screen, static_cast<float>(width()), static_cast<float>(height()));
    glUniform1i(uu_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);

    // The whole UI goes up in one upload and is drawn batch by batch from it.
    std::vector<float> verts;
    std::vector<UiDraw> draws;
    size_t batchStart = 0;  // first vertex of the batch being filled
    auto endBatch = [&](GLuint tex, bool text) {
        const size_t n = verts.size() / kUiFloats;
        if (n > batchStart) draws.push_back({tex, text, batchStart, n - batchStart});
        batchStart = n;
    };
    std::vector<GlyphQuad> glyphs;
    // One corner of a quad, rotated about the command's centre.
    auto corner = [&verts](Vec2 p, Vec2 uv, const Vec4& c, Vec2 centre, float cs, float sn) {
        const Vec2 d = p - centre;
        const Vec2 r(centre.x + d.x * cs - d.y * sn, centre.y + d.x * sn + d.y * cs);
        const float v[kUiFloats] = {r.x, r.y, uv.x, uv.y, c.x, c.y, c.z, c.w};
        verts.insert(verts.end(), v, v + kUiFloats);
    };
    auto quad = [&](Vec2 mn, Vec2 mx, Vec2 uv0, Vec2 uv1, const Vec4& c, Vec2 centre, float cs, float sn) {
        corner({mn.x, mn.y}, {uv0.x, uv0.y}, c, centre, cs, sn);
        corner({mx.x, mn.y}, {uv1.x, uv0.y}, c, centre, cs, sn);
        corner({mx.x, mx.y}, {uv1.x, uv1.y}, c, centre, cs, sn);
        corner({mn.x, mn.y}, {uv0.x, uv0.y}, c, centre, cs, sn);
        corner({mx.x, mx.y}, {uv1.x, uv1.y}, c, centre, cs, sn);
        corner({mn.x, mx.y}, {uv0.x, uv1.y}, c, centre, cs, sn);
    };

    for (const UiBatch& b : f.uiBatches) {
        const GLuint tex = b.text ? (text_->ok() ? text_->texture() : 0)
                                  : (b.image ? textures_->get(b.image) : textures_->get(b.texture));
        if (b.text && !tex) continue;
        for (size_t i = b.first; i < b.end; ++i) {
            const UiDrawCmd& c = f.ui->cmds[i];
            const float rad = glm::radians(c.rotationDeg);
            const float cs = std::cos(rad), sn = std::sin(rad);
            if (!b.text) {
                if (c.kind != UiDrawCmd::Kind::Quad) continue;
                const Vec2 h = c.size * 0.5f;
                quad(c.center - h, c.center + h, {c.uvRect.x, c.uvRect.y}, {c.uvRect.z, c.uvRect.w}, c.color, c.center,
                     cs, sn);
                continue;
            }
            if (c.kind != UiDrawCmd::Kind::Text || c.text.empty()) continue;
            glyphs.clear();
            if (!text_->layout(c.text, c.fontPx, c.bold, c.center, c.size, c.alignH, glyphs)) {
                // The atlas is full: draw what uses it now, start it over, lay the run out again.
                endBatch(tex, true);
                submitUi(verts, draws);
                batchStart = 0;
                text_->restart();
                glyphs.clear();
                if (!text_->layout(c.text, c.fontPx, c.bold, c.center, c.size, c.alignH, glyphs))
                    log::warn("text '{}' at {} px does not fit the glyph atlas", c.text, c.fontPx);
            }
            for (const GlyphQuad& g : glyphs) quad(g.min, g.max, g.uvMin, g.uvMax, c.color, c.center, cs, sn);
        }
        endBatch(tex, b.text);
    }
    submitUi(verts, draws);
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

bool GlBackend::writeScreenshot(const std::string& path) { return captureScreenshot(path)(); }

std::function<bool()> GlBackend::captureScreenshot(const std::string& path) {
    window_->makeCurrent();
    const int w = width(), h = height();
    auto px = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(doubleBuffered_ ? GL_BACK : GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px->data());
    // The rest touches no GL state: flipping, encoding and writing may run on any thread.
    return [px, path, w, h] {
        // GL reads bottom row first; images store the top row first.
        const size_t row = static_cast<size_t>(w) * 4;
        std::vector<unsigned char> flipped(px->size());
        for (int y = 0; y < h; ++y)
            std::memcpy(&flipped[row * static_cast<size_t>(h - 1 - y)], &(*px)[row * static_cast<size_t>(y)], row);
        for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the window has no see-through parts
        std::string error;
        if (!writePngFile(path, w, h, 4, flipped.data(), static_cast<int>(row), error)) {
            log::error("screenshot: cannot write '{}': {}", path, error);
            return false;
        }
        return true;
    };
}

void GlBackend::present() {
    window_->swap();
    // The page's frames are paced by the browser, and a page may not wait for its GPU.
    if constexpr (kGlEs) return;
    // At most one frame queued behind the one being drawn. Unbounded, a software driver (and
    // the offscreen window, whose swap waits for nothing) lets several frames pile up and then
    // drains them in one go: frames of 5 ms and of 180 ms in turn where each really costs 40.
    // Waiting for the frame before this one keeps the game's work of the next frame running
    // beside the drawing of this one.
    if (lastFrame_) {
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(lastFrame_);
    }
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    for (PendingCounts& p : pendingCounts_) p.submitted = true;
}

void GlBackend::finish() {
    glFinish();
    for (PendingCounts& p : pendingCounts_) p.submitted = true;
}

void GlBackend::checkErrors(const char* where) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return;
    if (!reportedGlError_) log::error("GL error 0x{:x} during the {}", static_cast<unsigned>(e), where);
    reportedGlError_ = true;
    while (glGetError() != GL_NO_ERROR) {}
}

}  // namespace dravio
