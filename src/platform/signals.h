// Requests to end that reach the process as signals, where the system has
// them. Internal to the platform layer: session.h is the interface.
#pragma once

#include <functional>
#include <memory>

namespace tb::platform {

// Runs `request` on the UI thread for each SIGTERM, SIGINT or SIGHUP.
void onTerminationSignal(std::shared_ptr<std::function<void()>> request);

} // namespace tb::platform
