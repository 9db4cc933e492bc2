/*
 * Answers every reading of the clock the program takes. While `fixed` or `fixedSteady` is set,
 * that value is returned in place of the system clock. The day count and the steady milliseconds
 * are set separately, so a test can fix either one alone.
 */
#include "platform/clock.h"

#include <QElapsedTimer>
#include <cmath>

#include "platform/rounding.h"

namespace tb::platform {

namespace {
std::optional<double> fixed;
std::optional<qint64> fixedSteady;

// The day count's day 0.
const QDate& dayZero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}
} // namespace

double nowAsDayCount() {
    if (fixed) return *fixed;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return dayCount(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

QDateTime currentDateTime() {
    if (!fixed) return QDateTime::currentDateTime();
    // Whole seconds from day 0, so a time of day never rounds up to 24:00.
    const auto seconds = static_cast<qint64>(std::llround(*fixed * 86400.0));
    // Rounds towards minus infinity, so a time before day 0 keeps a positive time of day. For -1
    // second, days is -1 and secondOfDay is 86399, giving 29 December 1899 23:59:59. For 1.5, days
    // is 1 and secondOfDay is 43200, giving 31 December 1899 12:00.
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int secondOfDay = static_cast<int>(seconds - days * 86400);
    return QDateTime(dayZero().addDays(days), QTime(0, 0).addSecs(secondOfDay), Qt::LocalTime);
}

void setClock(std::optional<double> dayCount) {
    fixed = dayCount;
}

qint64 steadyMs() {
    if (fixedSteady) return *fixedSteady;
    // Started on the first unfixed call, so readings count from that call rather than from program
    // start.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

void setSteadyClock(std::optional<qint64> ms) {
    fixedSteady = ms;
}

} // namespace tb::platform
