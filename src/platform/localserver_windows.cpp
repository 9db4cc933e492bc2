#include "platform/localserver.h"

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

} // namespace

QString localServerName(const QString& /*privateFolder*/, const QString& stem) {
    std::vector<char> user = tokenUser(::GetCurrentProcess());
    if (user.empty()) return {};
    const QString sid = sidText(sidOf(user));
    if (sid.isEmpty()) return {};
    // Qt puts it under \\.\pipe\.
    return QStringLiteral("tackbloom-%1-%2").arg(sid, stem);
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
