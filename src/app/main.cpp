#include <QApplication>

#include "app/frmmain.h"
#include "platform/session.h"
#include "store/instance.h"

int main(int argc, char** argv) {
    // Notes keep their places only under X11: a Wayland client cannot place
    // its own windows. In a Wayland session that also offers XWayland, run
    // there, unless the user chose a platform.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tackbloom"));
    QApplication::setOrganizationName(QString());
    // Notes are tool windows and the main window is never shown: the program
    // ends when the main window unloads, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A second copy on the same notes would write over the first one's notes.
    // Decided once: the lock and the notes must agree on the folder.
    const QString notesFolder = tb::notesFolderPath();
    if (!tb::store::claimNotesFolder(notesFolder)) return 0;
    tb::platform::onShutdownRequest([] {
        if (tb::frmMain::instance().IsLoaded()) tb::frmMain::instance().Unload();
    });
    tb::Main(notesFolder);
    const int code = app.exec();
    // Every note is saved and on disk by now.
    tb::store::releaseNotesFolder();
    tb::platform::endProcess(code);
    return code;
}
