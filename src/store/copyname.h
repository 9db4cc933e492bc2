// Names of the copies the program makes of a note: a conflict copy beside a
// note that changed under the user's change, a rescued copy of one that could
// not be saved. Every name made here fits the file system's limit on one
// name, so a copy is never skipped because of its note's name.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace tb::store {

// The name for a copy of a note that could not replace its file, e.g.
// "shopping (conflict 2026-12-13 10.42).txt"; while `taken` says a name is in
// use, " 2", " 3"... are added inside the parentheses. `why` names the kind
// of copy: "shopping (unsaved 2026-12-13 10.42).txt" for a rescued one. A
// note's name too long to take the addition is shortened at a character
// boundary; one that cannot be shortened enough (a long extension) gives way
// to "note".
QString conflictName(const QString& noteFileName, const QDateTime& when,
                     const std::function<bool(const QString&)>& taken,
                     const QString& why = QStringLiteral("conflict"));
// The same, at the time the program's clock (platform/clock.h) gives.
QString conflictName(const QString& noteFileName, const std::function<bool(const QString&)>& taken);

// A copy's name with " n" added inside its last parentheses:
// "a (unsaved 2026-12-13 10.42).txt" → "a (unsaved 2026-12-13 10.42 2).txt",
// shortened as conflictName shortens.
QString numberedName(const QString& copyName, int n);

// Whether the name fits the file system's limit on one name (255 bytes on
// Linux, 255 UTF-16 units on Windows).
bool nameFits(const QString& name);

} // namespace tb::store
