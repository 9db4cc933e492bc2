/*
 * Remembers the error number of the last skipped step in one variable shared by lastError,
 * clearError and setLastError, and logs each skip with its file, line and function.
 */
#include "platform/onerror.h"

#include <QFileInfo>

// Info messages are off by default, so stepSkipped's report shows only when logging rules turn
// info on.
Q_LOGGING_CATEGORY(lcSkipped, "tackbloom.skipped", QtWarningMsg)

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

void stepSkipped(int number, const std::source_location& where, const char* what) noexcept {
    // The number is stored before logging, so it is kept even if logging throws.
    setLastError(number);
    // Must not throw: it runs inside the handler of the failure it reports.
    try {
        qCInfo(lcSkipped).noquote().nospace()
            << "error " << number << " at "
            << QFileInfo(QString::fromUtf8(where.file_name())).fileName() << ':' << where.line()
            << " in " << where.function_name() << (what ? QStringLiteral(": ") : QString())
            << (what ? QString::fromUtf8(what) : QString());
    } catch (...) {
    }
}

} // namespace tb::platform
