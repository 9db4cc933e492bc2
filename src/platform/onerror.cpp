#include "platform/onerror.h"

namespace tb::platform {

namespace {
int g_lastError = 0;
}

int lastError() {
    return g_lastError;
}
void clearError() {
    g_lastError = 0;
}
void setLastError(int number) {
    g_lastError = number;
}

} // namespace tb::platform
