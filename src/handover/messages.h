// A second start of the program talks to the copy that runs on the same
// notes: it asks it to bring its notes forward, to add a note, to open the
// window that finds a note, or for one of the tray's commands on all notes
// (roll up or down, show or hide, exit).
// Only the same user can reach the socket, and the sender, before it sends
// anything, makes sure that what answers runs as that user too. A message can do
// nothing else: any other bytes, too many of them, or a peer that says
// nothing are dropped.
//
// The running copy greets each connection as it gets to it, and only then
// does the sender send: a message the running copy never read is never
// acted on after the sender has given up. A message says how long it is;
// the running copy answers one byte once the program has taken it, and that
// answer is what "delivered" means to the sender: for Exit, every note is
// saved by then.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tb::handover {

struct InstanceMessage {
    enum Kind { Show, Add, ShowHide, Roll, Exit, Find } kind = Show;
    // Add: the new note's text, empty for the usual "..."; Find: what to
    // look for, empty for every note.
    QString text;
    bool operator==(const InstanceMessage&) const = default;
};

// The most UTF-8 bytes the text of an added note (or of a search) may have
// to be handed over.
inline constexpr qsizetype kMaxTextBytes = 64 * 1024;

QByteArray encodeMessage(const InstanceMessage& message);

// Nothing for anything that is not exactly one well-formed message.
std::optional<InstanceMessage> decodeMessage(const QByteArray& bytes);

// How many bytes the message that `start` begins has in all: 0 while its
// first line is not all there, -1 when `start` cannot begin a message.
qsizetype messageLength(const QByteArray& start);

// The running copy's end. Listen only while holding the folder's lock: a
// socket left by a copy that died is then stale and replaced.
class MessageServer : public QObject {
    Q_OBJECT

  public:
    // Says whether the program took the message; false once it is ending.
    using Taker = std::function<bool(const InstanceMessage&)>;

    explicit MessageServer(const QString& socketPath, QObject* parent = nullptr);
    bool listen();
    // After what a second start finds this copy by was removed.
    bool listenAgain();
    // Removes the socket; before the lock is let go, so as never to remove
    // the next copy's.
    void close() { server_.close(); }
    QString errorString() const { return error_; }
    // Until then every message is kept, its sender waiting; then those kept
    // go to `take` in the order they came, and each later one as it comes.
    // Each is answered only once `take` has taken it (and so done it).
    void deliverTo(Taker take);
    // How many requests wait for deliverTo(), their senders with them.
    std::size_t waiting() const { return kept_.size(); }
    // How long a peer may take to say its message.
    void setPeerTimeout(int ms) { peerTimeoutMs_ = ms; }
    QString socketPath() const { return path_; }

  private:
    struct Kept {
        InstanceMessage message;
        QPointer<QLocalSocket> peer; // waiting for the answer
    };
    void accept();
    static void answer(QLocalSocket* peer, bool took);
    QString path_;
    QString error_;
    QLocalServer server_;
    Taker take_;
    std::vector<Kept> kept_;
    int peerTimeoutMs_ = 2000;
};

struct SendResult {
    enum Outcome {
        Delivered,  // the running copy answered: it has the message
        TooLong,    // refused before anything was sent
        HolderGone, // the copy holding the folder's lock ended first
        NotOurs,    // what answers is another user's: nothing was sent
        NotDelivered,
    } outcome = NotDelivered;
    QString error; // what went wrong, for the user
};

// The second start's end. The running copy may still be opening its notes:
// the message goes once it greets, and is tried again after a connection
// that ended unanswered, for as long as `holderAlive` says the copy holding
// the folder's lock still runs, up to `patience`.
SendResult sendMessage(const QString& socketPath, const InstanceMessage& message,
                       const std::function<bool()>& holderAlive,
                       std::chrono::milliseconds patience = std::chrono::seconds(30));

} // namespace tb::handover
