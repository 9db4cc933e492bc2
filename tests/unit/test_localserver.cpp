// The name a second start finds the running copy by, and the sender's check
// that what answers there is the user's own.
#include <QtTest>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <future>

#include "handover/messages.h"
#include "platform/localserver.h"

using tb::handover::InstanceMessage;
using tb::handover::SendResult;
using namespace std::chrono_literals;

class TestLocalServer : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Unique per run: pipe names are not in the folder, and a run must not
    // meet one left by another.
    QString stem() const { return QFileInfo(folder_.path()).fileName(); }

  private slots:
    void ownCopyIsTalkedTo() {
        QVERIFY(folder_.isValid());
        const QString name = tb::platform::localServerName(folder_.path(), stem());
        QVERIFY(!name.isEmpty());
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const QString error = tb::platform::listenLocalServer(server, name);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QLocalSocket client;
        tb::platform::connectLocalSocket(client, name);
        QVERIFY2(client.waitForConnected(2000), qPrintable(client.errorString()));
        QCOMPARE(tb::platform::localServerOwnerProblem(client.socketDescriptor()), QString());
    }

    // What cannot be asked who runs it is not talked to.
    void unknownPeerIsRefused() {
        QVERIFY(!tb::platform::localServerOwnerProblem(-1).isEmpty());
        QLocalSocket unconnected;
        QVERIFY(!tb::platform::localServerOwnerProblem(unconnected.socketDescriptor()).isEmpty());
    }

    // The whole hand-over through the name: the check lets the user's own
    // copy have its message. Also from a private folder deep enough that
    // the socket's path is longer than a socket address holds (108 bytes).
    void messageReachesOwnCopy_data() {
        QTest::addColumn<int>("depth");
        QTest::newRow("a short path") << 0;
        QTest::newRow("a path of more than 120 bytes") << 120;
    }
    void messageReachesOwnCopy() {
        QFETCH(int, depth);
        QString folder = folder_.path();
        while (folder.size() < folder_.path().size() + depth)
            folder += QStringLiteral("/a-folder-with-a-long-name");
        QVERIFY(QDir().mkpath(folder));
        const QString name = tb::platform::localServerName(folder, stem() + "m");
        QVERIFY(name.size() > depth);
        tb::handover::MessageServer server(name);
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        std::vector<InstanceMessage> taken;
        server.deliverTo([&](const InstanceMessage& m) {
            taken.push_back(m);
            return true;
        });
        auto sent = std::async(std::launch::async, [&] {
            return tb::handover::sendMessage(
                name, {InstanceMessage::Add, "Buy milk"}, [] { return true; }, 5s);
        });
        QDeadlineTimer limit(15s);
        while (sent.wait_for(5ms) != std::future_status::ready && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const SendResult result = sent.get();
        QVERIFY2(result.outcome == SendResult::Delivered, qPrintable(result.error));
        QCOMPARE(taken.size(), std::size_t(1));
        QCOMPARE(taken[0], (InstanceMessage{InstanceMessage::Add, "Buy milk"}));
        // Where the user looks for it: in the private folder, by its name.
        QVERIFY(QFileInfo::exists(name));
    }
};

QTEST_GUILESS_MAIN(TestLocalServer)
#include "test_localserver.moc"
