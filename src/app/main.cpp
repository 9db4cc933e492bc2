#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/frmmain.h"
#include "platform/session.h"
#include "store/instance.h"
#include "store/messages.h"

namespace {

const char* const kUsage =
    "Usage: tackbloom [--add [TEXT]]\n"
    "Desktop notes: each note a small window, each saved as a text file in the\n"
    "folder Notes beside the program (or in ~/.local/share/tackbloom/Notes).\n"
    "Starting it again while it runs brings its notes forward; that start ends\n"
    "with status 0 once the running copy has the request, else says why and\n"
    "ends with status 1.\n"
    "\n"
    "  --add [TEXT]  add a note (holding TEXT) in the running copy, starting it\n"
    "                if none runs; bind it to a key for a new-note shortcut\n"
    "  --help        show this and exit\n"
    "  --version     show the version and exit\n";

struct Options {
    bool add = false;
    QString text;
};

// --help and --version, answered before anything needs a display.
bool answeredAtOnce(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::printf("tackbloom %s\n", TACKBLOOM_VERSION);
            return true;
        }
    }
    return false;
}

// Only the program's own options; Qt has taken its own by then. Nothing
// when the program should end at once with `exitCode`.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--add")) {
            o.add = true;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                o.text = QString::fromLocal8Bit(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "tackbloom: unknown option %s\n\n%s", a, kUsage);
        exitCode = 2;
        return std::nullopt;
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    // Notes keep their places only under X11: a Wayland client cannot place
    // its own windows. In a Wayland session that also offers XWayland, run
    // there, unless the user chose a platform.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (answeredAtOnce(argc, argv)) return 0;
    QApplication app(argc, argv);
    int exitCode = 0;
    const std::optional<Options> options = parseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    QApplication::setApplicationName(QStringLiteral("tackbloom"));
    QApplication::setOrganizationName(QString());
    // Notes are tool windows and the main window is never shown: the program
    // ends when the main window unloads, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Decided once: the lock and the notes must agree on the folder.
    const QString notesFolder = tb::notesFolderPath();
    const tb::store::InstanceMessage request{options->add ? tb::store::InstanceMessage::Add
                                                          : tb::store::InstanceMessage::Show,
                                             options->text};
    // Said when the lock and the socket are not where every session of the
    // user looks first: a start with another home will not meet this copy.
    const tb::store::InstanceFiles instanceFiles = tb::store::instanceFilesFor(notesFolder);
    if (!instanceFiles.notice.isEmpty())
        std::fprintf(stderr, "tackbloom: %s\n", qPrintable(instanceFiles.notice));
    // A second copy on the same notes would write over the first one's
    // notes: it hands the running copy what the user asked for, and ends.
    // Should that copy end before it has the request, this one takes its
    // place (the claim is tried again while waiting).
    bool claimed = tb::store::claimNotesFolder(notesFolder);
    if (!claimed) {
        const tb::store::SendResult sent =
            tb::store::sendMessage(instanceFiles.socket, request, [&] {
                claimed = tb::store::claimNotesFolder(notesFolder);
                return !claimed;
            });
        if (sent.outcome == tb::store::SendResult::Delivered) return 0;
        if (!claimed) {
            std::fprintf(stderr, "tackbloom: %s\n", qPrintable(sent.error));
            return 1;
        }
    }
    // Listening from the start: a request that comes while the notes open
    // is kept, answered, and acted on once they are open.
    tb::store::MessageServer messages(instanceFiles.socket);
    if (!instanceFiles.socket.isEmpty() && !messages.listen())
        std::fprintf(stderr, "tackbloom: a second start cannot reach this copy: %s: %s\n",
                     qPrintable(instanceFiles.socket), qPrintable(messages.errorString()));
    tb::platform::onShutdownRequest([] {
        if (tb::frmMain::instance().IsLoaded()) tb::frmMain::instance().Unload();
    });
    tb::Main(notesFolder);
    if (options->add) tb::frmMain::instance().addNoteWithText(options->text);
    // Only now: a request acted on while the notes open would act on notes
    // half made. One that comes once the program is ending is not taken, so
    // the second start waits and then starts in its place.
    messages.deliverTo([](const tb::store::InstanceMessage& m) {
        tb::frmMain& main = tb::frmMain::instance();
        if (!main.IsLoaded()) return false;
        if (m.kind == tb::store::InstanceMessage::Show)
            main.bringNotesForward();
        else
            main.addNoteWithText(m.text);
        return true;
    });
    int code = app.exec();
    // Every note is saved, rescued or reported on standard error by now; one
    // that could be written nowhere makes the end a failure.
    if (code == 0) code = tb::frmMain::instance().exitStatus();
    tb::store::releaseNotesFolder();
    tb::platform::endProcess(code);
    return code;
}
