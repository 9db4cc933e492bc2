// The user's private folder on this machine: where the lock on a notes
// folder and the socket a second start talks through are kept, out of reach
// of every other user.
#pragma once

#include <QString>

namespace tb::platform {

struct PrivateDirectory {
    QString path;   // empty when no folder could serve
    QString reason; // why the first choice was not used; empty when it was
};

// First choice, shared by every session of the user whatever its home:
// $TMPDIR/tackbloom-UID (by default /tmp/tackbloom-UID), made with mode 0700
// and used only when it is a real folder, not a link, owned by the user,
// with mode 0700, in a folder nobody else may rename it out of. Otherwise the
// user's state folder (userStateDirectory(), in the home), when that is the
// user's own and no one else may write in it. On Windows the state folder,
// which is the user's alone.
PrivateDirectory userPrivateDirectory();

} // namespace tb::platform
