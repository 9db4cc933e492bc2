#include "platform/signals.h"

namespace tb::platform {

// Windows sends a windowed program no signals: the end of the session comes
// as window messages, which Qt hands on as commitDataRequest and aboutToQuit
// (session.cpp listens to both).
void onTerminationSignal(std::shared_ptr<std::function<void()>>) {}

} // namespace tb::platform
