// Requests to end the program that come from outside it: SIGTERM, SIGINT,
// SIGHUP and the end of the desktop session.
#pragma once

#include <functional>

namespace tb::platform {

// Runs `shutdown` on the UI thread for each such request.
void onShutdownRequest(std::function<void()> shutdown);

} // namespace tb::platform
