#pragma once
// Reading JSON that comes from outside the program (data files, scripts, settings) without
// letting a hostile or broken text take the game down: a size limit checked before parsing, a
// nesting limit checked before each object or array is opened (the parser never recurses past
// it), numbers too large for a double reported as errors, and messages that quote at most a
// short excerpt of the offending text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dravio {

struct JsonLimits {
    // Longest text read, bytes. The game's largest data file is a few tens of kilobytes.
    size_t maxBytes = 16u << 20;
    // Deepest nesting of objects and arrays. The game's data files nest below 20.
    int maxDepth = 64;
};

// Parses `text`. On failure returns nullopt and sets `error` to "L:C: what" (line and column)
// (or "too large" for an oversized text); never throws.
std::optional<nlohmann::json> parseJsonLimited(std::string_view text, std::string& error,
                                               const JsonLimits& limits = {});

// At most `maxChars` characters of a text for a message, control characters shown as spaces,
// with "..." when it was cut.
std::string excerpt(std::string_view text, size_t maxChars = 80);
inline std::string excerpt(const std::string& text, size_t maxChars = 80) { return excerpt(std::string_view(text), maxChars); }
inline std::string excerpt(const char* text, size_t maxChars = 80) { return excerpt(std::string_view(text), maxChars); }
// The same for a value: its compact JSON text, cut.
std::string jsonExcerpt(const nlohmann::json& value, size_t maxChars = 80);

}  // namespace dravio
