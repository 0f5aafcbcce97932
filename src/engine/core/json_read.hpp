#pragma once
// Reading JSON that comes from outside the program (data files, scripts, settings, the network)
// without letting a hostile or broken text take the game down: the size and the nesting are
// checked in one linear pass over the text before anything is built, numbers too large for a
// double are reported as errors, and messages quote at most a short excerpt of the offending
// text. Every step is linear in the length of the text, whatever its shape.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace dravio {

struct JsonLimits {
    // Longest text read, bytes. The game's largest data file is a few tens of kilobytes.
    size_t maxBytes = 16u << 20;
    // Deepest nesting of objects and arrays. The game's data files nest below 20.
    int maxDepth = 64;
    // Arrays keep their first maxArrayItems elements; later ones are read past (checked as
    // JSON) but never built.
    size_t maxArrayItems = SIZE_MAX;
    // When set, another thread may raise it to stop a parse midway (its reader is closing):
    // the parse then fails with "stopped".
    const std::atomic<bool>* stop = nullptr;
};

// What a parse left out.
struct JsonReadReport {
    size_t droppedItems = 0;  // array elements past maxArrayItems
};

// Parses `text`. On failure returns nullopt and sets `error` to "L:C: what" (line and column)
// (or "too large" for an oversized text); never throws.
std::optional<nlohmann::json> parseJsonLimited(std::string_view text, std::string& error, const JsonLimits& limits = {},
                                               JsonReadReport* report = nullptr);

// At most `maxChars` characters of a text for a message, control characters shown as spaces,
// with "..." when it was cut.
std::string excerpt(std::string_view text, size_t maxChars = 80);
inline std::string excerpt(const std::string& text, size_t maxChars = 80) {
    return excerpt(std::string_view(text), maxChars);
}
inline std::string excerpt(const char* text, size_t maxChars = 80) { return excerpt(std::string_view(text), maxChars); }
// The same for a value: its compact JSON text, cut.
std::string jsonExcerpt(const nlohmann::json& value, size_t maxChars = 80);

}  // namespace dravio
