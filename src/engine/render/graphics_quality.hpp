#pragma once
// The graphics quality level, one for the whole program (the launch scene sets the lowest).
//   0 "low"   light and fog worked out per shape corner, plain texture filtering: what a
//             software renderer or a small machine can hold at full frame rate
//   1 "high"  light and fog per pixel, anisotropic filtering on a GPU
// Scripts reach it as GraphicsQuality.level.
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
    // "low", "high".
    static const char* name(int level);
    // The level of a name or a number ("low", "1"); nothing for anything else.
    static std::optional<int> parse(std::string_view text);
};

}  // namespace dravio
