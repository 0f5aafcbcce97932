#pragma once
// What the driver did for a drawn frame, per kind of view: the screen's views ("main") and the
// views drawn into pictures for materials (the mirror). The indices and draws are counted on
// every frame; the pixel counts only while counting is on (off by default: the queries cost
// the driver a little and are read a frame or two late), and only where the driver can count
// them (fragment-shader invocations need GL_ARB_pipeline_statistics_query, samples passed an
// occlusion query; neither exists in WebGL). Unknown counts are -1.
//
// Scripts and benchmarks read them as RenderStats.mainShaded, RenderStats.shadingsPerPixel,
// ... and turn the counting on with RenderStats.counting = true.
namespace dravio {

struct ViewCounts {
    long long indices = 0;   // mesh indices handed to the driver (a mesh's indices x its instances)
    int drawCalls = 0;       // mesh, sky and particle draws
    long long shaded = -1;   // fragment-shader invocations
    long long written = -1;  // samples that passed the depth test: pixels written, overdraw included

    void add(const ViewCounts& o);
};

struct FrameCounts {
    long long frame = -1;  // the frame these belong to (RenderSystem::framesRendered when it was drawn)
    ViewCounts main, mirror;
    // Shadings per pixel written, both kinds of view together; -1 when either is unknown.
    double shadingsPerPixel() const;
};

class RenderStats {
public:
    // Whether the renderer asks the driver for the pixel counts (from the next frame drawn).
    static bool counting();
    static void setCounting(bool on);
    // The counts of the latest frame whose figures are complete.
    static const FrameCounts& last();
    static void publish(const FrameCounts& c);
    // Back to nothing counted (counting off, no figures).
    static void reset();
};

}  // namespace dravio
