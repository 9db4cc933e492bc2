#include "platform/clock.h"

#include <ctime>

#include "platform/rounding.h"

namespace tb::platform {

namespace {
std::optional<double> fixed;
}

double nowAsDayCount() {
    if (fixed) return *fixed;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return dayCount(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec);
}

void setClock(std::optional<double> dayCount) {
    fixed = dayCount;
}

} // namespace tb::platform
