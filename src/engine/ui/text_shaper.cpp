#include "engine/ui/text_shaper.hpp"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_text.hpp"

namespace dravio::text {

namespace {

// A glyph's advance as a share of its height when no font can be read.
constexpr float kFallbackAdvance = 0.55f;
// Shaped lines kept; the HUD and the menu show far fewer different texts at once.
constexpr size_t kCacheSize = 2048;

struct Face {
    FontFile file;
    hb_font_t* font = nullptr;
    float upem = 1000.f;
    hb_script_t script = HB_SCRIPT_INVALID;  // the script this font is first choice for, if any
};

struct Fonts {
    std::vector<Face> faces;
    std::vector<FontFile> files;
    std::vector<int> chain[2];  // regular, bold: the fonts to take a letter from, in order
    std::unordered_map<std::string, std::shared_ptr<const ShapedLine>> cache[2];
    hb_buffer_t* buffer = nullptr;
    std::mutex lock;

    Fonts() = default;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    // Loaded once for the program's life and given back at its end.
    ~Fonts() {
        for (Face& fc : faces)
            if (fc.font) hb_font_destroy(fc.font);
        if (buffer) hb_buffer_destroy(buffer);
    }
};

std::string findFont(const std::string& file) {
    std::vector<std::filesystem::path> candidates;
    if (const char* env = std::getenv("DRAVIO_FONT_DIR"); env && *env)
        candidates.push_back(std::filesystem::path(env) / file);
    const std::string stem = std::filesystem::path(file).stem().string();
    candidates.push_back(Assets::file("fonts/" + stem, ".ttf"));
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/dejavu",
          "/usr/share/fonts/noto", "/usr/share/fonts/TTF", "/usr/share/fonts/truetype"})
        candidates.push_back(std::filesystem::path(dir) / file);
    std::error_code ec;
    for (const auto& p : candidates)
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    return {};
}

// Adds a font to the list; its index, or -1 when the file is not there or not a font.
int addFace(Fonts& f, const std::string& file, hb_script_t script) {
    const std::string path = findFont(file);
    if (path.empty()) return -1;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return -1;
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    const unsigned upem = hb_face_get_upem(face);
    if (hb_face_get_glyph_count(face) == 0 || upem == 0) {
        hb_face_destroy(face);
        log::warn("text: '{}' is not a font the game can read", path);
        return -1;
    }
    Face fc;
    fc.file = {path, 0};
    fc.font = hb_font_create(face);
    hb_face_destroy(face);
    hb_font_set_scale(fc.font, static_cast<int>(upem), static_cast<int>(upem));
    fc.upem = static_cast<float>(upem);
    fc.script = script;
    f.faces.push_back(fc);
    f.files.push_back(fc.file);
    return static_cast<int>(f.faces.size()) - 1;
}

Fonts& fontsLoaded() {
    static Fonts f;
    static std::once_flag once;
    std::call_once(once, [] {
        const int regular = addFace(f, "DejaVuSans.ttf", HB_SCRIPT_INVALID);
        int bold = addFace(f, "DejaVuSans-Bold.ttf", HB_SCRIPT_INVALID);
        const int arabic = addFace(f, "NotoSansArabic-Regular.ttf", HB_SCRIPT_ARABIC);
        int arabicBold = addFace(f, "NotoSansArabic-Bold.ttf", HB_SCRIPT_ARABIC);
        if (regular < 0)
            log::error(
                "text: DejaVuSans.ttf not found (install fonts-dejavu-core or set DRAVIO_FONT_DIR); no text is drawn");
        if (arabic < 0)
            log::warn(
                "text: NotoSansArabic-Regular.ttf not found (install fonts-noto-core); Arabic is drawn with DejaVu "
                "Sans");
        if (bold < 0) bold = regular;
        if (arabicBold < 0) arabicBold = arabic;
        for (int i : {regular, arabic})
            if (i >= 0) f.chain[0].push_back(i);
        for (int i : {bold, arabicBold, regular})
            if (i >= 0 && std::find(f.chain[1].begin(), f.chain[1].end(), i) == f.chain[1].end())
                f.chain[1].push_back(i);
        f.buffer = hb_buffer_create();
    });
    return f;
}

bool hasGlyph(const Face& face, char32_t cp) {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(face.font, cp, &g);
}

bool isCommon(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

// The font of a letter: the chain's font made for its script, else the first that has it.
int pickFont(const Fonts& f, const std::vector<int>& chain, char32_t cp, hb_script_t script) {
    for (int i : chain)
        if (f.faces[i].script == script && hasGlyph(f.faces[i], cp)) return i;
    for (int i : chain)
        if (hasGlyph(f.faces[i], cp)) return i;
    return chain.front();  // its "missing" box
}

struct Run {
    size_t start = 0, length = 0;
    FriBidiLevel level = 0;
    int font = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
};

ShapedLine shape(Fonts& f, const std::u32string& cps, bool bold, Direction direction) {
    ShapedLine line;
    const size_t n = cps.size();
    if (n == 0) return line;
    const std::vector<int>& chain = f.chain[bold ? 1 : 0];

    // Levels of the letters in reading order.
    std::vector<FriBidiLevel> levels(n, 0);
    {
        std::vector<FriBidiChar> str(cps.begin(), cps.end());
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        fribidi_get_bidi_types(str.data(), static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(str.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        FriBidiParType base = direction == Direction::LeftToRight   ? FRIBIDI_PAR_LTR
                              : direction == Direction::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_ON;
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &base,
                                                 levels.data()))
            std::fill(levels.begin(), levels.end(), 0);
        line.rightToLeft = FRIBIDI_IS_RTL(base);
    }

    // Scripts: a space, digit or mark belongs to the script of the letter before it (or, at the
    // start, of the first letter after it).
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(n);
    for (size_t i = 0; i < n; ++i) scripts[i] = hb_unicode_script(uf, cps[i]);
    hb_script_t carry = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i) {
        if (isCommon(scripts[i]))
            scripts[i] = carry;
        else
            carry = scripts[i];
    }
    carry = HB_SCRIPT_COMMON;
    for (size_t i = n; i-- > 0;) {
        if (isCommon(scripts[i]))
            scripts[i] = carry;
        else
            carry = scripts[i];
    }

    // Fonts, the same way: shared characters stay with the font before them when it has them.
    std::vector<int> font(n);
    for (size_t i = 0; i < n; ++i) {
        const bool common = isCommon(hb_unicode_script(uf, cps[i]));
        if (common && i > 0 && hasGlyph(f.faces[font[i - 1]], cps[i]))
            font[i] = font[i - 1];
        else
            font[i] = pickFont(f, chain, cps[i], scripts[i]);
    }

    // Runs of one level, font and script, in reading order, then in display order (rule L2:
    // from the highest level down to the lowest odd one, reverse every stretch at or above it).
    std::vector<Run> runs;
    for (size_t i = 0; i < n; ++i) {
        if (runs.empty() || runs.back().level != levels[i] || runs.back().font != font[i] ||
            runs.back().script != scripts[i])
            runs.push_back({i, 0, levels[i], font[i], scripts[i]});
        ++runs.back().length;
    }
    FriBidiLevel highest = 0, lowestOdd = 255;
    for (const Run& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    for (int lvl = highest; lvl >= lowestOdd && lvl > 0; --lvl) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lvl) ++j;
            std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
            i = j;
        }
    }

    float pen = 0.f;
    for (const Run& r : runs) {
        const Face& face = f.faces[r.font];
        hb_buffer_t* buf = f.buffer;
        hb_buffer_clear_contents(buf);
        // The whole line goes in as context, so that letters join across a change of font.
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(cps.data()), static_cast<int>(n),
                            static_cast<unsigned>(r.start), static_cast<int>(r.length));
        hb_buffer_set_direction(buf, r.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        if (!isCommon(r.script)) hb_buffer_set_script(buf, r.script);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(face.font, buf, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        const float k = 1.f / face.upem;
        for (unsigned g = 0; g < count; ++g) {
            line.glyphs.push_back({r.font, info[g].codepoint, pen + static_cast<float>(pos[g].x_offset) * k,
                                   static_cast<float>(pos[g].y_offset) * k, info[g].cluster});
            pen += static_cast<float>(pos[g].x_advance) * k;
        }
    }
    line.width = pen;
    return line;
}

}  // namespace

bool available() { return !fontsLoaded().faces.empty(); }

const std::vector<FontFile>& fonts() { return fontsLoaded().files; }

LineMetrics metrics(bool bold) {
    Fonts& f = fontsLoaded();
    LineMetrics m;
    if (f.faces.empty()) return m;
    const Face& face = f.faces[f.chain[bold ? 1 : 0].front()];
    hb_font_extents_t e{};
    if (hb_font_get_h_extents(face.font, &e)) {
        m.ascent = static_cast<float>(e.ascender) / face.upem;
        m.descent = static_cast<float>(e.descender) / face.upem;
        m.lineSkip = static_cast<float>(e.ascender - e.descender + e.line_gap) / face.upem;
    }
    return m;
}

Direction textDirection(std::string_view utf8) {
    for (char32_t cp : ui_text::decodeUtf8(utf8)) {
        const FriBidiCharType t = fribidi_get_bidi_type(cp);
        if (FRIBIDI_IS_STRONG(t)) return FRIBIDI_IS_RTL(t) ? Direction::RightToLeft : Direction::LeftToRight;
    }
    return Direction::Auto;
}

std::shared_ptr<const ShapedLine> shapeLine(std::string_view utf8, bool bold, Direction direction) {
    Fonts& f = fontsLoaded();
    std::lock_guard<std::mutex> g(f.lock);
    auto& cache = f.cache[bold ? 1 : 0];
    std::string key(utf8);
    key.push_back(static_cast<char>(direction));  // never part of a text: a NUL, 1 or 2
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::u32string cps = ui_text::decodeUtf8(utf8);
    std::shared_ptr<ShapedLine> line;
    if (f.faces.empty()) {
        line = std::make_shared<ShapedLine>();
        line->width = static_cast<float>(cps.size()) * kFallbackAdvance;
    } else {
        line = std::make_shared<ShapedLine>(shape(f, cps, bold, direction));
    }
    if (cache.size() >= kCacheSize) cache.clear();
    cache.emplace(key, line);
    return line;
}

}  // namespace dravio::text
