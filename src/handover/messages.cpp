#include "handover/messages.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/localserver.h"

namespace tb::handover {

namespace {
const QByteArray kMagic = "TACKBLOOM 2 ";
// The messages that carry a text: the kind's word and the text's length in
// bytes on the first line, then the text as UTF-8.
struct WithText {
    InstanceMessage::Kind kind;
    const char* word; // with the space before the length
};
constexpr WithText kWithText[] = {{InstanceMessage::Add, "ADD "}, {InstanceMessage::Find, "FIND "}};
bool carriesText(InstanceMessage::Kind kind) {
    for (const WithText& w : kWithText)
        if (w.kind == kind) return true;
    return false;
}
// The messages that are one line: each kind's.
struct Line {
    InstanceMessage::Kind kind;
    const char* word;
};
constexpr Line kLines[] = {{InstanceMessage::Show, "SHOW"},
                           {InstanceMessage::ShowHide, "SHOW-HIDE"},
                           {InstanceMessage::Roll, "ROLL"},
                           {InstanceMessage::Exit, "EXIT"}};
QByteArray lineOf(InstanceMessage::Kind kind) {
    for (const Line& l : kLines)
        if (l.kind == kind) return kMagic + l.word + '\n';
    return {};
}
std::optional<InstanceMessage::Kind> kindOfLine(const QByteArray& line) {
    for (const Line& l : kLines)
        if (line == kMagic + l.word + '\n') return l.kind;
    return std::nullopt;
}
// The longest first line a message has: the magic, FIND and the length.
constexpr qsizetype kMaxFirstLine = 32;
// What the running copy says as soon as it gets to a connection; only then
// is a message sent, so one it never read is never acted on after its
// sender has given up and said so.
const QByteArray kGreeting = "TACKBLOOM 2\n";
// What the running copy sends back once it has kept a message.
const QByteArray kAnswer = "\x06";
// How long an answer may take once the message is sent, while the running
// copy runs: it answers once the program has done what was asked, which
// waits until its notes are open (a thousand of them on a busy machine take
// a while). A copy that ends meanwhile is noticed at once.
constexpr std::chrono::minutes kAnswerWait{2};
// How long the sender waits at a time before it looks again whether the
// running copy still runs.
constexpr int kLookMs = 200;
} // namespace

QByteArray encodeMessage(const InstanceMessage& message) {
    for (const WithText& w : kWithText) {
        if (w.kind != message.kind) continue;
        const QByteArray text = message.text.toUtf8();
        return kMagic + w.word + QByteArray::number(text.size()) + '\n' + text;
    }
    return lineOf(message.kind);
}

namespace {
// The kind whose first line `line` (with its LF) is, with the length of the
// text that follows; nothing for any other line.
std::optional<std::pair<InstanceMessage::Kind, qsizetype>> textLine(const QByteArray& line) {
    for (const WithText& w : kWithText) {
        const QByteArray head = kMagic + w.word;
        if (!line.startsWith(head)) continue;
        const QByteArray digits = line.mid(head.size(), line.size() - head.size() - 1);
        // Plain decimal only: no sign, space or leading zero.
        if (digits.isEmpty() || (digits.size() > 1 && digits.startsWith('0'))) return std::nullopt;
        for (char c : digits)
            if (c < '0' || c > '9') return std::nullopt;
        const qsizetype textBytes = digits.toLongLong();
        if (textBytes > kMaxTextBytes) return std::nullopt;
        return std::pair(w.kind, textBytes);
    }
    return std::nullopt;
}
} // namespace

qsizetype messageLength(const QByteArray& start) {
    if (!kMagic.startsWith(start.left(kMagic.size()))) return -1;
    const qsizetype end = start.indexOf('\n');
    if (end < 0) return start.size() < kMaxFirstLine ? 0 : -1;
    const QByteArray line = start.left(end + 1);
    if (kindOfLine(line)) return line.size();
    const auto withText = textLine(line);
    return withText ? line.size() + withText->second : -1;
}

std::optional<InstanceMessage> decodeMessage(const QByteArray& bytes) {
    const qsizetype length = messageLength(bytes);
    if (length <= 0 || length != bytes.size()) return std::nullopt;
    if (const auto kind = kindOfLine(bytes)) return InstanceMessage{*kind, {}};
    // The text exactly as sent: a leading U+FEFF is part of it, not a mark
    // of the encoding, which is always UTF-8 here.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype lineEnd = bytes.indexOf('\n') + 1;
    const auto withText = textLine(bytes.left(lineEnd));
    if (!withText) return std::nullopt;
    const QString text = utf8(bytes.mid(lineEnd));
    if (utf8.hasError() || text.contains(QChar(0))) return std::nullopt;
    return InstanceMessage{withText->first, text};
}

MessageServer::MessageServer(const QString& socketPath, QObject* parent)
    : QObject(parent), path_(socketPath) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { accept(); });
}

bool MessageServer::listen() {
    error_ = platform::listenLocalServer(server_, path_);
    return error_.isEmpty();
}

bool MessageServer::listenAgain() {
    server_.close();
    return listen();
}

void MessageServer::deliverTo(Taker take) {
    // Those kept first, in order; one that comes while they are taken joins
    // the end of the line. One whose sender has given up meanwhile is not
    // acted on: that sender has said it was not delivered.
    while (!kept_.empty()) {
        const Kept kept = kept_.front();
        kept_.erase(kept_.begin());
        if (!kept.peer || kept.peer->state() != QLocalSocket::ConnectedState) continue;
        answer(kept.peer, take(kept.message));
    }
    take_ = std::move(take);
}

void MessageServer::answer(QLocalSocket* peer, bool took) {
    // Written at once: taking Exit ends the program before the event loop
    // would write it.
    if (took) {
        peer->write(kAnswer);
        peer->flush();
    }
    peer->disconnectFromServer(); // after the answer has gone
}

void MessageServer::accept() {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
        struct Pending {
            QByteArray bytes;
            bool done = false;
        };
        auto pending = std::make_shared<Pending>();
        auto* timer = new QTimer(peer);
        auto drop = [peer, pending, timer] {
            pending->done = true;
            timer->stop();
            peer->abort();
            peer->deleteLater();
        };
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        // A peer that says nothing, or takes too long, is dropped unanswered.
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, peer, drop);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer, pending, timer, drop] {
            if (pending->done) {
                peer->readAll();
                return;
            }
            pending->bytes.append(peer->readAll());
            const qsizetype length = messageLength(pending->bytes);
            if (length < 0 || (length > 0 && pending->bytes.size() > length)) return drop();
            if (length == 0 || pending->bytes.size() < length) return;
            const std::optional<InstanceMessage> message = decodeMessage(pending->bytes);
            if (!message) return drop();
            pending->done = true;
            timer->stop();
            // Answered only once the program has taken it, and so done it:
            // the sender of Exit then finds every note saved. Until the
            // notes are open the sender waits for its answer.
            if (take_)
                answer(peer, take_(*message));
            else
                kept_.push_back({*message, peer});
        });
        timer->start(peerTimeoutMs_);
        peer->write(kGreeting);
    }
}

SendResult sendMessage(const QString& socketPath, const InstanceMessage& message,
                       const std::function<bool()>& holderAlive,
                       std::chrono::milliseconds patience) {
    if (carriesText(message.kind)) {
        const qsizetype bytes = message.text.toUtf8().size();
        if (bytes > kMaxTextBytes)
            return {SendResult::TooLong,
                    QStringLiteral("the text is too long to hand to the running copy: %1 bytes "
                                   "(UTF-8), at most %2")
                        .arg(bytes)
                        .arg(kMaxTextBytes)};
    }
    const QByteArray bytes = encodeMessage(message);
    const QDeadlineTimer deadline(patience);
    const SendResult gone{SendResult::HolderGone,
                          QStringLiteral("the running copy ended before it took the request")};
    QString why = QStringLiteral("it did not answer");
    for (;;) {
        QLocalSocket socket;
        platform::connectLocalSocket(socket, socketPath);
        if (socket.waitForConnected(kLookMs)) {
            // Checked before the greeting is even read: a stranger is told
            // nothing, not even that this copy is here to send.
            const QString stranger = platform::localServerOwnerProblem(socket.socketDescriptor());
            if (!stranger.isEmpty())
                return {SendResult::NotOurs,
                        QStringLiteral("what answers at %1 is not this user's own copy, so "
                                       "nothing was sent: %2")
                            .arg(socketPath, stranger)};
            QByteArray heard;
            // Reads until `heard` holds `count` bytes, waiting while the
            // running copy runs (it may still be opening its notes).
            enum { Heard, Closed, Gone, Late };
            auto hear = [&](qsizetype count, const QDeadlineTimer& until) {
                while (heard.size() < count) {
                    if (socket.bytesAvailable() > 0) {
                        heard += socket.read(count - heard.size());
                        continue;
                    }
                    if (socket.state() != QLocalSocket::ConnectedState) return Closed;
                    if (until.hasExpired()) return Late;
                    if (!socket.waitForReadyRead(kLookMs) && !holderAlive()) return Gone;
                }
                return Heard;
            };
            int heardWhat = hear(kGreeting.size(), deadline);
            if (heardWhat == Heard && heard != kGreeting)
                return {SendResult::NotDelivered,
                        QStringLiteral("the running copy is of another version")};
            if (heardWhat == Heard) {
                socket.write(bytes);
                socket.flush();
                const auto answerWait = std::max<std::chrono::milliseconds>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline.remainingTimeAsDuration()),
                    kAnswerWait);
                heardWhat = hear(kGreeting.size() + kAnswer.size(), QDeadlineTimer(answerWait));
                if (heardWhat == Heard) {
                    if (heard.endsWith(kAnswer)) return {SendResult::Delivered, {}};
                    return {SendResult::NotDelivered,
                            QStringLiteral("the running copy gave an answer not understood")};
                }
                // Closed unanswered: a copy that is ending takes nothing.
                if (heardWhat == Closed) why = QStringLiteral("it did not take it");
            }
            if (heardWhat == Gone) return gone;
            if (heardWhat == Late) break;
        } else {
            why = socket.errorString();
        }
        if (!holderAlive()) return gone;
        if (deadline.hasExpired()) break;
        QThread::msleep(100);
    }
    return {SendResult::NotDelivered,
            QStringLiteral("the running copy did not take the request within %1 s: %2")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(patience).count())
                .arg(why)};
}

} // namespace tb::handover
