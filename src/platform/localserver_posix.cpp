#include "platform/localserver.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutex>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace tb::platform {

namespace {

// Qt's name for the socket at `path`. A socket's address holds at most 108
// bytes, which a deep home exceeds: then the same file is named through
// this process's handle on its folder (/proc/self/fd/N/stem.sock), which
// is short whatever the folder's depth. The handle stays open for the life
// of the process: Qt removes the socket by this name when the server closes.
QString reachable(const QString& path) {
    // Qt binds in a new folder beside the socket first, with a name no
    // longer than the socket's: the same room does for both.
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un{}.sun_path))) return path;
    static QMutex mutex;
    static QHash<QString, int> folders;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QMutexLocker locked(&mutex);
    int fd = folders.value(folder, -1);
    if (fd < 0) {
        fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return path; // Qt then says the name is too long
        folders.insert(folder, fd);
    }
    return QStringLiteral("/proc/self/fd/%1/%2").arg(fd).arg(info.fileName());
}

} // namespace

QString localServerName(const QString& privateFolder, const QString& stem) {
    return privateFolder + u'/' + stem + QStringLiteral(".sock");
}

QString listenLocalServer(QLocalServer& server, const QString& name) {
    const QString qtName = reachable(name);
    QLocalServer::removeServer(qtName);
    if (server.listen(qtName)) return {};
    return server.errorString();
}

void connectLocalSocket(QLocalSocket& socket, const QString& name) {
    socket.connectToServer(reachable(name));
}

QString localServerOwnerProblem(qintptr descriptor) {
    // The private folder already keeps others out; the peer's credentials
    // are asked as well, since a folder's checks cannot see a socket handed
    // in some other way.
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return QStringLiteral("who runs it cannot be found out: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (peer.uid != ::geteuid())
        return QStringLiteral("it runs as user %1, not as this user").arg(peer.uid);
    return {};
}

} // namespace tb::platform
