#pragma once
// How saved values look as text: every stored value is text, in these forms.
//   int    decimal digits, "-" when negative
//   float  the shortest text that reads back to the very same float
//   bool   "True" or "False" (read back case-insensitively)
//   date   a signed 64-bit decimal: 100-ns ticks since 0001-01-01 00:00 UTC with the top bit
//          set (the mark of a local time; the ticks themselves are UTC)
// The parses trim spaces and give nothing for text that is not in the form.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dravio {

// 100-nanosecond ticks, the unit of stored dates.
using DateTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// A moment in time as the save keeps it.
using SaveDate = std::chrono::sys_time<DateTicks>;

namespace savetext {

std::string fromInt(int v);
std::string fromFloat(float v);
std::string fromBool(bool v);
std::string fromDate(SaveDate d);

std::optional<int> toInt(std::string_view text);
std::optional<float> toFloat(std::string_view text);
std::optional<bool> toBool(std::string_view text);
std::optional<SaveDate> toDate(std::string_view text);

// The date an absent or unreadable date reads as: 1990-01-01.
SaveDate fallbackDate();
SaveDate now();

}  // namespace savetext
}  // namespace dravio
