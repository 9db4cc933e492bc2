// The program's one reading of the clock, so a test can stop time.
#pragma once

#include <QDateTime>
#include <optional>

namespace tb::platform {

// The local date and time as a day count since 30 December 1899, the time of
// day as the fraction, to whole seconds; the set time while one is set.
double nowAsDayCount();

// The same moment as a local date and time, to whole seconds.
QDateTime nowAsDateTime();

// Fixes what nowAsDayCount() answers; std::nullopt gives the real clock back.
void setClock(std::optional<double> dayCount);

} // namespace tb::platform
