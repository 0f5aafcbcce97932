// What the game's frame costs against what the driver must pay for the same picture, all in one
// run, at 1280x720:
//   BM_FrameAgainstFloor/location/quality   the suburb or the desert by day, the autopilot at speed
//       through traffic, at the low or the high level. First the game's frames, drawn and
//       finished one by one (frame_ms, the median), and what they hand the driver as the
//       renderer counts it (RenderStats, the main view and the mirror together): the mesh
//       indices, and where the driver counts them, the pixels written (samples that passed the
//       depth test) and the fragment-shader invocations. Then, in the same window, the probe:
//       the level's kind of mesh program (low: lit at the corners, untextured; high: lit per
//       pixel and textured) drawing a mesh of small triangles and a pile of whole-screen quads,
//       from which it works out the driver's cost per index and per pixel written, and a clear. The floor is
//       clear + indices x perIndex + written x perPixel: what the driver needs at the least for
//       the frame's corners and pixels, each visible pixel shaded once. xFloor is the frame over
//       the floor. Both programs' costs are reported on every case.
// The figures also go, one row per case, to driver_floor.csv in the output folder, with the
// llvmpipe threads the run had ($LP_NUM_THREADS; `make bench` runs these cases once on one
// thread and once on all). Note that llvmpipe counts shader invocations per 4x4 block that
// reaches its fragment code, before the early depth test: `shaded` is covered area in blocks.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_run.hpp"
#include "engine/backends/gl/gl_shaders.hpp"
#include "engine/render/graphics_quality.hpp"
#include "engine/render/render_stats.hpp"

namespace dravio {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;

struct QualityScope {
    int previous = GraphicsQuality::level();
    explicit QualityScope(int level) { GraphicsQuality::setLevel(level); }
    ~QualityScope() { GraphicsQuality::setLevel(previous); }
};

// The driver's prices for one mesh program.
struct DriverCosts {
    double clearSeconds = 0;    // the colour and depth of the whole window cleared
    double perIndex = 0;        // seconds per index handed over (its corner's work and the triangle's set-up)
    double perPixel = 0;        // seconds per pixel written (depth-tested, shaded, stored)
    bool countsPixels = false;  // the driver answered the occlusion queries
};

// Draws with the game's own mesh programs into the current window and times the driver.
class FloorProbe {
public:
    FloorProbe() {
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        // A grid of small cells over a 320x180 pixel patch (two pixels a cell), then a quad over
        // the whole window; positions in clip space, the normal towards the viewer.
        std::vector<float> v;
        std::vector<uint32_t> idx;
        auto corner = [&](float x, float y) {
            v.insert(v.end(), {x, y, 0.5f, 0.f, 0.f, 1.f, (x + 1.f) * 4.f, (y + 1.f) * 4.f});
        };
        const float x0 = -0.25f, y0 = -0.25f, w = 0.5f, h = 0.5f;
        for (int j = 0; j <= kGridRows; ++j)
            for (int i = 0; i <= kGridCols; ++i) corner(x0 + w * i / kGridCols, y0 + h * j / kGridRows);
        for (int j = 0; j < kGridRows; ++j)
            for (int i = 0; i < kGridCols; ++i) {
                const uint32_t a = static_cast<uint32_t>(j * (kGridCols + 1) + i), b = a + 1,
                               c = a + static_cast<uint32_t>(kGridCols + 1), d = c + 1;
                idx.insert(idx.end(), {a, b, d, a, d, c});
            }
        gridIndices_ = static_cast<GLsizei>(idx.size());
        quadFirst_ = idx.size();
        const auto q = static_cast<uint32_t>(v.size() / 8);
        corner(-1.f, -1.f);
        corner(1.f, -1.f);
        corner(1.f, 1.f);
        corner(-1.f, 1.f);
        idx.insert(idx.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
        glGenBuffers(1, &vbo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ebo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(gl::kPos);
        glVertexAttribPointer(gl::kPos, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(gl::kNormal);
        glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(gl::kUv);
        glVertexAttribPointer(gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // One instance standing still: the instance attributes as constants.
        for (GLuint a = gl::kModel0; a <= gl::kLamps; ++a) glDisableVertexAttribArray(a);
        glVertexAttrib4f(gl::kModel0, 1, 0, 0, 0);
        glVertexAttrib4f(gl::kModel0 + 1, 0, 1, 0, 0);
        glVertexAttrib4f(gl::kModel0 + 2, 0, 0, 1, 0);
        glVertexAttrib4f(gl::kModel0 + 3, 0, 0, 0, 1);
        glVertexAttrib4f(gl::kNormal0, 1, 0, 0, 0);
        glVertexAttrib4f(gl::kNormal0 + 1, 0, 1, 0, 0);
        glVertexAttrib4f(gl::kNormal0 + 2, 0, 0, 1, 0);
        glVertexAttrib2f(gl::kTexOffset, 0, 0);
        glVertexAttrib4f(gl::kLamps, -1, -1, -1, -1);
        glBindVertexArray(0);

        // A mipmapped 256x256 texture of the kind the world is painted with.
        std::vector<unsigned char> px(256 * 256 * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
        glGenTextures(1, &tex_);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenQueries(1, &query_);
    }
    ~FloorProbe() {
        glDeleteQueries(1, &query_);
        glDeleteTextures(1, &tex_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
        glDeleteVertexArrays(1, &vao_);
        glUseProgram(0);
    }
    FloorProbe(const FloorProbe&) = delete;
    FloorProbe& operator=(const FloorProbe&) = delete;

    // The costs of a mesh program; false (with `error`) when it does not build.
    bool measure(const gl::MeshVariant& variant, DriverCosts& out, std::string& error) {
        const std::string vs = gl::meshProgramSource(true, variant), fs = gl::meshProgramSource(false, variant);
        const GLuint program = gl::buildProgram(vs.c_str(), fs.c_str(), "floor probe", error);
        if (!program) return false;
        setUp(program);
        // The clear alone, then the clear with the grid (many corners, few pixels) and with the
        // quads (few corners, many pixels): two equations in the two prices.
        out.clearSeconds = timed([] {});
        long long gridPixels = 0, quadPixels = 0;
        const double grid = timed([&] { draw(gridIndices_, 0, kGridDraws); }, &gridPixels) - out.clearSeconds;
        const double quads = timed([&] { draw(6, quadFirst_, kQuadDraws); }, &quadPixels) - out.clearSeconds;
        out.countsPixels = gridPixels > 0 && quadPixels > 0;
        if (!out.countsPixels) {  // the pixels as they must be: the patch and the window, each draw
            gridPixels = static_cast<long long>(kWidth / 4) * (kHeight / 4) * kGridDraws;
            quadPixels = static_cast<long long>(kWidth) * kHeight * kQuadDraws;
        }
        const double gi = static_cast<double>(gridIndices_) * kGridDraws, qi = 6.0 * kQuadDraws;
        const double gp = static_cast<double>(gridPixels), qp = static_cast<double>(quadPixels);
        // grid = gi a + gp b, quads = qi a + qp b
        const double det = gi * qp - qi * gp;
        out.perIndex = det != 0 ? std::max(0.0, (grid * qp - quads * gp) / det) : 0;
        out.perPixel = det != 0 ? std::max(0.0, (gi * quads - qi * grid) / det) : 0;
        glUseProgram(0);
        glDeleteProgram(program);
        return true;
    }

private:
    static constexpr int kGridCols = 160, kGridRows = 90;  // two pixels a cell over 320x180
    static constexpr int kGridDraws = 4, kQuadDraws = 8;
    static constexpr int kRepeats = 15;

    void setUp(GLuint program) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);  // every layer passes, as a picture drawn front to back once would
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(program);
        auto loc = [&](const char* n) { return glGetUniformLocation(program, n); };
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(loc("uViewProj"), 1, GL_FALSE, identity);
        glUniform2f(loc("uUvScale"), 1.f, 1.f);
        glUniform4f(loc("uColor"), 0.8f, 0.7f, 0.6f, 1.f);
        glUniform3f(loc("uEmission"), 0.f, 0.f, 0.f);
        glUniform3f(loc("uCamPos"), 0.f, 0.f, -2.f);
        glUniform3f(loc("uAmbient"), 0.3f, 0.3f, 0.35f);
        glUniform1f(loc("uFlash"), 0.f);
        // A day's lights: one sun, no lamps; the fog on.
        glUniform1i(loc("uSunCount"), 1);
        glUniform1i(loc("uLampSlots"), 0);
        const float pos[4] = {0.3f, 0.8f, 0.5f, 0.f}, dir[4] = {-0.3f, -0.8f, -0.5f, 0.f},
                    col[4] = {1.f, 0.95f, 0.9f, 0.f};
        glUniform4fv(loc("uLightPos"), 1, pos);
        glUniform4fv(loc("uLightDir"), 1, dir);
        glUniform4fv(loc("uLightColor"), 1, col);
        glUniform1i(loc("uFog"), 1);
        glUniform3f(loc("uFogColor"), 0.7f, 0.75f, 0.8f);
        glUniform2f(loc("uFogRange"), 1.f, 10.f);
        glUniform1i(loc("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex_);
        glBindVertexArray(vao_);
    }
    void draw(GLsizei count, size_t first, int times) {
        for (int i = 0; i < times; ++i)
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)));
    }
    // Median seconds of a cleared window with `draws` in it, finished; `pixels` gets the
    // samples that passed (0 where the driver does not say).
    template <class Draws>
    double timed(Draws draws, long long* pixels = nullptr) {
        std::vector<double> t;
        for (int r = 0; r < kRepeats; ++r) {
            glFinish();
            const auto t0 = Clock::now();
            glClearColor(0.5f, 0.6f, 0.7f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (pixels && r == 0) glBeginQuery(GL_SAMPLES_PASSED, query_);
            draws();
            if (pixels && r == 0) glEndQuery(GL_SAMPLES_PASSED);
            glFinish();
            t.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            if (pixels && r == 0) {
                GLuint64 n = 0;
                glGetQueryObjectui64v(query_, GL_QUERY_RESULT, &n);
                *pixels = static_cast<long long>(n);
            }
        }
        return median(t);
    }

    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, tex_ = 0, query_ = 0;
    GLsizei gridIndices_ = 0;
    size_t quadFirst_ = 0;
};

// The plain program of the low level and the textured per-pixel one of the high level.
gl::MeshVariant lowProgram() { return gl::MeshVariant{true, true, true, false, false}; }
gl::MeshVariant highProgram() { return gl::MeshVariant{true, false, true, true, false}; }

std::string llvmpipeThreads() {
    const char* t = std::getenv("LP_NUM_THREADS");
    return t && *t ? t : "all";
}

void writeRow(const std::string& row) {
    const auto path = benchOutputFolder() / "driver_floor.csv";
    const bool fresh = !std::filesystem::exists(path);
    std::ofstream f(path, std::ios::app);
    if (fresh)
        f << "location,quality,llvmpipe_threads,frame_ms,floor_ms,x_floor,indices,written,shaded,"
             "shadings_per_pixel,clear_ms,low_ns_per_index,low_ns_per_pixel,high_ns_per_index,high_ns_per_pixel\n";
    f << row << "\n";
}

void BM_FrameAgainstFloor(benchmark::State& state) {
    const BenchLook look{state.range(0) == 0 ? Level::SUBURB : Level::DESERT, "day"};
    QualityScope quality(static_cast<int>(state.range(1)));
    BenchRun run;
    if (!run.start(look, 8.0) || !run.draw(hiddenWindow())) {
        state.SkipWithError("no OpenGL 3.3 context or the run scene did not load");
        return;
    }
    if (!run.aloneInTheProcess()) {
        state.SkipWithError("renderers of another world are alive beside the run's");
        return;
    }
    // The frame as the game draws it, the counting off (the queries cost a little).
    RenderStats::setCounting(false);
    std::vector<double> times;
    for (auto _ : state) {
        const double t = run.drawnFrame();
        state.SetIterationTime(t);
        times.push_back(t);
    }
    // What those frames hand the driver, from frames of their own with the counting on; each
    // finished, so that its figures are in.
    RenderStats::setCounting(true);
    std::vector<double> indices, written, shaded;
    for (int i = 0; i < 30; ++i) {
        run.drawnFrame();
        const FrameCounts& c = run.render()->frameCounts();
        indices.push_back(static_cast<double>(c.main.indices + c.mirror.indices));
        if (c.main.written >= 0 && c.mirror.written >= 0)
            written.push_back(static_cast<double>(c.main.written + c.mirror.written));
        if (c.main.shaded >= 0 && c.mirror.shaded >= 0)
            shaded.push_back(static_cast<double>(c.main.shaded + c.mirror.shaded));
    }
    RenderStats::setCounting(false);

    FloorProbe probe;
    DriverCosts low, high;
    std::string error;
    if (!probe.measure(lowProgram(), low, error) || !probe.measure(highProgram(), high, error)) {
        state.SkipWithError(("the probe's program does not build: " + error).c_str());
        return;
    }
    const DriverCosts& mine = GraphicsQuality::level() == 0 ? low : high;
    const double frame = median(times);
    const double nIndices = median(indices);
    // Without the driver's count, every pixel of the window once.
    const double nWritten = written.empty() ? double(kWidth) * kHeight : median(written);
    const double nShaded = shaded.empty() ? -1 : median(shaded);
    const double floor = mine.clearSeconds + nIndices * mine.perIndex + nWritten * mine.perPixel;

    const std::string level = GraphicsQuality::name(GraphicsQuality::level());
    state.SetLabel(lookLabel(look) + ", quality " + level + ", llvmpipe threads " + llvmpipeThreads() +
                   (written.empty() ? ", pixels not counted by the driver" : ""));
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["xFloor"] = floor > 0 ? frame / floor : 0;
    state.counters["indices"] = nIndices;
    state.counters["written"] = nWritten;
    state.counters["shaded"] = nShaded;
    state.counters["shadingsPerPixel"] = nShaded >= 0 && nWritten > 0 ? nShaded / nWritten : -1;
    state.counters["clear_ms"] = mine.clearSeconds * 1e3;
    state.counters["lowIndex_ns"] = low.perIndex * 1e9;
    state.counters["lowPixel_ns"] = low.perPixel * 1e9;
    state.counters["highIndex_ns"] = high.perIndex * 1e9;
    state.counters["highPixel_ns"] = high.perPixel * 1e9;
    char row[512];
    std::snprintf(row, sizeof row, "%s,%s,%s,%.2f,%.2f,%.2f,%.0f,%.0f,%.0f,%.2f,%.3f,%.2f,%.3f,%.2f,%.3f",
                  locationName(look.level), level.c_str(), llvmpipeThreads().c_str(), frame * 1e3, floor * 1e3,
                  floor > 0 ? frame / floor : 0, nIndices, nWritten, nShaded,
                  nShaded >= 0 && nWritten > 0 ? nShaded / nWritten : -1, mine.clearSeconds * 1e3, low.perIndex * 1e9,
                  low.perPixel * 1e9, high.perIndex * 1e9, high.perPixel * 1e9);
    writeRow(row);
}
BENCHMARK(BM_FrameAgainstFloor)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"location", "quality"})
    ->Iterations(30)  // frames; one run of the case, one row
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravio
