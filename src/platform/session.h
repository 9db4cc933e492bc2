// Requests to end the program that come from outside it: SIGTERM, SIGINT,
// SIGHUP and the end of the desktop session.
#pragma once

#include <functional>

namespace tb::platform {

// Runs `shutdown` on the UI thread for each such request.
void onShutdownRequest(std::function<void()> shutdown);

// Ends the process with `code` once the program has finished its work, without
// closing every window one by one: the window system removes them with the
// connection, and the toolkit's own teardown waits on it for each window
// (with hundreds of notes it took longer than saving them all). Returns, and
// leaves the teardown to the caller, while the clipboard holds text copied
// from a note: the toolkit's teardown hands it to a clipboard manager.
void endProcess(int code);

} // namespace tb::platform
