#include "platform/statedir.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/system.h"

namespace tb::platform {

QString userStateDirectory() {
    // Read by hand: Qt 6.4 knows no state location. A relative value is
    // invalid by the base directory rules and is ignored.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base) + QStringLiteral("/tackbloom");
}

QString userDataDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace tb::platform
