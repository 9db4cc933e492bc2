#include <QApplication>
#include <QStringDecoder>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/ending.h"
#include "app/frmmain.h"
#include "handover/instance.h"
#include "handover/messages.h"
#include "platform/language.h"
#include "platform/session.h"

namespace {

const char* const kUsage =
    "Usage: tackbloom [--add [TEXT] | --find [TEXT] | --show-hide | --roll | --exit]\n"
    "Desktop notes: each note a small window, each saved as a text file in the\n"
    "folder Notes beside the program (or in ~/.local/share/tackbloom/Notes).\n"
    "Starting it again while it runs brings its notes forward; that start ends\n"
    "with status 0 once the running copy has the request, else says why and\n"
    "ends with status 1.\n"
    "\n"
    "The tray menu's commands, for a desktop without a tray or a key binding:\n"
    "  --add [TEXT]  add a note (holding TEXT) in the running copy, starting it\n"
    "                if none runs\n"
    "  --find [TEXT] open the window that finds a note (TEXT in its search\n"
    "                field) in the running copy, starting it if none runs\n"
    "  --show-hide   hide every note, or show them all again\n"
    "  --roll        roll every note up, or all down again\n"
    "  --exit        save every note and end the running copy; status 0 also\n"
    "                when none runs\n"
    "--show-hide and --roll never start the program: with none running they\n"
    "say \"not running\" and end with status 1.\n"
    "\n"
    "  --help        show this and exit\n"
    "  --version     show the version and exit\n";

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

QStringList ownArguments(int argc, char** argv) {
    QStringList out;
    for (int i = 1; i < argc; ++i) {
        // Each exactly as given: QString::fromLocal8Bit() (and so
        // QCoreApplication::arguments()) drops a leading U+FEFF, which in
        // the text of --add is the user's, not a byte order mark.
        QStringDecoder local(QStringDecoder::System, QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
        out << local(QByteArrayView(argv[i]));
    }
    return out;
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
    // A command that only talks to the running copy needs no window system:
    // it works from a terminal, a script or a session's end as well.
    std::unique_ptr<QCoreApplication> app;
    if (tb::neverStartsProgram(ownArguments(argc, argv)))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    // Only the program's own options are left: Qt has taken its own.
    const tb::CommandLine options = tb::parseCommandLine(ownArguments(argc, argv));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "tackbloom: %s\n\n%s", qPrintable(options.error), kUsage);
        return 2;
    }
    const tb::CommandInfo& command = tb::commandInfo(options.command);
    QCoreApplication::setApplicationName(QStringLiteral("tackbloom"));
    // Before any window or menu is made: they take their texts once.
    tb::platform::useUserLanguage();
    QCoreApplication::setOrganizationName(QString());
    // Notes are tool windows and the main window is never shown: the program
    // ends when the main window unloads, not when a window closes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Decided once: the lock and the notes must agree on the folder.
    const QString notesFolder = tb::notesFolderPath();
    const tb::handover::InstanceMessage request{command.message, options.text};
    const tb::handover::InstanceFiles instanceFiles = tb::handover::instanceFilesFor(notesFolder);
    // A second copy on the same notes would write over the first one's
    // notes: it hands the running copy what the user asked for, and ends.
    // Should that copy end before it has the request, this one takes its
    // place (the claim is tried again while waiting). A claim that cannot be
    // made at all stops the start: run unguarded, a second copy could start
    // beside this one.
    QString noClaim;
    bool claimed = tb::handover::claimNotesFolder(notesFolder, &noClaim);
    if (!claimed && noClaim.isEmpty()) {
        const tb::handover::SendResult sent =
            tb::handover::sendMessage(instanceFiles.socket, request, [&] {
                claimed = tb::handover::claimNotesFolder(notesFolder, &noClaim);
                return !claimed && noClaim.isEmpty();
            });
        if (sent.outcome == tb::handover::SendResult::Delivered) return 0;
        if (!claimed && noClaim.isEmpty()) {
            std::fprintf(stderr, "tackbloom: %s\n", qPrintable(sent.error));
            return 1;
        }
    }
    if (!claimed) {
        std::fprintf(stderr, "tackbloom: %s\n", qPrintable(noClaim));
        return 1;
    }
    // None runs (any more): this start holds the notes folder.
    switch (command.whenNotRunning) {
    case tb::WhenNotRunning::Start:
        break;
    case tb::WhenNotRunning::EndQuietly:
        tb::handover::releaseNotesFolder();
        return 0;
    case tb::WhenNotRunning::SayNotRunning:
        tb::handover::releaseNotesFolder();
        std::fprintf(stderr, "tackbloom: not running\n");
        return 1;
    }
    // Listening from the start: a request that comes while the notes open
    // is kept, and acted on and answered once they are open.
    tb::handover::MessageServer messages(instanceFiles.socket);
    if (!messages.listen())
        std::fprintf(stderr, "tackbloom: a second start cannot reach this copy: %s: %s\n",
                     qPrintable(instanceFiles.socket), qPrintable(messages.errorString()));
    // What a cleaner removes from the private folder is put back.
    tb::handover::ClaimKeeper keeper(instanceFiles, [&] {
        if (messages.listenAgain()) return true;
        std::fprintf(stderr, "tackbloom: a second start cannot reach this copy: %s: %s\n",
                     qPrintable(instanceFiles.socket), qPrintable(messages.errorString()));
        return false;
    });
    tb::platform::onShutdownRequest([] {
        if (tb::frmMain::instance().IsLoaded()) tb::frmMain::instance().Unload();
    });
    tb::Main(notesFolder);
    if (command.takesText) tb::frmMain::instance().runCommand(options.command, options.text);
    // Only now: a request acted on while the notes open would act on notes
    // half made; its sender waits for the answer until then. One that comes
    // once the program is ending is not taken, so the second start waits
    // and then starts in its place.
    messages.deliverTo([](const tb::handover::InstanceMessage& m) {
        tb::frmMain& main = tb::frmMain::instance();
        const std::optional<tb::Command> command = tb::commandForMessage(m.kind);
        if (!main.IsLoaded() || !command) return false;
        // Exit saves every note before it is answered: a script that asked
        // for it finds the notes written once it has its answer.
        main.runCommand(*command, m.text);
        return true;
    });
    int code = QCoreApplication::exec();
    // Every note is saved, rescued or reported on standard error by now; one
    // that could be written nowhere makes the end a failure.
    if (code == 0) code = tb::frmMain::instance().exitStatus();
    messages.close();
    tb::handover::releaseNotesFolder();
    tb::endProcess(code);
    return code;
}
