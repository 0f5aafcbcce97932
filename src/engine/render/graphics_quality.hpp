#pragma once
// The graphics quality level, one for the whole program (the launch scene sets the lowest).
//   0 "low"   light and fog worked out per shape corner, plain texture filtering: what a
//             software renderer or a small machine can hold at full frame rate
//   1 "high"  light and fog per pixel, anisotropic filtering on a GPU
// On the high level the 3D picture's edges are smoothed (a light edge blend on a software
// rasteriser, multisampling on a GPU); the UI stays sharp on both.
// The render scale draws the 3D views at that fraction of the window's size (1: the window's
// own), stretched up onto the window; the UI is drawn at the window's size whatever it is.
// Scripts reach them as GraphicsQuality.level, GraphicsQuality.renderScale and
// GraphicsQuality.antiAliasing (false: no smoothing on the high level either).
#include <optional>
#include <string_view>

namespace dravio {

class GraphicsQuality {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 1;

    static int level();
    // Clamped into kLowest..kHighest; takes effect from the next frame drawn.
    static void setLevel(int level);

    static constexpr float kMinRenderScale = 0.25f;
    static constexpr float kMaxRenderScale = 2.f;
    static float renderScale();
    // Clamped into kMinRenderScale..kMaxRenderScale; anything that is not a number is refused
    // (logged) and the scale stays as it was. Takes effect from the next frame drawn.
    static void setRenderScale(float scale);

    // Whether the high level smooths the 3D picture's edges (true unless turned off).
    static bool antiAliasing();
    static void setAntiAliasing(bool on);
    // "low", "high".
    static const char* name(int level);
    // The level of a name or a number ("low", "1"); nothing for anything else.
    static std::optional<int> parse(std::string_view text);
};

}  // namespace dravio
