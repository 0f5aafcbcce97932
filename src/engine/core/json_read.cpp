#include "engine/core/json_read.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace dravio {

namespace {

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
    if (auto pos = r.find("syntax error"); pos != std::string::npos)
        r = r.substr(pos);
    else if (auto close = r.find("] "); close != std::string::npos)
        r = r.substr(close + 2);
    return excerpt(r, 160);
}

}  // namespace

namespace {

// Thrown out of the reader when its stop flag is raised, and when the builder would nest
// deeper than the limit.
struct Stopped {};
struct TooDeep {};

// Where the text first nests deeper than `maxDepth` (1-based byte), 0 when it never does: one
// pass over the brackets outside strings. Valid JSON nests exactly as this counts; broken text
// is refused by the parser at or before the place where the two would disagree.
size_t firstTooDeep(std::string_view text, int maxDepth, const std::atomic<bool>* stop) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (stop && (i & 0xffff) == 0 && stop->load(std::memory_order_relaxed)) throw Stopped{};
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return i + 1;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return 0;
}

// Builds the document from the parser's events, the way the library's own builder does (each
// event is handed to it), but without its callback machinery, whose cost grows with the square
// of the number of values. Elements of an array past the limit are read past and dropped; the
// nesting is checked again here, so the builder never goes deeper than the limit whatever the
// text; the stop flag is looked at every few thousand events.
class LimitedBuilder {
public:
    using Json = nlohmann::json;
    LimitedBuilder(Json& root, const JsonLimits& limits) : dom_(root, true), limits_(limits) {}

    bool null() { return value() ? dom_.null() : true; }
    bool boolean(bool v) { return value() ? dom_.boolean(v) : true; }
    bool number_integer(Json::number_integer_t v) { return value() ? dom_.number_integer(v) : true; }
    bool number_unsigned(Json::number_unsigned_t v) { return value() ? dom_.number_unsigned(v) : true; }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return value() ? dom_.number_float(v, s) : true;
    }
    bool string(Json::string_t& v) { return value() ? dom_.string(v) : true; }
    bool binary(Json::binary_t& v) { return value() ? dom_.binary(v) : true; }
    bool key(Json::string_t& k) {
        tick();
        return skipping_ ? true : dom_.key(k);
    }
    bool start_object(size_t n) { return open(false) ? dom_.start_object(n) : true; }
    bool start_array(size_t n) { return open(true) ? dom_.start_array(n) : true; }
    bool end_object() { return close() ? dom_.end_object() : true; }
    bool end_array() { return close() ? dom_.end_array() : true; }
    template <class Exception>
    bool parse_error(size_t position, const std::string& token, const Exception& ex) {
        return dom_.parse_error(position, token, ex);  // throws it
    }

    size_t dropped() const { return dropped_; }

private:
    void tick() {
        if (limits_.stop && (++events_ & 0xfff) == 0 && limits_.stop->load(std::memory_order_relaxed)) throw Stopped{};
    }
    // A value begins: false when it is dropped (inside a dropped element, or past the limit).
    bool value() {
        tick();
        if (skipping_) return false;
        if (!arrays_.empty() && arrays_.back() != kNotArray && arrays_.back()++ >= limits_.maxArrayItems) {
            ++dropped_;
            return false;
        }
        return true;
    }
    bool open(bool isArray) {
        if (++depth_ > limits_.maxDepth) throw TooDeep{};
        if (skipping_ || !value()) {
            ++skipping_;
            return false;
        }
        arrays_.push_back(isArray ? 0 : kNotArray);
        return true;
    }
    bool close() {
        tick();
        --depth_;
        if (skipping_) {
            --skipping_;
            return false;
        }
        arrays_.pop_back();
        return true;
    }

    static constexpr size_t kNotArray = SIZE_MAX;
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const JsonLimits& limits_;
    std::vector<size_t> arrays_;  // per open container that is built: elements so far, or kNotArray
    int depth_ = 0;
    size_t skipping_ = 0;  // containers open inside a dropped element
    size_t dropped_ = 0;
    uint64_t events_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parseJsonLimited(std::string_view text, std::string& error, const JsonLimits& limits,
                                               JsonReadReport* report) {
    if (text.size() > limits.maxBytes) {
        error = "1:1: too large (" + std::to_string(text.size()) + " bytes, at most " +
                std::to_string(limits.maxBytes) + " are read)";
        return std::nullopt;
    }
    const int maxDepth = limits.maxDepth;
    auto tooDeep = [&](size_t at) {
        error = where(text, at) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    };
    try {
        if (const size_t at = firstTooDeep(text, maxDepth, limits.stop)) return tooDeep(at);
        nlohmann::json root;
        LimitedBuilder builder(root, limits);
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
        if (report) report->droppedItems = builder.dropped();
        return root;
    } catch (const Stopped&) {
        error = "stopped";
    } catch (const TooDeep&) {
        // Only text the first pass misread can get here; its place is that pass's best guess.
        return tooDeep(std::max<size_t>(firstTooDeep(text, maxDepth, nullptr), 1));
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
