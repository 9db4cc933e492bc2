#pragma once

#include <QIcon>

namespace tb {
// The program's icon: a yellow note held by a red tack, 32 × 32.
QIcon programIcon();
} // namespace tb
