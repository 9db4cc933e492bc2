#include "platform/localserver.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace tb::platform {

QString localServerName(const QString& privateFolder, const QString& stem) {
    return privateFolder + u'/' + stem + QStringLiteral(".sock");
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
