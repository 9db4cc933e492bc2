// Where a second start finds the running copy, and whether what answers
// there is the user's own.
#pragma once

#include <QString>
#include <QtGlobal>

class QLocalServer;
class QLocalSocket;

namespace tb::platform {

// The file in the user's private folder that a second start finds the
// running copy by, for the stem `stem`. On POSIX the socket itself,
// `stem`.sock. On Windows `stem`.pipe, which holds the name of the running
// copy's named pipe: pipe names are one namespace for the whole machine,
// and a name anyone could work out could be taken first by another user.
QString localServerName(const QString& privateFolder, const QString& stem);

// Makes `server` listen where `name` (localServerName()) says, replacing
// what a copy that died left there. Empty when it listens, else why not.
QString listenLocalServer(QLocalServer& server, const QString& name);

// Starts connecting `socket` to the server that listens where `name` says;
// it ends with QLocalSocket's error when none does.
void connectLocalSocket(QLocalSocket& socket, const QString& name);

// Why the peer of a connected local socket (QLocalSocket::socketDescriptor())
// must not be told anything: it runs as another user, or who it runs as
// cannot be found out. Empty when it is the current user's own.
QString localServerOwnerProblem(qintptr descriptor);

} // namespace tb::platform
