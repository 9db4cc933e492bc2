// Seams into saving, for tests only: the program never sets them.
#pragma once

#include <QString>
#include <functional>

namespace tb::store::savehooks {

// Called with the file a checked save is about to replace or make, after the
// last check of what it holds and just before each rename that puts the
// staged copy in its place (and before the swap back, when a late change
// came out of the swap), so a test can play a sync tool that lands at that
// very moment.
extern std::function<void(const QString& target)> beforeReplace;

// While true, every exchange of names counts as refused, as on a file system
// that cannot swap two names; saves then check, then rename.
extern bool refuseExchange;

// While not empty, the last step of every save (the swap or rename that puts
// its staged copy in place) fails with this reason, as in a shared folder
// whose sticky bit keeps another user's note from being replaced.
extern QString failPutInPlace;

// Called with the path of every note file the program reads whole, so a test
// can tell that something was, or was not, read.
extern std::function<void(const QString& path)> onRead;

} // namespace tb::store::savehooks
