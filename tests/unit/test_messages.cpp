// What a second start of the program may tell the running copy, and how the
// running copy's socket treats everything else.
#include <QtTest>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "store/messages.h"

using tb::store::InstanceMessage;

Q_DECLARE_METATYPE(tb::store::InstanceMessage)

class TestMessages : public QObject {
    Q_OBJECT

    QTemporaryDir runtime_;
    QTemporaryDir notes_;

    // Sends raw bytes as a peer would, then closes (or not).
    static void sendRaw(const QString& path, const QByteArray& bytes, bool close = true) {
        auto* s = new QLocalSocket;
        s->connectToServer(path);
        QVERIFY(s->waitForConnected(2000));
        s->write(bytes);
        s->waitForBytesWritten(2000);
        if (close) {
            s->disconnectFromServer();
            delete s;
        } else {
            QTimer::singleShot(5000, s, [s] { s->deleteLater(); });
        }
    }

  private slots:
    void initTestCase() {
        qRegisterMetaType<InstanceMessage>();
        QVERIFY(runtime_.isValid() && notes_.isValid());
        QVERIFY(QFile::setPermissions(runtime_.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("show") << QByteArray("TACKBLOOM 1 SHOW\n") << true << 0 << QString();
        QTest::newRow("add") << QByteArray("TACKBLOOM 1 ADD\nBuy milk") << true << 1 << "Buy milk";
        QTest::newRow("add, no text") << QByteArray("TACKBLOOM 1 ADD\n") << true << 1 << QString();
        QTest::newRow("add, lines and accents")
            << QByteArray("TACKBLOOM 1 ADD\ncaf\xc3\xa9\r\nline 2") << true << 1
            << QString::fromUtf8("café\r\nline 2");
        QTest::newRow("show with more after it")
            << QByteArray("TACKBLOOM 1 SHOW\nrm -rf /") << false << 0 << QString();
        QTest::newRow("another command")
            << QByteArray("TACKBLOOM 1 EXIT\n") << false << 0 << QString();
        QTest::newRow("another version")
            << QByteArray("TACKBLOOM 2 SHOW\n") << false << 0 << QString();
        QTest::newRow("nothing") << QByteArray() << false << 0 << QString();
        QTest::newRow("not UTF-8")
            << QByteArray("TACKBLOOM 1 ADD\ncaf\xe9") << false << 0 << QString();
        QTest::newRow("NUL in the text")
            << QByteArray("TACKBLOOM 1 ADD\na\0b", 19) << false << 0 << QString();
        QTest::newRow("too big") << QByteArray("TACKBLOOM 1 ADD\n") +
                                        QByteArray(tb::store::kMaxMessageBytes, 'x')
                                 << false << 0 << QString();
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const auto m = tb::store::decodeMessage(bytes);
        QCOMPARE(m.has_value(), valid);
        if (!valid) return;
        QTEST(int(m->kind), "kind");
        QTEST(m->text, "text");
        QCOMPARE(tb::store::encodeMessage(*m), bytes);
    }

    void runningCopyTakesMessages() {
        tb::store::MessageServer server(notes_.path());
        QVERIFY(server.listen());
        // Only its user can reach it.
        const QFileInfo socket(server.socketPath());
        QCOMPARE(socket.absolutePath(), QFileInfo(runtime_.path()).absoluteFilePath());
        QCOMPARE(socket.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QSignalSpy spy(&server, &tb::store::MessageServer::received);
        QVERIFY(tb::store::sendMessage(notes_.path(), {InstanceMessage::Add, "Buy milk"}));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<InstanceMessage>(),
                 (InstanceMessage{InstanceMessage::Add, "Buy milk"}));
        QVERIFY(tb::store::sendMessage(notes_.path(), {InstanceMessage::Show, {}}));
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy[1][0].value<InstanceMessage>().kind, InstanceMessage::Show);
    }

    // Dropped without harm, and the next message still gets through.
    void badPeers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closes");
        QTest::newRow("says nothing and stays") << QByteArray() << false;
        QTest::newRow("a message, but never closes") << QByteArray("TACKBLOOM 1 SHOW\n") << false;
        QTest::newRow("garbage") << QByteArray("\x00\xff garbage", 10) << true;
        QTest::newRow("huge") << QByteArray("TACKBLOOM 1 ADD\n") + QByteArray(300 * 1024, 'x')
                              << true;
    }
    void badPeers() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closes);
        tb::store::MessageServer server(notes_.path());
        server.setPeerTimeout(200);
        QVERIFY(server.listen());
        QSignalSpy spy(&server, &tb::store::MessageServer::received);
        sendRaw(server.socketPath(), bytes, closes);
        QTest::qWait(500);
        QCOMPARE(spy.count(), 0);
        QVERIFY(tb::store::sendMessage(notes_.path(), {InstanceMessage::Add, "after"}));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy[0][0].value<InstanceMessage>().text, QStringLiteral("after"));
    }

    void nobodyRunning() {
        QTemporaryDir other;
        QVERIFY(!tb::store::sendMessage(other.path(), {InstanceMessage::Show, {}}, 300));
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
