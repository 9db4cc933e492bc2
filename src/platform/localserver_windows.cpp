#include "platform/localserver.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QSaveFile>
#include <windows.h>

#include <sddl.h>
#include <vector>

#include "platform/winhandle.h"

namespace tb::platform {

namespace {

QString lastError() {
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed()
                             : QStringLiteral("error %1").arg(code);
    if (text) ::LocalFree(text);
    return message;
}

// The token user of a process, as a buffer holding a TOKEN_USER; empty when
// it cannot be read.
std::vector<char> tokenUser(HANDLE process) {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &raw)) return {};
    const Handle token(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<char> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    return buffer;
}

PSID sidOf(std::vector<char>& user) {
    return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
}

QString sidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text)) return {};
    const QString result = QString::fromWCharArray(text);
    ::LocalFree(text);
    return result;
}

// The start of every pipe name of this user's copies; empty when the
// user's SID cannot be read. Qt puts the name under \\.\pipe\.
QString ownPipePrefix() {
    std::vector<char> user = tokenUser(::GetCurrentProcess());
    if (user.empty()) return {};
    const QString sid = sidText(sidOf(user));
    if (sid.isEmpty()) return {};
    return QStringLiteral("tackbloom-%1-").arg(sid);
}

} // namespace

QString localServerName(const QString& privateFolder, const QString& stem) {
    return privateFolder + u'/' + stem + QStringLiteral(".pipe");
}

QString listenLocalServer(QLocalServer& server, const QString& name) {
    // A new name at every start, known only to what can read the user's
    // private folder: no other user can make a pipe of that name first. (Qt
    // makes the pipe without FILE_FLAG_FIRST_PIPE_INSTANCE, so a name
    // another user had taken would be joined, not refused.) The user's SID
    // in it keeps it apart from every other user's.
    const QString prefix = ownPipePrefix();
    if (prefix.isEmpty()) return QStringLiteral("this user's SID cannot be read: %1").arg(lastError());
    QString random;
    for (int i = 0; i < 4; ++i)
        random += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                           QLatin1Char('0'));
    const QString pipe = prefix + random;
    if (!server.listen(pipe)) return server.errorString();
    // Written only once the pipe is there: a second start that reads the
    // name finds the pipe.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(pipe.toUtf8()) < 0 || !file.commit()) {
        const QString why = file.errorString();
        server.close();
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(name), why);
    }
    return {};
}

void connectLocalSocket(QLocalSocket& socket, const QString& name) {
    // Only a name of this user's pipes, as the running copy wrote it. With
    // none (not written yet, or the folder unreadable) no pipe is opened at
    // all, not even one of a made-up name someone else could have made: Qt
    // refuses the empty name, the connection fails, and is tried again.
    QFile file(name);
    QString pipe;
    if (file.open(QIODevice::ReadOnly)) pipe = QString::fromUtf8(file.read(256)).trimmed();
    const QString prefix = ownPipePrefix();
    if (prefix.isEmpty() || !pipe.startsWith(prefix) || pipe.contains(u'\\'))
        pipe.clear();
    socket.connectToServer(pipe);
}

QString localServerOwnerProblem(qintptr descriptor) {
    // The pipe's far end is a process: who runs it is its token's user. The
    // pipe's own security descriptor cannot be read through the client's
    // handle, which Qt opens for reading and writing only.
    ULONG pid = 0;
    if (!::GetNamedPipeServerProcessId(reinterpret_cast<HANDLE>(descriptor), &pid))
        return QStringLiteral("which process runs it cannot be found out: %1").arg(lastError());
    const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process.valid())
        return QStringLiteral("who runs it (process %1) cannot be found out: %2")
            .arg(pid)
            .arg(lastError());
    std::vector<char> theirs = tokenUser(process.get());
    if (theirs.empty())
        return QStringLiteral("who runs it (process %1) cannot be found out: %2")
            .arg(pid)
            .arg(lastError());
    std::vector<char> ours = tokenUser(::GetCurrentProcess());
    if (ours.empty()) return QStringLiteral("this user cannot be found out: %1").arg(lastError());
    if (!::EqualSid(sidOf(theirs), sidOf(ours)))
        return QStringLiteral("process %1 runs as %2, not as this user (%3)")
            .arg(pid)
            .arg(sidText(sidOf(theirs)), sidText(sidOf(ours)));
    return {};
}

} // namespace tb::platform
