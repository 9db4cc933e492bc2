// What a second start of the program may tell the running copy, how the
// running copy's socket treats everything else, and when the second start
// may count its request as delivered. Servers and peers of the test's own
// are found where the program's are (platform/localserver.h): on Windows
// through the file that names the pipe.
#include <QtTest>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <atomic>
#include <future>

#include "handover/messages.h"
#include "platform/localserver.h"

using tb::handover::InstanceMessage;
using tb::handover::SendResult;
using namespace std::chrono_literals;

namespace {

// The sender blocks while it waits for the answer, so it runs on a thread
// of its own while this one runs the server.
SendResult sendWhileServing(const QString& path, const InstanceMessage& message,
                            std::function<bool()> holderAlive,
                            std::chrono::milliseconds patience = 5s) {
    auto sent = std::async(std::launch::async, [=] {
        return tb::handover::sendMessage(path, message, holderAlive, patience);
    });
    QDeadlineTimer limit(patience + 10s);
    while (sent.wait_for(5ms) != std::future_status::ready && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sent.wait();
    return sent.get();
}

const auto alive = [] { return true; };

// Messages the program took, in order.
struct Taken {
    std::vector<InstanceMessage> messages;
    bool willing = true;
    tb::handover::MessageServer::Taker taker() {
        return [this](const InstanceMessage& m) {
            if (willing) messages.push_back(m);
            return willing;
        };
    }
};

QString addText(const Taken& taken, std::size_t i) {
    return i < taken.messages.size() ? taken.messages[i].text : QStringLiteral("(none)");
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString socketPath() const { return folder_.path() + "/s"; }

    // Sends raw bytes as a peer would, and returns what came back before the
    // server closed the connection (or the time ran out), closing its own
    // end at once when `close`.
    static QByteArray sendRaw(const QString& path, const QByteArray& bytes, bool close) {
        QLocalSocket s;
        tb::platform::connectLocalSocket(s, path);
        if (!s.waitForConnected(2000)) return "(no connection)";
        s.write(bytes);
        s.flush();
        if (close) {
            s.disconnectFromServer();
            QTest::qWait(300);
            return {};
        }
        QByteArray answer;
        QDeadlineTimer limit(3000);
        while (!limit.hasExpired() && s.state() == QLocalSocket::ConnectedState) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            answer += s.readAll();
        }
        return answer + s.readAll();
    }

  private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("show") << QByteArray("TACKBLOOM 2 SHOW\n") << true << 0 << QString();
        QTest::newRow("add") << QByteArray("TACKBLOOM 2 ADD 8\nBuy milk") << true << 1
                             << "Buy milk";
        QTest::newRow("add, no text")
            << QByteArray("TACKBLOOM 2 ADD 0\n") << true << 1 << QString();
        QTest::newRow("add, lines and accents")
            << QByteArray("TACKBLOOM 2 ADD 13\ncaf\xc3\xa9\r\nline 2") << true << 1
            << QString::fromUtf8("café\r\nline 2");
        // U+FEFF at the start is the user's text, not a byte order mark.
        QTest::newRow("add, a leading U+FEFF")
            << QByteArray("TACKBLOOM 2 ADD 11\n\xef\xbb\xbf" "Buy milk") << true << 1
            << QString(QChar(0xfeff)) + "Buy milk";
        QTest::newRow("add, only U+FEFF twice")
            << QByteArray("TACKBLOOM 2 ADD 6\n\xef\xbb\xbf\xef\xbb\xbf") << true << 1
            << QString(2, QChar(0xfeff));
        QTest::newRow("add, the most text")
            << QByteArray("TACKBLOOM 2 ADD 65536\n") + QByteArray(tb::handover::kMaxTextBytes, 'x')
            << true << 1 << QString(tb::handover::kMaxTextBytes, u'x');
        QTest::newRow("show with more after it")
            << QByteArray("TACKBLOOM 2 SHOW\nrm -rf /") << false << 0 << QString();
        QTest::newRow("add, fewer bytes than said")
            << QByteArray("TACKBLOOM 2 ADD 9\nBuy milk") << false << 0 << QString();
        QTest::newRow("add, more bytes than said")
            << QByteArray("TACKBLOOM 2 ADD 7\nBuy milk") << false << 0 << QString();
        QTest::newRow("add, a length with a sign")
            << QByteArray("TACKBLOOM 2 ADD +8\nBuy milk") << false << 0 << QString();
        QTest::newRow("add, a length with a leading zero")
            << QByteArray("TACKBLOOM 2 ADD 08\nBuy milk") << false << 0 << QString();
        QTest::newRow("add, no length")
            << QByteArray("TACKBLOOM 2 ADD \n") << false << 0 << QString();
        // The tray's commands on all notes, by name.
        QTest::newRow("show/hide")
            << QByteArray("TACKBLOOM 2 SHOW-HIDE\n") << true << int(InstanceMessage::ShowHide)
            << QString();
        QTest::newRow("roll") << QByteArray("TACKBLOOM 2 ROLL\n") << true
                              << int(InstanceMessage::Roll) << QString();
        QTest::newRow("exit") << QByteArray("TACKBLOOM 2 EXIT\n") << true
                              << int(InstanceMessage::Exit) << QString();
        // What to look for in the notes: a text, as with ADD.
        QTest::newRow("find") << QByteArray("TACKBLOOM 2 FIND 5\ncaf\xc3\xa9") << true
                              << int(InstanceMessage::Find) << QString::fromUtf8("café");
        QTest::newRow("find, no text") << QByteArray("TACKBLOOM 2 FIND 0\n") << true
                                       << int(InstanceMessage::Find) << QString();
        QTest::newRow("find, the most text")
            << QByteArray("TACKBLOOM 2 FIND 65536\n") + QByteArray(tb::handover::kMaxTextBytes, 'x')
            << true << int(InstanceMessage::Find) << QString(tb::handover::kMaxTextBytes, u'x');
        QTest::newRow("find without a length")
            << QByteArray("TACKBLOOM 2 FIND\n") << false << 0 << QString();
        QTest::newRow("find, a length with a leading zero")
            << QByteArray("TACKBLOOM 2 FIND 05\nhello") << false << 0 << QString();
        QTest::newRow("find, more bytes than said")
            << QByteArray("TACKBLOOM 2 FIND 2\nabc") << false << 0 << QString();
        QTest::newRow("find, not UTF-8")
            << QByteArray("TACKBLOOM 2 FIND 4\ncaf\xe9") << false << 0 << QString();
        QTest::newRow("find, too much text")
            << QByteArray("TACKBLOOM 2 FIND 65537\n") +
                   QByteArray(tb::handover::kMaxTextBytes + 1, 'x')
            << false << 0 << QString();
        QTest::newRow("exit with text after it")
            << QByteArray("TACKBLOOM 2 EXIT\nnow") << false << 0 << QString();
        QTest::newRow("roll with a length")
            << QByteArray("TACKBLOOM 2 ROLL 0\n") << false << 0 << QString();
        QTest::newRow("a command in small letters")
            << QByteArray("TACKBLOOM 2 exit\n") << false << 0 << QString();
        QTest::newRow("another command")
            << QByteArray("TACKBLOOM 2 DELETE\n") << false << 0 << QString();
        QTest::newRow("the version without answers")
            << QByteArray("TACKBLOOM 1 SHOW\n") << false << 0 << QString();
        QTest::newRow("nothing") << QByteArray() << false << 0 << QString();
        QTest::newRow("not UTF-8")
            << QByteArray("TACKBLOOM 2 ADD 4\ncaf\xe9") << false << 0 << QString();
        QTest::newRow("NUL in the text")
            << QByteArray("TACKBLOOM 2 ADD 3\na\0b", 21) << false << 0 << QString();
        QTest::newRow("too much text")
            << QByteArray("TACKBLOOM 2 ADD 65537\n") + QByteArray(tb::handover::kMaxTextBytes + 1, 'x')
            << false << 0 << QString();
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const auto m = tb::handover::decodeMessage(bytes);
        QCOMPARE(m.has_value(), valid);
        if (!valid) return;
        QTEST(int(m->kind), "kind");
        QTEST(m->text, "text");
        QCOMPARE(tb::handover::encodeMessage(*m), bytes);
    }

    // The server knows where a message ends from its first line, and gives
    // up on a first line that cannot begin one before reading any more.
    void messageLength_data() {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("nothing yet") << QByteArray() << qsizetype(0);
        QTest::newRow("part of the first line") << QByteArray("TACKBLOOM 2 AD") << qsizetype(0);
        QTest::newRow("show") << QByteArray("TACKBLOOM 2 SHOW\n") << qsizetype(17);
        QTest::newRow("show/hide") << QByteArray("TACKBLOOM 2 SHOW-HIDE\n") << qsizetype(22);
        QTest::newRow("exit, then more") << QByteArray("TACKBLOOM 2 EXIT\nx") << qsizetype(17);
        QTest::newRow("an unknown command") << QByteArray("TACKBLOOM 2 QUIT\n") << qsizetype(-1);
        QTest::newRow("add, before its text")
            << QByteArray("TACKBLOOM 2 ADD 100\n") << qsizetype(120);
        QTest::newRow("find, before its text")
            << QByteArray("TACKBLOOM 2 FIND 7\n") << qsizetype(26);
        QTest::newRow("find, more text than allowed")
            << QByteArray("TACKBLOOM 2 FIND 65537\n") << qsizetype(-1);
        QTest::newRow("not ours from the first byte")
            << QByteArray("GET / HTTP/1.1") << qsizetype(-1);
        QTest::newRow("a first line that never ends")
            << QByteArray("TACKBLOOM 2 ADD 1111111111111111111111") << qsizetype(-1);
        QTest::newRow("more text than allowed")
            << QByteArray("TACKBLOOM 2 ADD 65537\n") << qsizetype(-1);
    }
    void messageLength() {
        QFETCH(QByteArray, start);
        QTEST(tb::handover::messageLength(start), "length");
    }

    void runningCopyTakesMessages() {
        tb::handover::MessageServer server(socketPath());
        QVERIFY(server.listen());
#ifdef Q_OS_UNIX
        // Only its user can reach it. (On Windows the name is that of a
        // file naming the pipe, whose access list Qt's permissions do not
        // show.)
        const QFileInfo socket(server.socketPath());
        QCOMPARE(socket.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
#endif
        Taken taken;
        server.deliverTo(taken.taker());
        const SendResult added =
            sendWhileServing(socketPath(), {InstanceMessage::Add, "Buy milk"}, alive);
        QCOMPARE(added.outcome, SendResult::Delivered);
        QCOMPARE(added.error, QString());
        QCOMPARE(taken.messages.size(), std::size_t(1));
        QCOMPARE(taken.messages[0], (InstanceMessage{InstanceMessage::Add, "Buy milk"}));
        QCOMPARE(sendWhileServing(socketPath(), {InstanceMessage::Show, {}}, alive).outcome,
                 SendResult::Delivered);
        QCOMPARE(taken.messages.size(), std::size_t(2));
        QCOMPARE(taken.messages[1].kind, InstanceMessage::Show);
        const InstanceMessage find{InstanceMessage::Find, QString::fromUtf8("caf\u00e9 list")};
        QCOMPARE(sendWhileServing(socketPath(), find, alive).outcome, SendResult::Delivered);
        QCOMPARE(taken.messages.size(), std::size_t(3));
        QCOMPARE(taken.messages[2], find);
    }

    void runningCopyTakesTextExactly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("a leading U+FEFF") << QString(QChar(0xfeff)) + "Buy milk";
        QTest::newRow("only U+FEFF") << QString(QChar(0xfeff));
        QTest::newRow("U+FEFF inside and at the end")
            << "a" + QString(QChar(0xfeff)) + "b" + QString(QChar(0xfeff));
        QTest::newRow("leading and trailing spaces and lines") << "  two\r\nlines \r\n";
    }
    void runningCopyTakesTextExactly() {
        QFETCH(QString, text);
        tb::handover::MessageServer server(socketPath());
        QVERIFY(server.listen());
        Taken taken;
        server.deliverTo(taken.taker());
        QCOMPARE(sendWhileServing(socketPath(), {InstanceMessage::Add, text}, alive).outcome,
                 SendResult::Delivered);
        QCOMPARE(taken.messages.size(), std::size_t(1));
        QCOMPARE(taken.messages[0].text, text);
    }

    // While the notes open, requests are kept and their senders wait; once
    // the notes are open, they are acted on in the order they came, each
    // answered only then, and later ones at once.
    void keptUntilTheNotesAreOpen() {
        tb::handover::MessageServer server(socketPath());
        QVERIFY(server.listen());
        std::atomic<int> answered{0};
        std::vector<std::future<SendResult>> sent;
        for (const char* text : {"first", "second"}) {
            sent.push_back(std::async(std::launch::async, [this, text, &answered] {
                const SendResult r = tb::handover::sendMessage(
                    socketPath(), {InstanceMessage::Add, text}, alive, 10s);
                ++answered;
                return r;
            }));
            // One after the other, so they come in this order.
            QTRY_COMPARE_WITH_TIMEOUT(server.waiting(), sent.size(), 5000);
        }
        QTest::qWait(300);
        QCOMPARE(answered.load(), 0);
        Taken taken;
        int answeredWhenTaken = -1;
        server.deliverTo([&](const InstanceMessage& m) {
            if (answeredWhenTaken < 0) answeredWhenTaken = answered.load();
            return taken.taker()(m);
        });
        QCOMPARE(answeredWhenTaken, 0);
        QCOMPARE(taken.messages.size(), std::size_t(2));
        QCOMPARE(addText(taken, 0), QStringLiteral("first"));
        QCOMPARE(addText(taken, 1), QStringLiteral("second"));
        for (auto& s : sent) {
            while (s.wait_for(5ms) != std::future_status::ready)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCOMPARE(s.get().outcome, SendResult::Delivered);
        }
        QCOMPARE(sendWhileServing(socketPath(), {InstanceMessage::Add, "third"}, alive).outcome,
                 SendResult::Delivered);
        QCOMPARE(addText(taken, 2), QStringLiteral("third"));
    }

    // Exit while the notes open: its sender hears nothing until the program
    // has taken it, which saves every note before it returns, and then ends
    // without running its event loop much longer.
    void exitWhileTheNotesOpenIsAnsweredOnceDone() {
        auto server = std::make_unique<tb::handover::MessageServer>(socketPath());
        QVERIFY(server->listen());
        std::atomic<bool> returned = false;
        auto sent = std::async(std::launch::async, [&] {
            const SendResult r = tb::handover::sendMessage(
                socketPath(), {InstanceMessage::Exit, {}}, alive, 10s);
            returned = true;
            return r;
        });
        // The notes opening, events running now and then.
        QTRY_COMPARE_WITH_TIMEOUT(server->waiting(), std::size_t(1), 5000);
        QTest::qWait(300);
        QVERIFY(!returned);
        bool returnedWhenTaken = true;
        server->deliverTo([&](const InstanceMessage& m) {
            QTest::qWait(300); // saving
            returnedWhenTaken = returned;
            return m.kind == InstanceMessage::Exit;
        });
        server.reset(); // the process ends: no more events
        QVERIFY(!returnedWhenTaken);
        QCOMPARE(sent.get().outcome, SendResult::Delivered);
    }

    // A sender that went away while the notes opened (killed, or its
    // terminal closed) is not answered, and its request not acted on: it
    // never learnt that it was delivered.
    void senderThatWentAwayIsNotActedOn() {
        tb::handover::MessageServer server(socketPath());
        QVERIFY(server.listen());
        const QByteArray heard = sendRaw(socketPath(), "TACKBLOOM 2 ADD 4\ngone", true);
        QCOMPARE(heard, QByteArray());
        QTRY_COMPARE_WITH_TIMEOUT(server.waiting(), std::size_t(1), 5000);
        QTest::qWait(200);
        Taken taken;
        server.deliverTo(taken.taker());
        QCOMPARE(taken.messages.size(), std::size_t(0));
        QCOMPARE(sendWhileServing(socketPath(), {InstanceMessage::Add, "after"}, alive).outcome,
                 SendResult::Delivered);
        QCOMPARE(addText(taken, 0), QStringLiteral("after"));
    }

    // Exit is acted on inside the call that takes it, and the program then
    // ends without running its event loop much longer: the answer is on its
    // way by then, or the sender would hear nothing although the notes were
    // saved.
    void answeredWhenTheProgramEndsRightAfter() {
        auto server = std::make_unique<tb::handover::MessageServer>(socketPath());
        QVERIFY(server->listen());
        std::atomic<bool> ended = false;
        server->deliverTo([&](const InstanceMessage& m) {
            ended = m.kind == InstanceMessage::Exit;
            return true;
        });
        auto sent = std::async(std::launch::async, [&] {
            return tb::handover::sendMessage(socketPath(), {InstanceMessage::Exit, {}},
                                          [&] { return !ended; }, 5s);
        });
        QDeadlineTimer limit(5000);
        while (!ended && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QVERIFY(ended);
        server.reset(); // the process ends: no more events
        const SendResult result = sent.get();
        QCOMPARE(result.outcome, SendResult::Delivered);
    }

    // The most text goes through whole; one byte more is refused by the
    // sender, which says so and sends nothing at all. Counted in bytes of
    // UTF-8, not in characters.
    void textOverTheLimit() {
        QString most;
        for (qsizetype i = 0; i < tb::handover::kMaxTextBytes / 2; ++i)
            most += QChar(0xe9); // é
        {
            tb::handover::MessageServer server(socketPath());
            QVERIFY(server.listen());
            Taken taken;
            server.deliverTo(taken.taker());
            QCOMPARE(sendWhileServing(socketPath(), {InstanceMessage::Add, most}, alive).outcome,
                     SendResult::Delivered);
            QCOMPARE(taken.messages.size(), std::size_t(1));
            QCOMPARE(taken.messages[0].text, most);
        }
        QLocalServer raw;
        QCOMPARE(tb::platform::listenLocalServer(raw, socketPath()), QString());
        QSignalSpy connections(&raw, &QLocalServer::newConnection);
        const SendResult sent =
            tb::handover::sendMessage(socketPath(), {InstanceMessage::Add, most + u'x'}, alive, 2s);
        QCOMPARE(sent.outcome, SendResult::TooLong);
        QVERIFY2(sent.error.contains(QString::number(tb::handover::kMaxTextBytes + 1)) &&
                     sent.error.contains(QString::number(tb::handover::kMaxTextBytes)),
                 qPrintable(sent.error));
        // What to look for is held to the same limit.
        const SendResult find = tb::handover::sendMessage(
            socketPath(), {InstanceMessage::Find, most + u'x'}, alive, 2s);
        QCOMPARE(find.outcome, SendResult::TooLong);
        QTest::qWait(200);
        QCOMPARE(connections.count(), 0);
    }

    // Dropped without an answer and without harm, and the next message still
    // gets through.
    void badPeers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("closes");
        QTest::newRow("says nothing and stays") << QByteArray() << false;
        QTest::newRow("half a message, and stays") << QByteArray("TACKBLOOM 2 ADD 8\nBuy") << false;
        QTest::newRow("half a message, then closes")
            << QByteArray("TACKBLOOM 2 ADD 8\nBuy") << true;
        QTest::newRow("a message and more")
            << QByteArray("TACKBLOOM 2 SHOW\nTACKBLOOM 2 SHOW\n") << false;
        QTest::newRow("garbage") << QByteArray("\x00\xff garbage", 10) << false;
        QTest::newRow("the old version, which closes to end its message")
            << QByteArray("TACKBLOOM 1 SHOW\n") << true;
        QTest::newRow("huge") << QByteArray("TACKBLOOM 2 ADD 307200\n") +
                                     QByteArray(300 * 1024, 'x')
                              << false;
    }
    void badPeers() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, closes);
        tb::handover::MessageServer server(socketPath());
        server.setPeerTimeout(300);
        QVERIFY(server.listen());
        Taken taken;
        server.deliverTo(taken.taker());
        // At most the greeting (a peer dropped at once may not even get
        // that), and never the answer.
        const QByteArray heard = sendRaw(socketPath(), bytes, closes);
        QVERIFY2(heard.isEmpty() || heard == "TACKBLOOM 2\n",
                 heard.toPercentEncoding().constData());
        QCOMPARE(taken.messages.size(), std::size_t(0));
        QCOMPARE(sendWhileServing(socketPath(), {InstanceMessage::Add, "after"}, alive).outcome,
                 SendResult::Delivered);
        QCOMPARE(taken.messages.size(), std::size_t(1));
        QCOMPARE(addText(taken, 0), QStringLiteral("after"));
    }

    // A copy that is ending takes no request: the sender gets no answer,
    // tries again while that copy runs, and knows when it has ended.
    void runningCopyEnding() {
        tb::handover::MessageServer server(socketPath());
        QVERIFY(server.listen());
        Taken taken;
        taken.willing = false;
        server.deliverTo(taken.taker());
        QElapsedTimer waited;
        waited.start();
        const SendResult timedOut =
            sendWhileServing(socketPath(), {InstanceMessage::Show, {}}, alive, 1s);
        QCOMPARE(timedOut.outcome, SendResult::NotDelivered);
        QVERIFY2(waited.elapsed() >= 900, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!timedOut.error.isEmpty());

        std::atomic<int> looks{0};
        const SendResult gone = sendWhileServing(
            socketPath(), {InstanceMessage::Show, {}}, [&] { return ++looks < 3; }, 10s);
        QCOMPARE(gone.outcome, SendResult::HolderGone);
        QCOMPARE(looks.load(), 3);
        QVERIFY(taken.messages.empty());
    }

    // The running copy busy (its notes opening, its event loop not yet
    // running): the connection waits for its greeting for as long as it
    // runs. Given up on, it has sent nothing the copy could act on later.
    void busyRunningCopy() {
        QLocalServer busy;
        QCOMPARE(tb::platform::listenLocalServer(busy, socketPath()), QString());
        auto late = std::async(std::launch::async, [&] {
            return tb::handover::sendMessage(socketPath(), {InstanceMessage::Show, {}}, alive, 1s);
        });
        QCOMPARE(late.wait_for(5s), std::future_status::ready);
        const SendResult notDelivered = late.get();
        QCOMPARE(notDelivered.outcome, SendResult::NotDelivered);
        QVERIFY2(notDelivered.error.contains("within 1 s"), qPrintable(notDelivered.error));
        int connections = 0;
        while (busy.waitForNewConnection(0)) {
            while (QLocalSocket* peer = busy.nextPendingConnection()) {
                ++connections;
                peer->waitForReadyRead(100);
                QCOMPARE(peer->readAll(), QByteArray());
            }
        }
        QVERIFY(connections > 0);

        std::atomic<bool> running{true};
        auto sent = std::async(std::launch::async, [&] {
            return tb::handover::sendMessage(
                socketPath(), {InstanceMessage::Show, {}}, [&] { return running.load(); }, 20s);
        });
        QCOMPARE(sent.wait_for(1500ms), std::future_status::timeout);
        running = false;
        QCOMPARE(sent.wait_for(3s), std::future_status::ready);
        QCOMPARE(sent.get().outcome, SendResult::HolderGone);
    }

    // Another version of the program runs: said so, at once.
    void runningCopyOfAnotherVersion() {
        QLocalServer other;
        QCOMPARE(tb::platform::listenLocalServer(other, socketPath()), QString());
        connect(&other, &QLocalServer::newConnection, &other, [&] {
            while (QLocalSocket* peer = other.nextPendingConnection())
                peer->write("TACKBLOOM 3\n");
        });
        QElapsedTimer waited;
        waited.start();
        const SendResult sent = sendWhileServing(socketPath(), {InstanceMessage::Show, {}}, alive);
        QCOMPARE(sent.outcome, SendResult::NotDelivered);
        QVERIFY2(sent.error.contains("another version"), qPrintable(sent.error));
        QVERIFY(waited.elapsed() < 2000);
    }

    void nobodyRunning() {
        const QString nowhere = folder_.path() + "/nobody";
        QCOMPARE(tb::handover::sendMessage(nowhere, {InstanceMessage::Show, {}}, [] { return false; })
                     .outcome,
                 SendResult::HolderGone);
        // The lock held, but no socket: not delivered, once the time is up.
        const SendResult sent =
            tb::handover::sendMessage(nowhere, {InstanceMessage::Show, {}}, alive, 300ms);
        QCOMPARE(sent.outcome, SendResult::NotDelivered);
        QVERIFY(!sent.error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
