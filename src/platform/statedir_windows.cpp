#include "platform/statedir.h"

#include <QDir>
#include <QStandardPaths>

namespace tb::platform {

QString userStateDirectory() {
    // The local (not roaming) application data: what is kept here belongs
    // to this machine's notes.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("/Tackbloom");
}

} // namespace tb::platform
