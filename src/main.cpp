#include <QApplication>

#include "core/frmmain.h"
#include "platform/instance.h"
#include "platform/session.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tackbloom"));
    QApplication::setOrganizationName(QString());
    // Notes are tool windows and the main window is never shown: the program
    // ends when the main window unloads, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A second copy on the same notes would write over the first one's notes.
    if (!tb::platform::claimNotesFolder(tb::notesFolderPath())) return 0;
    tb::platform::onShutdownRequest([] {
        if (tb::frmMain::instance().IsLoaded()) tb::frmMain::instance().Unload();
    });
    tb::Main();
    return app.exec();
}
