#include "engine/core/json_read.hpp"

#include <string>

namespace dravio {

namespace {

// Thrown out of the parser's callback when a container would open past the limit.
struct TooDeep {
    size_t byte;
};

void lineAndColumn(std::string_view text, size_t byte, size_t& line, size_t& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
}

std::string where(std::string_view text, size_t byte) {
    size_t line, col;
    lineAndColumn(text, byte, line, col);
    return std::to_string(line) + ":" + std::to_string(col);
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line 1, column 2: ";
// the position is given by the caller, so keep what follows.
std::string reason(const std::string& what) {
    std::string r = what;
    if (auto pos = r.find("syntax error"); pos != std::string::npos) r = r.substr(pos);
    else if (auto close = r.find("] "); close != std::string::npos) r = r.substr(close + 2);
    return excerpt(r, 160);
}

}  // namespace

std::optional<nlohmann::json> parseJsonLimited(std::string_view text, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "1:1: too large (" + std::to_string(text.size()) + " bytes, at most " + std::to_string(limits.maxBytes) +
                " are read)";
        return std::nullopt;
    }
    // The callback sees every value; it only counts the open containers and stops the parser
    // before it opens one too many. It cannot see the byte offset, so the error position is
    // found afterwards by scanning for the place where the nesting passed the limit.
    const int maxDepth = limits.maxDepth;
    auto cb = [maxDepth](int depth, nlohmann::json::parse_event_t ev, nlohmann::json&) {
        if ((ev == nlohmann::json::parse_event_t::object_start || ev == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{0};
        return true;
    };
    try {
        return nlohmann::json::parse(text.begin(), text.end(), cb);
    } catch (const TooDeep&) {
        // Where the limit was passed: the first bracket at depth maxDepth + 1 outside strings.
        int depth = 0;
        bool inString = false, escaped = false;
        size_t at = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                if (escaped) escaped = false;
                else if (c == '\\') escaped = true;
                else if (c == '"') inString = false;
                continue;
            }
            if (c == '"') inString = true;
            else if (c == '{' || c == '[') {
                if (++depth > maxDepth) {
                    at = i + 1;
                    break;
                }
            } else if (c == '}' || c == ']') {
                --depth;
            }
        }
        error = where(text, at) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
    } catch (const nlohmann::json::parse_error& e) {
        error = where(text, e.byte) + ": " + reason(e.what());
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e400): the message quotes the number but carries no
        // position, so look for the number in the text.
        const std::string what = e.what();
        size_t at = 0;
        if (auto q = what.find('\''); q != std::string::npos)
            if (auto q2 = what.find('\'', q + 1); q2 != std::string::npos && q2 > q + 1)
                if (auto pos = text.find(what.substr(q + 1, q2 - q - 1)); pos != std::string_view::npos) at = pos + 1;
        error = where(text, at) + ": " + reason(what);
    } catch (const std::exception& e) {
        error = where(text, 0) + ": " + reason(e.what());
    }
    return std::nullopt;
}

std::string excerpt(std::string_view text, size_t maxChars) {
    const bool cut = text.size() > maxChars;
    std::string out(text.substr(0, maxChars));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (cut) out += "...";
    return out;
}

std::string jsonExcerpt(const nlohmann::json& value, size_t maxChars) {
    // The value came through parseJsonLimited or from the program itself: its nesting is
    // bounded, so dumping it is safe; invalid UTF-8 is replaced rather than thrown on.
    return excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), maxChars);
}

}  // namespace dravio
