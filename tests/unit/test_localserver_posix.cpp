// A socket where the running copy is looked for, answered by a process of
// another user: the second start tells it nothing.
#include <QtTest>

#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "handover/messages.h"

using tb::handover::InstanceMessage;
using tb::handover::SendResult;
using namespace std::chrono_literals;

namespace {

constexpr uid_t kNobody = 65534;

// In a child running as `kNobody`: listens at `path`, greets the first
// connection as the program does, and reports through `report` how many
// bytes it then heard within two seconds (or 255 when it could not listen).
[[noreturn]] void strangerServer(const QByteArray& path, int ready, int report) {
    unsigned char heard = 255;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        [[maybe_unused]] auto w = ::write(ready, &heard, 1);
        ::_exit(1);
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 || ::chmod(path.constData(), 0777) != 0) {
        [[maybe_unused]] auto w = ::write(ready, &heard, 1);
        ::_exit(1);
    }
    unsigned char ok = 0;
    [[maybe_unused]] auto w = ::write(ready, &ok, 1);
    const int peer = ::accept(listener, nullptr, nullptr);
    // The sender may have hung up already: that is no failure here.
    [[maybe_unused]] auto g = ::send(peer, "TACKBLOOM 2\n", 12, MSG_NOSIGNAL);
    heard = 0;
    pollfd wait{peer, POLLIN, 0};
    char buffer[256];
    while (::poll(&wait, 1, 2000) > 0) {
        const ssize_t n = ::read(peer, buffer, sizeof buffer);
        if (n <= 0) break;
        heard = static_cast<unsigned char>(std::min<ssize_t>(254, heard + n));
    }
    w = ::write(report, &heard, 1);
    ::_exit(0);
}

} // namespace

class TestLocalServerPosix : public QObject {
    Q_OBJECT

  private slots:
    void strangersCopyIsToldNothing() {
        if (::geteuid() != 0) QSKIP("skipped: running a server as another user needs root");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions(0x7777)));
        const QByteArray path = QFile::encodeName(folder.path() + "/s");
        int ready[2], report[2];
        QVERIFY(::pipe(ready) == 0 && ::pipe(report) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) strangerServer(path, ready[1], report[1]);
        ::close(ready[1]);
        ::close(report[1]);
        unsigned char listening = 255;
        QCOMPARE(::read(ready[0], &listening, 1), ssize_t(1));
        QCOMPARE(int(listening), 0);

        const SendResult sent = tb::handover::sendMessage(
            QFile::decodeName(path), {InstanceMessage::Add, "secret"}, [] { return true; }, 5s);
        QCOMPARE(sent.outcome, SendResult::NotOurs);
        QVERIFY2(sent.error.contains(QString::number(kNobody)), qPrintable(sent.error));

        unsigned char heard = 255;
        QCOMPARE(::read(report[0], &heard, 1), ssize_t(1));
        QCOMPARE(int(heard), 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::close(ready[0]);
        ::close(report[0]);
    }
};

QTEST_GUILESS_MAIN(TestLocalServerPosix)
#include "test_localserver_posix.moc"
