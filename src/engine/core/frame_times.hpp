#pragma once
// FrameTimes — the wall time of every frame of a run, as the player feels it: the mean, the
// worst frame and where it fell, the frames over a bound (100 ms is a stall anyone notices),
// and a picture of the whole run. The windowed soak runs (`dravio --frame-times FILE`) and the
// frame-time benchmarks keep their figures in one.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace dravio {

class FrameTimes {
public:
    static constexpr double kStallMs = 100.0;         // a frame this long is a stall
    static constexpr double kTargetMs = 1000.0 / 60;  // the frame the game aims for

    // One frame of `ms` milliseconds; `note` marks it (a scene loaded in it, say) in the table.
    void add(double ms, std::string note = {});

    size_t count() const { return ms_.size(); }
    const std::vector<double>& ms() const { return ms_; }
    double meanMs() const;
    double worstMs() const;
    size_t worstFrame() const;  // index of the worst frame (0 when there is none)
    size_t framesOver(double ms) const;
    // "3600 frames, mean 21.4 ms, worst 124.8 ms (frame 0, loaded lvl_son4), 1 over 100 ms".
    std::string summary() const;

    // A table, one line per frame: "frame,ms,note". False (and a logged error) when the file
    // cannot be written.
    bool writeTable(const std::filesystem::path& file) const;
    // The frames as a 1200x400 picture, one column per slice of the run showing its worst
    // frame, with lines at 16.7 ms (60 fps, green) and 100 ms (red). False (logged) when the
    // file cannot be written or there is nothing to draw.
    bool writeGraph(const std::filesystem::path& file) const;

    static constexpr int kGraphWidth = 1200, kGraphHeight = 400;

private:
    std::vector<double> ms_;
    std::vector<std::pair<size_t, std::string>> notes_;  // frame index, note; in frame order
};

}  // namespace dravio
