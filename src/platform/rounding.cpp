/*
 * Converts doubles to 32-bit integers with ties going to the even neighbour, so 2.5 becomes 2 and
 * 3.5 becomes 4, and converts calendar times to fractional day counts.
 */
#include "platform/rounding.h"

#include <chrono>
#include <cmath>

namespace tb {

std::optional<std::int32_t> toInt32HalfEven(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    double r = std::nearbyint(value);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(r);
}

double dayCount(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Example: 1 January 1900 at 12:00:00 is 2 whole days after this epoch plus 43200/86400, which
    // gives 2.5.
    const auto epoch = sys_days{December / 30 / 1899};
    const auto date = sys_days{std::chrono::year{year} / month / day};
    const double days = static_cast<double>((date - epoch).count());
    return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

} // namespace tb
