#include "platform/privatedir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tb::platform {

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The home of the account this process runs as, from the user database.
QString accountHome(QString* why) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) ==
           ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found) {
        *why = QStringLiteral("user %1 is not in the user database%2")
                   .arg(::getuid())
                   .arg(error ? QStringLiteral(": ") + errorText(error) : QString());
        return {};
    }
    const QString home = QFile::decodeName(entry.pw_dir);
    if (home.isEmpty() || QDir::isRelativePath(home)) {
        *why = QStringLiteral("user %1 has no home folder in the user database").arg(::getuid());
        return {};
    }
    return QDir::cleanPath(home);
}

QString octal(mode_t mode) {
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Why `path` cannot be the private folder; empty when it can. It is in the
// user's home, where only the user makes things: a link there is the
// user's own doing and is followed.
QString problem(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return errorText(errno);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("it is not a folder");
    if (st.st_uid != ::geteuid()) return QStringLiteral("it belongs to user %1").arg(st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("others may write in it (mode %1)").arg(octal(st.st_mode));
    return {};
}

} // namespace

PrivateDirectory userPrivateDirectory() {
    QString why;
    const QString home = accountHome(&why);
    if (home.isEmpty()) return {{}, why};
    const QString path = home + QStringLiteral("/.local/state/tackbloom");
    const QByteArray native = QFile::encodeName(path);
    // The home itself is never made here: one that is not there is no home.
    if (!QFileInfo(home).isDir())
        return {{}, QStringLiteral("the home folder %1 is not there").arg(home)};
    if (!QDir().mkpath(home + QStringLiteral("/.local/state")))
        return {{}, QStringLiteral("%1/.local/state cannot be made").arg(home)};
    if (::mkdir(native.constData(), 0700) == 0) {
        // A umask could have taken bits the owner needs; the folder is new
        // and ours, so setting its mode again is safe.
        ::chmod(native.constData(), 0700);
    } else if (errno != EEXIST) {
        return {{}, QStringLiteral("%1 cannot be made: %2").arg(path, errorText(errno))};
    }
    why = problem(path);
    if (!why.isEmpty()) return {{}, QStringLiteral("%1 cannot be used: %2").arg(path, why)};
    return {path, {}};
}

} // namespace tb::platform
