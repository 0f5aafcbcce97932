/*
 * Collects one duration per frame, with optional notes, and turns them into a summary line, a CSV
 * table and a bar picture. Frames are known by their position in ms_, and each note carries that
 * position, which ties the two lists together. The figures are worked out afresh from ms_ at each
 * call, and the reports build on them, so they cover the frames added so far.
 */
#include "engine/core/frame_times.hpp"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "engine/render/png_file.hpp"

namespace dravio {

void FrameTimes::add(double ms, std::string note) {
    // The note must be stored before the push: until then ms_.size() is the index this frame is
    // about to get.
    if (!note.empty()) notes_.emplace_back(ms_.size(), std::move(note));
    ms_.push_back(ms);
}

double FrameTimes::meanMs() const {
    return ms_.empty() ? 0.0 : std::accumulate(ms_.begin(), ms_.end(), 0.0) / static_cast<double>(ms_.size());
}

double FrameTimes::worstMs() const { return ms_.empty() ? 0.0 : ms_[worstFrame()]; }

size_t FrameTimes::worstFrame() const {
    // max_element returns the first of equal maxima, so a tie names the earliest frame.
    return ms_.empty() ? 0 : static_cast<size_t>(std::max_element(ms_.begin(), ms_.end()) - ms_.begin());
}

size_t FrameTimes::framesOver(double ms) const {
    return static_cast<size_t>(std::count_if(ms_.begin(), ms_.end(), [ms](double m) { return m > ms; }));
}

std::string FrameTimes::summary() const {
    if (ms_.empty()) return "no frames";
    const size_t w = worstFrame();
    std::string note;
    // When a frame has several notes the last one wins here, whereas the table lists them all.
    for (const auto& [i, n] : notes_)
        if (i == w) note = ", " + n;
    return fmt::format("{} frames, mean {:.1f} ms, worst {:.1f} ms (frame {}{}), {} over {:.0f} ms", ms_.size(),
                       meanMs(), worstMs(), w, note, framesOver(kStallMs), kStallMs);
}

bool FrameTimes::writeTable(const std::filesystem::path& file) const {
    std::ostringstream out;
    out << "frame,ms,note\n";
    // One cursor walks the notes alongside the frames; this works because add() leaves them in
    // frame order.
    auto note = notes_.begin();
    for (size_t i = 0; i < ms_.size(); ++i) {
        out << i << ',' << fmt::format("{:.3f}", ms_[i]) << ',';
        for (; note != notes_.end() && note->first == i; ++note) out << note->second << ' ';
        out << '\n';
    }
    std::string error;
    if (!writeFileReplacing(file, out.str(), error)) {
        log::error("frame times: cannot write the table '{}': {}", file.string(), error);
        return false;
    }
    return true;
}

bool FrameTimes::writeGraph(const std::filesystem::path& file) const {
    if (ms_.empty()) {
        log::error("frame times: no frames to draw into '{}'", file.string());
        return false;
    }
    constexpr int W = kGraphWidth, H = kGraphHeight;
    std::vector<unsigned char> px(static_cast<size_t>(W) * H * 3, 255);
    // The scale always shows the 100 ms line, with room above the worst frame.
    const double top = std::max(kStallMs * 1.2, worstMs() * 1.05);
    // Row 0 is the top, so larger times give smaller y. With top at 120, 100 ms becomes 399 - 332
    // = row 67.
    auto yOf = [&](double v) { return H - 1 - static_cast<int>(std::clamp(v / top, 0.0, 1.0) * (H - 1)); };
    auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        if (x < 0 || y < 0 || x >= W || y >= H) return;
        unsigned char* p = &px[(static_cast<size_t>(y) * W + x) * 3];
        p[0] = r, p[1] = g, p[2] = b;
    };
    const size_t n = ms_.size();
    for (int x = 0; x < W; ++x) {
        // Fewer frames than columns: each frame gets a band of columns; more: each column its slice.
        const size_t a = n * static_cast<size_t>(x) / W;
        // At least one frame per column. With 3 frames, columns 0 to 399 all show frame 0; with
        // 3600, column 0 covers frames 0 to 2.
        const size_t b = std::max(a + 1, n * static_cast<size_t>(x + 1) / W);
        double worst = 0;
        for (size_t i = a; i < b && i < n; ++i) worst = std::max(worst, ms_[i]);
        const bool stall = worst > kStallMs;
        for (int y = yOf(worst); y < H; ++y) stall ? put(x, y, 220, 120, 30) : put(x, y, 70, 110, 200);
    }
    // Drawn after the bars, which would otherwise paint over the lines.
    for (int x = 0; x < W; ++x) {
        put(x, yOf(kTargetMs), 40, 160, 40);
        put(x, yOf(kStallMs), 200, 30, 30);
        if (x % 8 < 4) put(x, yOf(kStallMs) - 1, 200, 30, 30);
    }
    std::string error;
    if (!writePngFile(file, W, H, 3, px.data(), W * 3, error)) {
        log::error("frame times: cannot write the graph '{}': {}", file.string(), error);
        return false;
    }
    return true;
}

}  // namespace dravio
