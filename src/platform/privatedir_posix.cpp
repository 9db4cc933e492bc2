#include "platform/privatedir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/statedir.h"

namespace tb::platform {

namespace {

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString octal(mode_t mode) {
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Why the folder that holds `path` would let someone else rename `path`
// away and put one of their own in its place; empty when it would not.
QString parentProblem(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    struct stat st {};
    if (::stat(QFile::encodeName(parent).constData(), &st) != 0)
        return QStringLiteral("%1: %2").arg(parent, errorText(errno));
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to user %2").arg(parent).arg(st.st_uid);
    // The sticky bit keeps others from renaming what is not theirs (/tmp).
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return QStringLiteral("others may rename what is in %1 (mode %2, no sticky bit)")
            .arg(parent, octal(st.st_mode));
    return {};
}

// Why `path`, as found, cannot be the private folder; empty when it can.
// Looked at through a descriptor opened without following a link, so what
// is checked is the folder itself and not where a link points.
QString firstChoiceProblem(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (::lstat(native.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a symbolic link");
            if (!S_ISDIR(st.st_mode)) return QStringLiteral("it is not a folder");
        }
        return errorText(error);
    }
    struct stat st {};
    const int statted = ::fstat(fd, &st);
    const int error = errno;
    ::close(fd);
    if (statted != 0) return errorText(error);
    if (st.st_uid != ::geteuid()) return QStringLiteral("it belongs to user %1").arg(st.st_uid);
    if ((st.st_mode & 07777) != 0700)
        return QStringLiteral("its mode is %1, not 0700").arg(octal(st.st_mode));
    return parentProblem(path);
}

// The state folder is in the home, where only the user makes things: a link
// there is the user's own doing and is followed.
QString fallbackProblem(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return errorText(errno);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("it is not a folder");
    if (st.st_uid != ::geteuid()) return QStringLiteral("it belongs to user %1").arg(st.st_uid);
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("others may write in it (mode %1)").arg(octal(st.st_mode));
    return {};
}

// Makes the folder's last part with mode 0700; one already there is left as
// it is, for the checks to judge.
QString makePrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) {
        // A umask could have taken bits the owner needs; the folder is new
        // and ours, so setting its mode again is safe.
        ::chmod(native.constData(), 0700);
        return {};
    }
    if (errno == EEXIST) return {};
    return QStringLiteral("it cannot be made: %1").arg(errorText(errno));
}

} // namespace

PrivateDirectory userPrivateDirectory() {
    // Not under the home or the runtime folder: a session with another home
    // or no runtime folder (a login over ssh, su) meets the same folder.
    const QString first = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/tackbloom-") +
                          QString::number(::getuid());
    QString firstProblem = makePrivate(first);
    if (firstProblem.isEmpty()) firstProblem = firstChoiceProblem(first);
    if (firstProblem.isEmpty()) return {first, {}};

    const QString state = userStateDirectory();
    const QString why = QStringLiteral("%1 is not used (%2)").arg(first, firstProblem);
    QString stateProblem;
    if (!QDir().mkpath(QFileInfo(state).absolutePath()))
        stateProblem = QStringLiteral("its parent cannot be made");
    else
        stateProblem = makePrivate(state);
    if (stateProblem.isEmpty()) stateProblem = fallbackProblem(state);
    if (stateProblem.isEmpty())
        return {state, why + QStringLiteral("; using %1 instead").arg(state)};
    return {{}, why + QStringLiteral("; nor can %1 be used (%2)").arg(state, stateProblem)};
}

} // namespace tb::platform
