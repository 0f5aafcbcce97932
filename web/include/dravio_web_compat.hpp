#pragma once
// Read before every C++ file of the browser build: what Emscripten 3.1's C++ library (libc++ 13)
// lacks of the C++20 the game is written in.
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <cstring>
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Floating-point <charconv> (libc++ 13 has only the integer forms). to_chars gives the shortest
// text that reads back as the same value, in plain or exponent form, whichever is shorter (plain
// on a tie), as the standard's does: saved values read the same in both builds.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace dravio_web_compat {

template <class T>
std::to_chars_result toCharsShortest(char* first, char* last, T value) {
    char buf[64];
    int n = 0;
    if (std::isnan(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        n = std::snprintf(buf, sizeof buf, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        n = std::snprintf(buf, sizeof buf, "%s", std::signbit(value) ? "-0" : "0");
    } else {
        // The fewest significant digits that read back exactly.
        const int most = sizeof(T) == sizeof(float) ? 9 : 17;
        char sci[64];
        int digits = 1;
        for (; digits < most; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
            if (static_cast<T>(std::strtod(sci, nullptr)) == value) break;
        }
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        // sci: [-]d[.ddd]e[+-]XX
        const char* p = sci;
        std::string sign, mant;
        if (*p == '-') sign = "-", ++p;
        for (; *p && *p != 'e'; ++p)
            if (*p != '.') mant += *p;
        const int exp10 = std::atoi(p + 1);
        // Exponent form: d[.ddd]e[+-]XX with at least two exponent digits.
        std::string e = sign + mant.substr(0, 1);
        if (mant.size() > 1) e += "." + mant.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "e%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
        e += ex;
        // Plain form.
        std::string f = sign;
        const int len = static_cast<int>(mant.size());
        if (exp10 >= 0) {
            if (exp10 + 1 >= len) {
                // A whole number is written out exactly, every digit of its value.
                char whole[64];
                std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value < 0 ? -value : value));
                f += whole;
            } else {
                f += mant.substr(0, static_cast<size_t>(exp10 + 1)) + "." + mant.substr(static_cast<size_t>(exp10 + 1));
            }
        } else {
            f += "0." + std::string(static_cast<size_t>(-exp10 - 1), '0') + mant;
        }
        const std::string& best = f.size() <= e.size() ? f : e;
        n = std::snprintf(buf, sizeof buf, "%s", best.c_str());
    }
    if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, std::errc()};
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    // The standard's form: no leading blank or '+', no hexadecimal prefix.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<size_t>(p + 1 - first));
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    const T v = static_cast<T>(d);
    if (errno == ERANGE || (std::isinf(v) && !std::isinf(d))) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

}  // namespace dravio_web_compat

// Only where the C++ library lacks them (the desktop's tests compare the two).
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    return dravio_web_compat::toCharsShortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return dravio_web_compat::toCharsShortest(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return dravio_web_compat::fromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return dravio_web_compat::fromChars(first, last, value);
}
}  // namespace std
#endif
