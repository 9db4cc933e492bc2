#include "platform/autostart.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/system.h"

namespace tb::platform {

QString autostartDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

namespace {

// The target quoted for a desktop entry's Exec key, so that no character of
// the path can change the command.
QString desktopExecQuote(const QString& path) {
    // Inside double quotes the Exec rules want ", `, $ and \ escaped...
    QString quoted;
    for (QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    // ...and the value as a whole is a string, whose own escapes come first.
    QString value;
    for (QChar c : quoted) {
        switch (c.unicode()) {
        case '\\':
            value += QStringLiteral("\\\\");
            break;
        case '\n':
            value += QStringLiteral("\\n");
            break;
        case '\r':
            value += QStringLiteral("\\r");
            break;
        case '\t':
            value += QStringLiteral("\\t");
            break;
        case '%':
            value += QStringLiteral("%%");
            break; // field codes start with %
        default:
            value += c;
        }
    }
    return value;
}

} // namespace

bool createAutostartEntry(const QString& name, const QString& target, const QString& arguments) {
    const QString dir = autostartDirectory();
    if (!QDir().mkpath(dir)) return false;
    QString exec = desktopExecQuote(target);
    if (!arguments.isEmpty()) exec += u' ' + desktopExecQuote(arguments);
    QString safeName = name;
    safeName.replace(u'/', u'_').replace(u'\n', u' ');
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(safeName, exec);
    // Written whole or not at all: a session must never start half an entry.
    QSaveFile file(dir + u'/' + safeName + QStringLiteral(".desktop"));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = entry.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tb::platform
