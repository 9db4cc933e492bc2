// On Windows the running copy listens on a named pipe, whose names are one
// namespace for the whole machine: the name is a new random one at every
// start, carries the user's SID, and is found in a file of the user's
// private folder, so no other user can make a pipe of that name first.
#include <QtTest>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <future>
#include <windows.h>

#include <sddl.h>
#include <vector>

#include "handover/messages.h"
#include "platform/localserver.h"

using tb::handover::InstanceMessage;
using tb::handover::SendResult;
using namespace std::chrono_literals;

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

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sends on a thread of its own while this one serves.
SendResult send(const QString& name, const InstanceMessage& message,
                std::chrono::milliseconds patience) {
    auto sent = std::async(std::launch::async, [=] {
        return tb::handover::sendMessage(name, message, [] { return true; }, patience);
    });
    while (sent.wait_for(5ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return sent.get();
}

} // namespace

class TestLocalServerWindows : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

  private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // The file in the private folder names the pipe; the name is the
    // user's and new at every start.
    void pipeNameIsRandomAndWrittenDown() {
        const QString sid = ownSid();
        QVERIFY(sid.startsWith(QStringLiteral("S-1-")));
        const QString file = tb::platform::localServerName(folder_.path(), "0123abcd");
        QCOMPARE(file, folder_.path() + "/0123abcd.pipe");
        QStringList names;
        for (int i = 0; i < 2; ++i) {
            QLocalServer server;
            QCOMPARE(tb::platform::listenLocalServer(server, file), QString());
            const QString name = QString::fromUtf8(contentsOf(file));
            QCOMPARE(server.serverName(), name);
            QVERIFY2(QRegularExpression(QStringLiteral("^tackbloom-%1-[0-9a-f]{32}$")
                                            .arg(QRegularExpression::escape(sid)))
                         .match(name)
                         .hasMatch(),
                     qPrintable(name));
            names << name;
        }
        QVERIFY(names[0] != names[1]);
    }

    // A pipe already made at the name anyone could work out (the user's SID
    // and the folder's key) is never talked to: the message goes to the
    // running copy's own pipe.
    void pipeAtTheGuessableNameIsIgnored() {
        const QString stem = "squatted";
        QLocalServer squatter;
        QVERIFY(squatter.listen(QStringLiteral("tackbloom-%1-%2").arg(ownSid(), stem)));
        QSignalSpy squatted(&squatter, &QLocalServer::newConnection);
        const QString file = tb::platform::localServerName(folder_.path(), stem);
        tb::handover::MessageServer server(file);
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        std::vector<InstanceMessage> taken;
        server.deliverTo([&](const InstanceMessage& m) {
            taken.push_back(m);
            return true;
        });
        for (int i = 0; i < 3; ++i) {
            const SendResult sent = send(file, {InstanceMessage::Exit, {}}, 5s);
            QVERIFY2(sent.outcome == SendResult::Delivered, qPrintable(sent.error));
        }
        QCOMPARE(taken.size(), std::size_t(3));
        QCOMPARE(squatted.count(), 0);
    }

    // A file left by a copy that died, or one naming a pipe that is not of
    // this user's copies: nothing is sent anywhere, and the second start
    // says it was not delivered once its patience is spent.
    void staleOrForeignNameIsNotTalkedTo_data() {
        QTest::addColumn<QString>("pipe");
        QTest::newRow("left by a copy that died")
            << QStringLiteral("tackbloom-%1-00000000000000000000000000000000").arg(ownSid());
        QTest::newRow("another user's") << QStringLiteral("tackbloom-S-1-5-21-1-2-3-1001-abcd");
        QTest::newRow("not ours at all") << QStringLiteral("something-else");
    }
    void staleOrForeignNameIsNotTalkedTo() {
        QFETCH(QString, pipe);
        // Whatever listens at the name written down, when it is not the
        // user's own copy's, hears nothing.
        QLocalServer other;
        const bool listening = !pipe.contains("0000000000") && other.listen(pipe);
        QSignalSpy connections(&other, &QLocalServer::newConnection);
        const QString file = tb::platform::localServerName(folder_.path(), "stale");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pipe.toUtf8());
        }
        const SendResult sent = send(file, {InstanceMessage::Show, {}}, 1s);
        QCOMPARE(sent.outcome, SendResult::NotDelivered);
        if (listening) QCOMPARE(connections.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLocalServerWindows)
#include "test_localserver_windows.moc"
