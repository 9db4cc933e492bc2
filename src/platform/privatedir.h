// The user's private folder on this machine: where the lock on a notes
// folder and what a second start finds the running copy by are kept, out of
// reach of every other user.
#pragma once

#include <QString>

namespace tb::platform {

struct PrivateDirectory {
    QString path;  // empty when there is none
    QString error; // why there is none; empty when there is
};

// One folder for every start of the user, whatever the session set in its
// environment: on Linux ~/.local/state/tackbloom of the home the user
// database gives the account (not $HOME, $XDG_STATE_HOME, $TMPDIR or
// $XDG_RUNTIME_DIR, which differ between a desktop, ssh, su, cron and
// systemd units, and not the shared temporary folder, where another user
// may take the name first and a cleaner removes files). Made with mode
// 0700; used only when it is a folder of the user's that no one else may
// write in. On Windows the local application data folder, which is the
// user's alone.
PrivateDirectory userPrivateDirectory();

} // namespace tb::platform
