#include "platform/statedir.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/system.h"

namespace tb::platform {

namespace {

// The local (not roaming) application data, named as the program is named
// on this system: what is kept here belongs to this machine.
QString localAppData() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("/Tackbloom");
}

} // namespace

QString userStateDirectory() {
    return localAppData();
}

QString userDataDirectory() {
    return localAppData();
}

} // namespace tb::platform
