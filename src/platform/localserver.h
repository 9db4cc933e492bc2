// Where a second start finds the running copy, and whether what answers
// there is the user's own.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tb::platform {

// The name the running copy listens on, for QLocalServer and QLocalSocket.
// On POSIX a socket file `stem`.sock in the user's private folder, which only
// they can reach. On Windows a named pipe: pipe names are one namespace for
// the whole machine, so the name carries the user's security identifier
// (SID) and two users' copies never meet; empty when the SID is unknown.
QString localServerName(const QString& privateFolder, const QString& stem);

// Why the peer of a connected local socket (QLocalSocket::socketDescriptor())
// must not be told anything: it runs as another user, or who it runs as
// cannot be found out. Empty when it is the current user's own.
QString localServerOwnerProblem(qintptr descriptor);

} // namespace tb::platform
