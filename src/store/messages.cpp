/*
 * Carries a second start's request to the running copy over a local socket named after the notes
 * folder's key. The sender writes one encoded message and closes its end; the server collects each
 * peer's bytes until that close, then decodes them and emits received only for a well-formed
 * message.
 */
#include "store/messages.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <memory>

#include "store/instance.h"

namespace tb::store {

namespace {
// Show's message is this line alone; Add's text follows its line directly, with no separator.
const QByteArray kShow = "TACKBLOOM 1 SHOW\n";
const QByteArray kAdd = "TACKBLOOM 1 ADD\n";
} // namespace

QByteArray encodeMessage(const InstanceMessage& message) {
    if (message.kind == InstanceMessage::Show) return kShow;
    return kAdd + message.text.toUtf8();
}

std::optional<InstanceMessage> decodeMessage(const QByteArray& bytes) {
    if (bytes.size() > kMaxMessageBytes) return std::nullopt;
    if (bytes == kShow) return InstanceMessage{InstanceMessage::Show, {}};
    if (!bytes.startsWith(kAdd)) return std::nullopt;
    // Stateless, so invalid UTF-8 shows in hasError() for this one call; a NUL in the text is
    // refused as well.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes.mid(kAdd.size()));
    if (utf8.hasError() || text.contains(QChar(0))) return std::nullopt;
    return InstanceMessage{InstanceMessage::Add, text};
}

QString messageSocketPath(const QString& notesFolder) {
    // The runtime folder is the user's alone (mode 0700), so nobody else can
    // put a socket of theirs in its place.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
           QStringLiteral("/tackbloom-") + notesFolderKey(notesFolder) + QStringLiteral(".sock");
}

MessageServer::MessageServer(const QString& notesFolder, QObject* parent)
    : QObject(parent), path_(messageSocketPath(notesFolder)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { accept(); });
}

bool MessageServer::listen() {
    // A socket file left at the path would make listen fail; while the folder's lock is held, no
    // live copy can own it.
    QLocalServer::removeServer(path_);
    return server_.listen(path_);
}

void MessageServer::accept() {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
        struct Pending {
            QByteArray bytes;
            bool dropped = false;
        };
        // Shared by the lambdas below, which outlive this iteration; dropped keeps an aborted
        // peer's bytes from being decoded when its disconnected signal follows.
        auto pending = std::make_shared<Pending>();
        auto drop = [peer, pending] {
            pending->dropped = true;
            peer->abort();
        };
        // A peer that says nothing, or takes too long, is dropped.
        auto* timer = new QTimer(peer);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, peer, drop);
        connect(peer, &QLocalSocket::readyRead, peer, [peer, pending, drop] {
            pending->bytes.append(peer->readAll());
            if (pending->bytes.size() > kMaxMessageBytes) drop();
        });
        // The message is whole once the peer has closed its end.
        connect(peer, &QLocalSocket::disconnected, this, [this, peer, pending, timer] {
            timer->stop();
            if (!pending->dropped) pending->bytes.append(peer->readAll());
            peer->deleteLater();
            if (pending->dropped) return;
            if (const std::optional<InstanceMessage> message = decodeMessage(pending->bytes))
                emit received(*message);
        });
        // Counted from acceptance, not from the last read: a slow but steady peer is dropped too.
        timer->start(peerTimeoutMs_);
    }
}

bool sendMessage(const QString& notesFolder, const InstanceMessage& message, int timeoutMs) {
    QLocalSocket socket;
    // The running copy listens once its notes are open: keep trying a while.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        socket.connectToServer(messageSocketPath(notesFolder));
        if (socket.waitForConnected(timeoutMs)) break;
        // Another try only if a 100 ms pause still leaves time: with timeoutMs 2000, none once
        // 1900 ms have passed.
        if (waited.elapsed() + 100 >= timeoutMs) return false;
        QThread::msleep(100);
    }
    socket.write(encodeMessage(message));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    socket.disconnectFromServer();
    // The socket may already be closed once nothing was left to write; else wait, since the close
    // tells the server the message is whole.
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(timeoutMs);
}

} // namespace tb::store
