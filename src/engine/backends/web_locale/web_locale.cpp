#include "engine/backends/web_locale/web_locale.hpp"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdlib>

namespace dravio::web_locale {

namespace {

// clang-format off
// The browser's languages, one per line; a string the caller frees.
EM_JS(char*, dravio_browser_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
    var text = Array.prototype.join.call(list, "\n");
    var n = lengthBytesUTF8(text) + 1;
    var out = _malloc(n);
    stringToUTF8(text, out, n);
    return out;
});
// clang-format on

}  // namespace

std::vector<std::string> preferredLocales() {
    std::vector<std::string> out;
    if (!emscripten_is_main_browser_thread()) return out;
    char* text = dravio_browser_languages();
    if (!text) return out;
    std::string all(text);
    std::free(text);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string tag = all.substr(start, end - start);
        // "pt-BR" -> "pt_BR"; "zh-Hant-TW" keeps its script: "zh_Hant_TW"
        for (char& c : tag)
            if (c == '-') c = '_';
        if (!tag.empty()) out.push_back(std::move(tag));
        start = end + 1;
    }
    return out;
}

}  // namespace dravio::web_locale
