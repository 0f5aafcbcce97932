#include "engine/ui/ui_text.hpp"

#include <stb_truetype.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"

namespace dravio::ui_text {

namespace {

// A glyph's width as a share of its height when no font can be read.
constexpr float kFallbackAdvance = 0.55f;

struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

bool loadFont(Font& f, const std::vector<std::filesystem::path>& candidates) {
    for (const auto& p : candidates) {
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!f.data.empty() && stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
            f.ok = true;
            return true;
        }
    }
    return false;
}

const Font& font(bool bold) {
    static std::once_flag once;
    static std::array<Font, 2> fonts;
    std::call_once(once, [] {
        const std::filesystem::path sys = "/usr/share/fonts/truetype/dejavu";
        loadFont(fonts[0], {Assets::file("fonts/DejaVuSans", ".ttf"), sys / "DejaVuSans.ttf"});
        loadFont(fonts[1], {Assets::file("fonts/DejaVuSans-Bold", ".ttf"), sys / "DejaVuSans-Bold.ttf"});
        if (!fonts[0].ok) log::warn("ui: no DejaVu Sans font found; label widths are estimated");
    });
    const Font& f = fonts[bold ? 1 : 0];
    return f.ok ? f : fonts[0];
}

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool fontAvailable() { return font(false).ok; }

float lineWidth(std::string_view utf8, float px, bool bold) {
    const std::u32string cps = decodeUtf8(utf8);
    const Font& f = font(bold);
    if (!f.ok) return static_cast<float>(cps.size()) * px * kFallbackAdvance;
    const float scale = stbtt_ScaleForPixelHeight(&f.info, px);
    float w = 0.f;
    int prev = 0;
    for (char32_t cp : cps) {
        const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(cp));
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
        if (prev) w += scale * stbtt_GetGlyphKernAdvance(&f.info, prev, glyph);
        w += scale * advance;
        prev = glyph;
    }
    return w;
}

float blockWidth(std::string_view utf8, float px, bool bold, int* lines) {
    float widest = 0.f;
    int n = 0;
    size_t start = 0;
    while (true) {
        const size_t nl = utf8.find('\n', start);
        widest = std::max(widest, lineWidth(utf8.substr(start, nl == std::string_view::npos ? nl : nl - start), px, bold));
        ++n;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (lines) *lines = n;
    return widest;
}

}  // namespace dravio::ui_text
