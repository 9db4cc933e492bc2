// On Windows the running copy listens on a named pipe, whose names are one
// namespace for the whole machine: the name carries the user's SID.
#include <QtTest>

#include <windows.h>

#include <sddl.h>
#include <vector>

#include "platform/localserver.h"

namespace {

// The SID of this process's user, the way an administrator's tool shows it.
QString ownSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    QString result;
    wchar_t* text = nullptr;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        result = QString::fromWCharArray(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return result;
}

} // namespace

class TestLocalServerWindows : public QObject {
    Q_OBJECT

  private slots:
    void nameCarriesTheUsersSid() {
        const QString sid = ownSid();
        QVERIFY(sid.startsWith(QStringLiteral("S-1-")));
        const QString name = tb::platform::localServerName(QStringLiteral("C:/a"), "0123abcd");
        QCOMPARE(name, QStringLiteral("tackbloom-%1-0123abcd").arg(sid));
        // Not a path: a pipe name may hold no backslash, and the private
        // folder has no part in it, so every session of the user meets it.
        QCOMPARE(tb::platform::localServerName(QStringLiteral("D:/b/c"), "0123abcd"), name);
        QVERIFY(tb::platform::localServerName(QStringLiteral("C:/a"), "0123abce") != name);
    }
};

QTEST_GUILESS_MAIN(TestLocalServerWindows)
#include "test_localserver_windows.moc"
