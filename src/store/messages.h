// A second start of the program talks to the copy that runs on the same
// notes: it asks it to bring its notes forward, or to add a note. Only the
// same user can reach the socket, and a message can do nothing else: any
// other bytes, too many of them, or a peer that says nothing are dropped.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <optional>

namespace tb::store {

struct InstanceMessage {
    enum Kind { Show, Add } kind = Show;
    QString text; // Add: the new note's text; empty for the usual "..."
    bool operator==(const InstanceMessage&) const = default;
};

// The most a message may hold; the text of an added note is bounded by it.
inline constexpr qsizetype kMaxMessageBytes = 64 * 1024;

QByteArray encodeMessage(const InstanceMessage& message);

// Nothing for anything that is not exactly one well-formed message.
std::optional<InstanceMessage> decodeMessage(const QByteArray& bytes);

// The socket of the copy working on the folder: in the user's runtime
// folder, named after the folder.
QString messageSocketPath(const QString& notesFolder);

// The running copy's end. Listen only while holding the folder's lock: a
// socket left by a copy that died is then stale and replaced.
class MessageServer : public QObject {
    Q_OBJECT

  public:
    explicit MessageServer(const QString& notesFolder, QObject* parent = nullptr);
    bool listen();
    // How long a peer may take to say its message and close.
    void setPeerTimeout(int ms) { peerTimeoutMs_ = ms; }
    QString socketPath() const { return path_; }

  signals:
    void received(const tb::store::InstanceMessage& message);

  private:
    void accept();
    QString path_;
    QLocalServer server_;
    int peerTimeoutMs_ = 2000;
};

// The second start's end: true when the running copy took the message.
// The running copy may still be opening its notes: connecting is tried
// again until the time is up.
bool sendMessage(const QString& notesFolder, const InstanceMessage& message, int timeoutMs = 2000);

} // namespace tb::store
