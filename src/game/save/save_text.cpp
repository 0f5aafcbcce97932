/*
 * Turns ints, floats, bools and dates into the text that saves hold, and parses that text back.
 * Numbers go through one strict parser that takes the whole text or nothing, and dates build on it
 * by unpacking ticks and a kind mark from a single 64-bit number. A failed parse gives nullopt,
 * which leaves the choice of default to the caller.
 */
#include "game/save/save_text.hpp"

#include <cctype>
#include <charconv>

namespace dravio::savetext {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000LL;
// Last tick of 9999-12-31, the latest date the form holds.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
constexpr uint64_t kLocalFlag = 0x8000'0000'0000'0000ULL;
// The top two bits hold the kind of date and the 62 below them the ticks, so the two masks
// together cover the whole number.
constexpr uint64_t kKindMask = 0xC000'0000'0000'0000ULL;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
// A local time whose UTC ticks fell below zero is kept wrapped into the top of the tick range.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;

template <class T>
std::optional<T> parseNumber(std::string_view text) {
    text = trim(text);
    // from_chars does not accept a leading plus, so "+5" has to lose it to read as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops without an error at the first character it cannot use. For "12abc" it
    // reports success after "12", and only the end check rejects the text.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string fromInt(int v) { return std::to_string(v); }

std::string fromFloat(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

std::string fromBool(bool v) { return v ? "True" : "False"; }

std::string fromDate(SaveDate d) {
    int64_t ticks = d.time_since_epoch().count() + kUnixEpochTicks;
    // Applies to moments before year 1. One tick below zero becomes 0x3FFFFFFFFFFFFFFF, which
    // stays clear of the kind bits.
    if (ticks < 0) ticks += kTicksCeiling;
    // The flag is the sign bit, so a stored date is a negative number: 1970-01-01 is written as
    // -8602016068854775808.
    return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalFlag));
}

std::optional<int> toInt(std::string_view text) { return parseNumber<int>(text); }

std::optional<float> toFloat(std::string_view text) { return parseNumber<float>(text); }

std::optional<bool> toBool(std::string_view text) {
    text = trim(text);
    if (equalsNoCase(text, "true")) return true;
    if (equalsNoCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<SaveDate> toDate(std::string_view text) {
    auto bin = parseNumber<int64_t>(text);
    if (!bin) return std::nullopt;
    const auto bits = static_cast<uint64_t>(*bin);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    // A local-time mark means UTC ticks, possibly wrapped below zero; UTC and unmarked dates
    // hold their ticks as they are.
    if ((bits & kKindMask) & kLocalFlag) {
        // Undoes the wrap made in fromDate: 0x3FFFFFFFFFFFFFFF turns back into -1 tick.
        if (ticks > kMaxTicks) ticks -= kTicksCeiling;
    } else if (ticks > kMaxTicks) {
        return std::nullopt;
    }
    return SaveDate(DateTicks(ticks - kUnixEpochTicks));
}

SaveDate fallbackDate() {
    using namespace std::chrono;
    return SaveDate(duration_cast<DateTicks>(sys_days(year(1990) / January / 1).time_since_epoch()));
}

// The system clock may count in finer steps than 100 ns, so the time is rounded down to a whole
// tick.
SaveDate now() { return std::chrono::floor<DateTicks>(std::chrono::system_clock::now()); }

}  // namespace dravio::savetext
