// The program's one reading of the clock, so a test can stop time.
#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <optional>

namespace tb::platform {

// The local date and time as a day count since 30 December 1899, the time of
// day as the fraction, to whole seconds; the set time while one is set.
double nowAsDayCount();

// The local date and time, as QDateTime::currentDateTime() gives it; the set
// time (local, to whole seconds) while one is set. Every "now" the program
// writes down (names, trash dates, the age of files) comes from here.
QDateTime currentDateTime();

// Fixes what nowAsDayCount() and currentDateTime() answer; std::nullopt
// gives the real clock back.
void setClock(std::optional<double> dayCount);

// Milliseconds on a clock that only goes forward and knows no time of day,
// for how long something has lasted; the set value while one is set.
qint64 steadyMs();

// Fixes what steadyMs() answers; std::nullopt gives the real clock back.
void setSteadyClock(std::optional<qint64> ms);

} // namespace tb::platform
