// Number conversions shared by the record reader and the window layer.
// Plain C++: the record reader's fuzz target builds it without Qt.
#pragma once

#include <cstdint>
#include <optional>

namespace tb {

// Nearest integer, an exact half going to the even neighbour; nothing when
// the value is not finite or does not fit in 32 bits.
std::optional<std::int32_t> toInt32HalfEven(double value);

// A date and time as a day count since 30 December 1899, the time of day as
// the fraction.
double dayCount(int year, int month, int day, int hour, int minute, int second);

} // namespace tb
