// The name a second start finds the running copy by, and the sender's check
// that what answers there is the user's own.
#include <QtTest>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <future>

#include "platform/localserver.h"
#include "store/messages.h"

using tb::store::InstanceMessage;
using tb::store::SendResult;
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
        QLocalServer::removeServer(name);
        QVERIFY2(server.listen(name), qPrintable(server.errorString()));

        QLocalSocket client;
        client.connectToServer(name);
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
    // copy have its message.
    void messageReachesOwnCopy() {
        const QString name = tb::platform::localServerName(folder_.path(), stem() + "m");
        tb::store::MessageServer server(name);
        QVERIFY2(server.listen(), qPrintable(server.errorString()));
        std::vector<InstanceMessage> taken;
        server.deliverTo([&](const InstanceMessage& m) {
            taken.push_back(m);
            return true;
        });
        auto sent = std::async(std::launch::async, [&] {
            return tb::store::sendMessage(
                name, {InstanceMessage::Add, "Buy milk"}, [] { return true; }, 5s);
        });
        QDeadlineTimer limit(15s);
        while (sent.wait_for(5ms) != std::future_status::ready && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const SendResult result = sent.get();
        QVERIFY2(result.outcome == SendResult::Delivered, qPrintable(result.error));
        QCOMPARE(taken.size(), std::size_t(1));
        QCOMPARE(taken[0], (InstanceMessage{InstanceMessage::Add, "Buy milk"}));
    }
};

QTEST_GUILESS_MAIN(TestLocalServer)
#include "test_localserver.moc"
