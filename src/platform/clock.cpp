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

QDateTime nowAsDateTime() {
    // Day 0 is 30 December 1899; the fraction is the time of day.
    const double days = nowAsDayCount();
    const auto whole = static_cast<qint64>(days);
    const qint64 seconds = qRound64((days - double(whole)) * 86400.0);
    return QDateTime(QDate(1899, 12, 30).addDays(whole), QTime(0, 0)).addSecs(seconds);
}

void setClock(std::optional<double> dayCount) {
    fixed = dayCount;
}

} // namespace tb::platform
