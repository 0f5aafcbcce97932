#include "engine/backends/canvas_text/canvas_text.hpp"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"

namespace dravio::canvas_text {

namespace {

// clang-format off
// Adds one font file of the data package to the page's fonts; -1 when it cannot be read.
EM_JS(int, dravio_text_add_font, (const char* path, const char* family, int bold, int arabicOnly), {
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        return -1;
    }
    var descriptors = {weight: bold ? "bold" : "normal"};
    // The Arabic font is the first choice for Arabic letters only, as in the desktop's shaper.
    if (arabicOnly) descriptors.unicodeRange = "U+0600-06FF, U+0750-077F, U+08A0-08FF, U+FB50-FDFF, U+FE70-FEFF";
    var face = new FontFace(UTF8ToString(family), bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength), descriptors);
    Module.dravioFontsPending = (Module.dravioFontsPending || 0) + 1;
    face.load().then(function (f) {
        document.fonts.add(f);
    }, function (e) {
        console.error("dravio: the page cannot read the font " + UTF8ToString(path) + ": " + e);
    }).finally(function () {
        Module.dravioFontsPending--;
    });
    return 0;
});

EM_JS(int, dravio_text_fonts_pending, (), { return Module.dravioFontsPending || 0; });

// The one canvas lines are measured and drawn on, and the way a line's font is set on it.
EM_JS(void, dravio_text_setup, (), {
    Module.dravioTextCanvas = document.createElement("canvas");
    Module.dravioTextContext = Module.dravioTextCanvas.getContext("2d", {willReadFrequently: true});
    Module.dravioTextPrepare = function (px, bold, rtl) {
        var c = Module.dravioTextContext;
        c.font = (bold ? "bold " : "") + px + "px DravioArabic, DravioSans";
        c.direction = rtl ? "rtl" : "ltr";
        c.textAlign = "left";
        c.textBaseline = "alphabetic";
    };
});

EM_JS(double, dravio_text_measure, (const char* text, float px, int bold, int rtl), {
    Module.dravioTextPrepare(px, bold, rtl);
    return Module.dravioTextContext.measureText(UTF8ToString(text)).width;
});

// Draws a line; writes w, h, left, top into box[0..3] and keeps the pixels for
// dravio_text_copy. False when the line draws nothing.
EM_JS(int, dravio_text_draw, (const char* utf8, float px, int bold, int rtl, float* box), {
    var text = UTF8ToString(utf8);
    Module.dravioTextPrepare(px, bold, rtl);
    var c = Module.dravioTextContext;
    var m = c.measureText(text);
    var pad = 2;
    var left = Math.floor(-m.actualBoundingBoxLeft) - pad;
    var right = Math.ceil(m.actualBoundingBoxRight) + pad;
    var top = Math.ceil(m.actualBoundingBoxAscent) + pad;
    var bottom = Math.ceil(m.actualBoundingBoxDescent) + pad;
    var w = right - left, h = top + bottom;
    if (!(w > 2 * pad && h > 2 * pad) || w > 4096 || h > 1024) return 0;
    var canvas = Module.dravioTextCanvas;
    if (canvas.width < w || canvas.height < h) {
        canvas.width = Math.max(canvas.width, w);
        canvas.height = Math.max(canvas.height, h);
        Module.dravioTextPrepare(px, bold, rtl);  // a resized canvas forgets its settings
    }
    c.clearRect(0, 0, w, h);
    c.fillStyle = "#fff";
    c.fillText(text, -left, top);
    Module.dravioTextPixels = c.getImageData(0, 0, w, h).data;
    HEAPF32[(box >> 2) + 0] = w;
    HEAPF32[(box >> 2) + 1] = h;
    HEAPF32[(box >> 2) + 2] = left;
    HEAPF32[(box >> 2) + 3] = top;
    return 1;
});

// The coverage of the line drawn last (its alpha), one byte per pixel.
EM_JS(void, dravio_text_copy, (uint8_t* out, int count), {
    var px = Module.dravioTextPixels;
    for (var i = 0; i < count; ++i) HEAPU8[out + i] = px[i * 4 + 3];
    Module.dravioTextPixels = null;
});
// clang-format on

bool onPage() { return emscripten_is_main_browser_thread(); }

bool fontsLoaded = false;

}  // namespace

bool loadFonts() {
    static bool ok = [] {
        if (!onPage()) return false;
        dravio_text_setup();
        struct File {
            const char* name;
            const char* family;
            bool bold, arabic;
        };
        const File files[] = {{"DejaVuSans", "DravioSans", false, false},
                              {"DejaVuSans-Bold", "DravioSans", true, false},
                              {"NotoSansArabic-Regular", "DravioArabic", false, true},
                              {"NotoSansArabic-Bold", "DravioArabic", true, true}};
        bool main = false;
        for (const File& f : files) {
            // The fonts may be asked for before the game's data folder is set: it is the package's.
            const std::filesystem::path root =
                Assets::root().empty() ? std::filesystem::path(DRAVIO_SOURCE_ASSETS) : Assets::root();
            const std::string path = (root / "fonts" / (std::string(f.name) + ".ttf")).string();
            const bool read = dravio_text_add_font(path.c_str(), f.family, f.bold, f.arabic) == 0;
            if (!read)
                log::warn("text: the font {} is not in the game's data; {}", path,
                          f.arabic ? "Arabic is drawn with DejaVu Sans" : "the page's own font stands in");
            if (read && !f.bold && !f.arabic) main = true;
        }
        if (!main) log::error("text: DejaVuSans.ttf is not in the game's data; no text is drawn");
        return main;
    }();
    return ok;
}

bool fontsReady() {
    if (fontsLoaded) return true;
    if (!loadFonts()) return false;
    fontsLoaded = dravio_text_fonts_pending() == 0;
    return fontsLoaded;
}

float measure(const std::string& utf8, float px, bool bold, bool rightToLeft) {
    if (!onPage() || !loadFonts()) return 0.55f * px * static_cast<float>(utf8.size());
    return static_cast<float>(dravio_text_measure(utf8.c_str(), px, bold, rightToLeft));
}

bool draw(const std::string& utf8, float px, bool bold, bool rightToLeft, Picture& out) {
    out = {};
    if (!onPage() || !fontsReady()) return false;
    if (utf8.empty()) return true;
    float box[4] = {};
    if (!dravio_text_draw(utf8.c_str(), px, bold, rightToLeft, box)) return true;
    out.w = static_cast<int>(box[0]);
    out.h = static_cast<int>(box[1]);
    out.left = box[2];
    out.top = box[3];
    out.coverage.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
    dravio_text_copy(out.coverage.data(), static_cast<int>(out.coverage.size()));
    return true;
}

}  // namespace dravio::canvas_text
