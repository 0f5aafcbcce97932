#include "engine/backends/gl/gl_post_process.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backends/gl/gl_shaders.hpp"
#include "engine/core/log.hpp"
#include "engine/render/graphics_quality.hpp"

namespace dravio::gl {

namespace {

// One triangle over the whole window; the picture's coordinates run 0..1 across it.
const char* const kFullScreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The stretching is done by the texture's own linear filter, so one lookup per pixel is enough.
// Alpha is written as 1 whatever the views left there, which keeps the window's picture opaque.
const char* const kCopyFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

// Edge smoothing in one pass. The pixel and four filtered taps half a pixel off on the
// diagonals (each the mean of a 2x2 block) tell the local contrast and which way an edge runs;
// where the contrast is low the pixel is kept as it is, which is most of the picture. On an
// edge, two or four filtered taps along the edge blend the stair steps; the wider blend is taken
// only while its brightness stays within what the neighbourhood holds, so thin lines and text do
// not wash out. Brightness is worked out from the colour (the views leave no spare channel for
// it). Nine taps at most: five for most pixels. Reading the diagonals unfiltered, a whole pixel
// off, is cheaper on a software rasteriser but misjudges thin strokes: the dials' small numbers
// came out garbled.
const char* const kFxaaFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one pixel of the picture in texture coordinates
out vec4 fragColor;
const float kEdgeMin = 1.0 / 24.0;   // darker contrasts than this are left alone
const float kEdgeShare = 1.0 / 8.0;  // and so are contrasts below this share of the brightest tap
const float kReduceMin = 1.0 / 128.0;
const float kReduceShare = 1.0 / 8.0;
const float kSpanMax = 8.0;          // pixels the blend may reach along an edge
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    float lNW = luma(texture(uScene, vUv + vec2(-0.5, 0.5) * uTexel).rgb);
    float lNE = luma(texture(uScene, vUv + vec2(0.5, 0.5) * uTexel).rgb);
    float lSW = luma(texture(uScene, vUv + vec2(-0.5, -0.5) * uTexel).rgb);
    float lSE = luma(texture(uScene, vUv + vec2(0.5, -0.5) * uTexel).rgb);
    float lM = luma(m);
    float lo = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float hi = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (hi - lo < max(kEdgeMin, hi * kEdgeShare)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    // Across the brightness gradient: the way the edge runs.
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * kReduceShare, kReduceMin);
    float toUnit = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * toUnit, vec2(-kSpanMax), vec2(kSpanMax)) * uTexel;
    vec3 narrow = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                         texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 wide = narrow * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb +
                                       texture(uScene, vUv + dir * 0.5).rgb);
    float lWide = luma(wide);
    fragColor = vec4((lWide < lo || lWide > hi) ? narrow : wide, 1.0);
}
)";

// The lighter smoothing for a software rasteriser, where FXAA's nine filtered taps cost about
// 18 ms of one thread at 1280x720 and this pass 1 to 3 ms above a plain copy: the pixel and its
// four neighbours, read unfiltered. Where the contrast among them is low the pixel is kept.
// On an edge, the pixel is blended towards the neighbour across the edge (on the steeper side of
// the stronger of the two gradients), by as much as it stands out of its neighbours' mean: the
// corners of a staircase move most, a straight edge and the inside of a thin stroke hardly.
// Long shallow edges keep more of their steps than under FXAA, which searches along them; the
// dials' small numbers stay as sharp as they are drawn.
const char* const kEdgeBlendFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
const float kEdgeMin = 1.0 / 24.0;   // darker contrasts than this are left alone
const float kEdgeShare = 1.0 / 8.0;  // and so are contrasts below this share of the brightest
const float kMaxBlend = 0.5;         // at most half of the neighbour
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 size = textureSize(uScene, 0);
    ivec2 p = min(ivec2(vUv * vec2(size)), size - 1);
    ivec2 last = size - 1;
    vec3 m = texelFetch(uScene, p, 0).rgb;
    vec3 n = texelFetch(uScene, ivec2(p.x, min(p.y + 1, last.y)), 0).rgb;
    vec3 s = texelFetch(uScene, ivec2(p.x, max(p.y - 1, 0)), 0).rgb;
    vec3 e = texelFetch(uScene, ivec2(min(p.x + 1, last.x), p.y), 0).rgb;
    vec3 w = texelFetch(uScene, ivec2(max(p.x - 1, 0), p.y), 0).rgb;
    float lM = luma(m), lN = luma(n), lS = luma(s), lE = luma(e), lW = luma(w);
    float lo = min(lM, min(min(lN, lS), min(lE, lW)));
    float hi = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = hi - lo;
    // A software rasteriser runs both sides of a branch: the test only weighs the blend.
    float edge = step(max(kEdgeMin, hi * kEdgeShare), range);
    float standsOut = clamp(abs((lN + lS + lE + lW) * 0.25 - lM) / max(range, 1e-4), 0.0, 1.0);
    standsOut = standsOut * standsOut * (3.0 - 2.0 * standsOut);
    float amount = standsOut * standsOut * kMaxBlend * edge;
    bool across = abs(lN + lS - 2.0 * lM) >= abs(lE + lW - 2.0 * lM);  // a horizontal edge: blend up or down
    vec3 a = across ? n : e, b = across ? s : w;
    float la = across ? lN : lE, lb = across ? lS : lW;
    vec3 other = abs(la - lM) >= abs(lb - lM) ? a : b;
    fragColor = vec4(mix(m, other, amount), 1.0);
}
)";

}  // namespace

const char* finalPassName(FinalPass p) {
    switch (p) {
        case FinalPass::Direct: return "direct";
        case FinalPass::Copy: return "copy";
        case FinalPass::Fxaa: return "fxaa";
        case FinalPass::EdgeBlend: return "edge blend";
        case FinalPass::Multisample: return "multisample";
    }
    return "?";
}

float saneRenderScale(float scale) {
    if (!std::isfinite(scale)) return 1.f;
    return std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

FinalPass chooseFinalPass(int quality, float renderScale, AntiAliasing aa, bool softwareDriver, int samples) {
    if (quality > GraphicsQuality::kLowest && aa != AntiAliasing::Off) {
        // A software rasteriser pays for every sample on the CPU; one full-screen pass costs far
        // less, the edge blend least. It reads the picture pixel for pixel: a scaled one,
        // stretched on the way, is smoothed by FXAA.
        if (aa == AntiAliasing::Multisample || (aa == AntiAliasing::ByDriver && !softwareDriver && samples > 0))
            return FinalPass::Multisample;
        const bool scaled = std::abs(saneRenderScale(renderScale) - 1.f) > 1e-3f;
        if (!scaled && (aa == AntiAliasing::EdgeBlend || (aa == AntiAliasing::ByDriver && softwareDriver)))
            return FinalPass::EdgeBlend;
        return FinalPass::Fxaa;
    }
    const bool scaled = std::abs(saneRenderScale(renderScale) - 1.f) > 1e-3f;
    return scaled ? FinalPass::Copy : FinalPass::Direct;
}

// Each side is rounded by itself, halves away from zero: 1281 x 721 at 0.5 becomes 641 x 361. A
// window side of 0 counts as 1 pixel.
PictureSize scenePictureSize(PictureSize window, float scale, int maxSide) {
    const float s = saneRenderScale(scale);
    // std::clamp needs its lower bound no greater than its upper one, so a limit of 0 or less is
    // raised to 1.
    const int limit = std::max(maxSide, 1);
    auto side = [&](int n) { return std::clamp(static_cast<int>(std::lround(std::max(n, 1) * s)), 1, limit); };
    return {side(window.w), side(window.h)};
}

std::array<int, 4> sceneViewport(const int viewport[4], PictureSize window, PictureSize scene) {
    if (scene == window || window.w <= 0 || window.h <= 0) return {viewport[0], viewport[1], viewport[2], viewport[3]};
    const double sx = static_cast<double>(scene.w) / window.w, sy = static_cast<double>(scene.h) / window.h;
    auto at = [](int v, double s) { return static_cast<int>(std::lround(v * s)); };
    const int x0 = at(viewport[0], sx), y0 = at(viewport[1], sy);
    const int x1 = at(viewport[0] + viewport[2], sx), y1 = at(viewport[1] + viewport[3], sy);
    // A view a few pixels across keeps at least one pixel rather than vanishing.
    const int w = viewport[2] > 0 ? std::max(x1 - x0, 1) : 0;
    const int h = viewport[3] > 0 ? std::max(y1 - y0, 1) : 0;
    return {x0, y0, w, h};
}

PostProcess::~PostProcess() {
    release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    for (GLuint p : {copyProg_, fxaaProg_, edgeProg_})
        if (p) glDeleteProgram(p);
}

bool PostProcess::init(std::string& error) {
    copyProg_ = buildProgram(kFullScreenVs, kCopyFs, "picture copy", error);
    if (!copyProg_) return false;
    fxaaProg_ = buildProgram(kFullScreenVs, kFxaaFs, "edge smoothing", error);
    if (!fxaaProg_) return false;
    edgeProg_ = buildProgram(kFullScreenVs, kEdgeBlendFs, "edge blend", error);
    if (!edgeProg_) return false;
    for (GLuint p : {copyProg_, fxaaProg_, edgeProg_}) {
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uScene"), 0);
    }
    glUseProgram(0);
    fxaaTexel_ = glGetUniformLocation(fxaaProg_, "uTexel");
    glGenVertexArrays(1, &vao_);  // the full-screen triangle needs no vertex data, but a core context wants a VAO
    return true;
}

// GL ignores the name 0 in these deletes, so a half-made or empty set can be released too. The
// names must be zeroed afterwards: begin() tests them, and a second release would otherwise delete
// names GL may have handed out again.
void PostProcess::release() {
    GLuint fbos[] = {fbo_, msFbo_};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &tex_);
    GLuint rbs[] = {depth_, msColor_, msDepth_};
    glDeleteRenderbuffers(3, rbs);
    fbo_ = tex_ = depth_ = msFbo_ = msColor_ = msDepth_ = 0;
}

bool PostProcess::makeTargets(FinalPass pass, PictureSize size, int samples) {
    release();
    const bool ms = pass == FinalPass::Multisample;
    auto complete = [&](const char* what) {
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) return true;
        log::error("the {} picture ({} x {}{}) cannot be drawn into on this driver (status 0x{:x})", what, size.w,
                   size.h, ms ? ", " + std::to_string(samples) + " samples" : std::string(), status);
        return false;
    };
    // The picture the passes read: needed for every pass but a multisampled one resolved
    // straight onto a window of its own size. (Not in ES, which resolves only into a picture of
    // the same format, and a page's canvas has none of its own: there it goes through this one.)
    if (!ms || kGlEs || !(size == window_)) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.w, size.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear: a scaled picture is stretched smoothly, and FXAA's half-pixel taps average 2x2.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
        if (!ms) {  // the views draw into this one
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.w, size.h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
        if (!complete("offscreen")) return false;
    }
    if (ms) {
        glGenFramebuffers(1, &msFbo_);
        glGenRenderbuffers(1, &msColor_);
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.w, size.h);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.w, size.h);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (!complete("multisampled")) return false;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// pass_ first holds the pass asked for and is overwritten below with the one really used, which is
// what finish() and pass() go by.
GLuint PostProcess::begin(FinalPass pass, PictureSize window, float renderScale, int samples) {
    window_ = window;
    pass_ = pass;
    if (pass == FinalPass::Direct) {
        // Drawn straight: the window's own buffers, and no memory kept for a picture not drawn.
        if (fbo_ || msFbo_) release();
        // Recording Direct makes a later offscreen frame differ from madeFor_, so its targets are
        // built anew, and a pass refused earlier gets another try.
        madeFor_ = FinalPass::Direct;
        refused_ = false;
        scene_ = window;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    // The colour may be a texture and the depth is a renderbuffer, so the smaller of the two
    // limits applies to both.
    GLint maxTex = 0, maxRb = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
    const PictureSize size = scenePictureSize(window, renderScale, std::min(maxTex, maxRb));
    if (pass == FinalPass::Multisample) {
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A request for 1 becomes 2, and 16 on a driver that allows 8 becomes 8. If the driver's
        // limit is below 2, the result is too, and the test further down turns multisampling away.
        samples = std::min(std::max(samples, 2), static_cast<int>(maxSamples));
    } else {
        // Fixed at 0 so that a different sample request does not rebuild targets that have no
        // samples.
        samples = 0;
    }
    // The new values are stored before the attempt, so a failure is remembered as well and is not
    // repeated and logged in every frame.
    if (madeFor_ != pass || !(madeSize_ == size) || madeSamples_ != samples) {
        madeFor_ = pass;
        madeSize_ = size;
        madeSamples_ = samples;
        refused_ = false;
        bool ok = pass != FinalPass::Multisample || samples >= 2;
        if (!ok) log::error("this driver offers no multisampled pictures; edges are smoothed by FXAA instead");
        ok = ok && makeTargets(pass, size, samples);
        // madeFor_ keeps saying Multisample while fallback_ says Fxaa: the next frame asking for
        // the same thing finds its targets ready. The second makeTargets() call first releases
        // whatever the failed one left.
        if (!ok && pass == FinalPass::Multisample) {
            fallback_ = FinalPass::Fxaa;
            ok = makeTargets(FinalPass::Fxaa, size, 0);
        } else {
            fallback_ = pass;
        }
        if (!ok) {
            release();
            refused_ = true;
            log::error("the 3D views draw straight into the window, without {}", finalPassName(pass));
        }
    }
    if (refused_) {
        pass_ = FinalPass::Direct;
        scene_ = window;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    // Must be set before sceneFramebuffer() is called, since that picks the framebuffer by pass_.
    pass_ = fallback_;
    scene_ = size;
    const GLuint fbo = sceneFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return fbo;
}

// Sets the state it depends on itself, because the views may leave scissor, depth test, blending
// or culling on, and does not restore it; later drawing has to set its own.
void PostProcess::drawFullScreen(GLuint prog, GLint texelLoc) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_.w, window_.h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(prog);
    // One pixel of the offscreen picture, not of the window: a 960 pixel wide picture gives 1/960
    // whatever the window's width. The copy program has no such uniform and passes -1.
    if (texelLoc >= 0) glUniform2f(texelLoc, 1.f / static_cast<float>(scene_.w), 1.f / static_cast<float>(scene_.h));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    // A sampler object left on unit 0 would override the linear filter and edge clamping set on
    // tex_.
    glBindSampler(0, 0);
    glBindVertexArray(vao_);
    // The corners come from gl_VertexID alone: (-1,-1), (3,-1) and (-1,3) in clip space, which
    // covers the window without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void PostProcess::finish() {
    switch (pass_) {
        case FinalPass::Direct:
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, window_.w, window_.h);
            return;
        case FinalPass::Copy: drawFullScreen(copyProg_, -1); return;
        case FinalPass::Fxaa: drawFullScreen(fxaaProg_, fxaaTexel_); return;
        case FinalPass::EdgeBlend: drawFullScreen(edgeProg_, -1); return;
        case FinalPass::Multisample: {
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
            const bool sameSize = !kGlEs && scene_ == window_;
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sameSize ? 0 : fbo_);
            glBlitFramebuffer(0, 0, scene_.w, scene_.h, 0, 0, scene_.w, scene_.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (sameSize) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, window_.w, window_.h);
            } else {
                drawFullScreen(copyProg_, -1);
            }
            return;
        }
    }
}

}  // namespace dravio::gl
