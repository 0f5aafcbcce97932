#include "engine/backends/gl/gl_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.hpp"

namespace dravio::gl {

namespace {

std::string findFont(const char* file) {
    std::vector<std::filesystem::path> dirs;
    if (const char* env = std::getenv("DRAVIO_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    dirs.emplace_back("/usr/share/fonts/TTF");
    std::error_code ec;
    for (const auto& d : dirs)
        if (std::filesystem::is_regular_file(d / file, ec)) return (d / file).string();
    return {};
}

// Next code point of a UTF-8 run; malformed bytes read as U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

TextAtlas::TextAtlas() {
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            log::error("text: SDL_ttf cannot start: {}", TTF_GetError());
            return;
        }
        ttfStarted_ = true;
    }
    regular_ = findFont("DejaVuSans.ttf");
    boldFile_ = findFont("DejaVuSans-Bold.ttf");
    if (regular_.empty()) {
        log::error("text: DejaVuSans.ttf not found (install fonts-dejavu-core or set DRAVIO_FONT_DIR); no text is drawn");
        return;
    }
    if (boldFile_.empty()) boldFile_ = regular_;
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextAtlas::~TextAtlas() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (tex_) glDeleteTextures(1, &tex_);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextAtlas::font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? boldFile_.c_str() : regular_.c_str(), px);
    if (!f) log::error("text: cannot open {} at {} px: {}", bold ? boldFile_ : regular_, px, TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

void TextAtlas::restart() {
    glyphs_.clear();
    penX_ = penY_ = 1;
    shelfH_ = 0;
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

const TextAtlas::Glyph* TextAtlas::glyph(TTF_Font* f, int px, bool bold, uint32_t cp) {
    const auto key = std::make_tuple(px, bold, cp);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (!TTF_GlyphIsProvided32(f, cp)) cp = TTF_GlyphIsProvided32(f, 0xFFFD) ? 0xFFFD : '?';
    TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv);
    g.advance = adv;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (s) {
        // Crop to the inked pixels; the surface's top row is the font's ascent line and its
        // left edge sits at the pen, or further left for glyphs that reach back.
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        SDL_LockSurface(s);
        const auto* px8 = static_cast<const unsigned char*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (px8[y * s->pitch + x * 4 + 3] > 0) {
                    x0 = std::min(x0, x); x1 = std::max(x1, x);
                    y0 = std::min(y0, y); y1 = std::max(y1, y);
                }
        if (x1 >= x0) {
            g.w = x1 - x0 + 1;
            g.h = y1 - y0 + 1;
            if (penX_ + g.w + 1 > kSize) {
                penX_ = 1;
                penY_ += shelfH_ + 1;
                shelfH_ = 0;
            }
            if (penY_ + g.h + 1 > kSize || g.w + 2 > kSize) {
                SDL_UnlockSurface(s);
                SDL_FreeSurface(s);
                return nullptr;
            }
            std::vector<unsigned char> cov(static_cast<size_t>(g.w) * g.h);
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    cov[static_cast<size_t>(y) * g.w + x] = px8[(y0 + y) * s->pitch + (x0 + x) * 4 + 3];
            // Atlas rows go top-down in memory like the surface; v is flipped when used.
            glBindTexture(GL_TEXTURE_2D, tex_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, g.w, g.h, GL_RED, GL_UNSIGNED_BYTE, cov.data());
            g.uvMin = Vec2(static_cast<float>(penX_) / kSize, static_cast<float>(penY_ + g.h) / kSize);
            g.uvMax = Vec2(static_cast<float>(penX_ + g.w) / kSize, static_cast<float>(penY_) / kSize);
            penX_ += g.w + 1;
            shelfH_ = std::max(shelfH_, g.h);
            g.left = x0 + std::min(0, minx);
            g.top = TTF_FontAscent(f) - y0;
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    g.ready = true;
    return &glyphs_.emplace(key, g).first->second;
}

bool TextAtlas::layout(const std::string& text, float fontPx, bool bold, Vec2 centre, Vec2 box, int alignH,
                       std::vector<GlyphQuad>& out) {
    if (!ok() || text.empty()) return true;
    const int px = std::clamp(static_cast<int>(std::lround(fontPx)), 4, 200);
    TTF_Font* f = font(px, bold);
    if (!f) return true;

    // Split into lines and measure them.
    struct Line {
        std::vector<const Glyph*> glyphs;
        std::vector<int> kern;
        int width = 0;
    };
    std::vector<Line> lines(1);
    uint32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodePoint(text, i);
        if (cp == '\n') {
            lines.emplace_back();
            prev = 0;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph* g = glyph(f, px, bold, cp);
        if (!g) return false;
        const int k = prev ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
        lines.back().glyphs.push_back(g);
        lines.back().kern.push_back(k);
        lines.back().width += g->advance + k;
        prev = cp;
    }
    const int lineSkip = TTF_FontLineSkip(f);
    const int ascent = TTF_FontAscent(f), descent = TTF_FontDescent(f);
    const float blockH = static_cast<float>((lines.size() - 1) * lineSkip + ascent - descent);
    float baseline = centre.y + blockH * 0.5f - static_cast<float>(ascent);
    for (const Line& l : lines) {
        float pen = alignH < 0   ? centre.x - box.x * 0.5f
                    : alignH > 0 ? centre.x + box.x * 0.5f - static_cast<float>(l.width)
                                 : centre.x - static_cast<float>(l.width) * 0.5f;
        pen = std::round(pen);
        const float base = std::round(baseline);
        for (size_t i = 0; i < l.glyphs.size(); ++i) {
            const Glyph* g = l.glyphs[i];
            pen += static_cast<float>(l.kern[i]);
            if (g->w > 0) {
                const Vec2 mn(pen + static_cast<float>(g->left), base + static_cast<float>(g->top - g->h));
                out.push_back({mn, mn + Vec2(static_cast<float>(g->w), static_cast<float>(g->h)), g->uvMin, g->uvMax});
            }
            pen += static_cast<float>(g->advance);
        }
        baseline -= static_cast<float>(lineSkip);
    }
    return true;
}

}  // namespace dravio::gl
