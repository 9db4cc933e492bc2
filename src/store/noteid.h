// A new note's file name, made from the moment it was added.
#pragma once

#include <QString>
#include <functional>

namespace tb::store {

// The day count with at most 15 significant digits and the locale's decimal
// separator, then ".txt".
QString noteIdFor(double dayCount);

// The id for a note added at `dayCount`; while `taken` says an id is in use,
// the next second's. Ids have whole seconds, so two notes added within one
// second still get a file each.
QString freeNoteId(double dayCount, const std::function<bool(const QString&)>& taken);

} // namespace tb::store
