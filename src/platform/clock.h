// The program's one reading of the clock, so a test can stop time.
#pragma once

#include <QDateTime>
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

} // namespace tb::platform
