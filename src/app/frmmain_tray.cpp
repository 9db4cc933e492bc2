#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "app/commands.h"
#include "app/frmmain.h"
#include "app/vendor.h"
#include "notes/frmnote.h"
#include "platform/clock.h"
#include "platform/onerror.h"
#include "store/files.h"
#include "store/noteid.h"
#include "tray/trayicon.h"

namespace tb {

using namespace platform;

void frmMain::MakeTray() {
    trayMenu = CreatePopupMenu();
    UINT position = 0;
    for (const CommandInfo& c : commandTable()) {
        if (!c.trayCaption) continue;
        const UINT id = trayIdOf(c.command);
        if (c.separatorBefore) {
            AppendMenuA(trayMenu, MF_SEPARATOR, id, QString());
            ++position;
        }
        AppendMenuA(trayMenu, MF_STRING, id, QCoreApplication::translate("Tray", c.trayCaption));
        if (c.trayDefault)
            SetMenuDefaultItem(trayMenu, position, static_cast<UINT>(-1));
        ++position;
    }
    trayBuilt = true;
    mainShown = false;
    if (!icon)
        icon = std::make_shared<Picture>(Picture{Picture::Icon, iconHandle(programIcon())});
    setWindowIcon(programIcon());
    IconEvent = std::make_unique<SysTray>(hwndOf(this), this);
    IconEvent->SetTrayIcon(icon);
    IconEvent->SetFormhWnd(static_cast<std::int32_t>(hwndOf(this)));
    // Before the icon goes up: a host that draws the menu itself asks for it
    // when it meets the icon.
    IconEvent->SetTrayMenu(trayMenu);
    IconEvent->SetInTray(true);
    // Without a tray the program would be invisible: say so, once.
    static bool said = false;
    if (said || desktopHasTray()) return;
    said = true;
    std::fputs("tackbloom: no system tray is available; the notes are shown, Ctrl+N in a note "
               "adds a note, tackbloom --show-hide, --roll and --exit reach the rest of the "
               "tray menu, and the icon appears when a tray starts.\n",
               stderr);
}

void frmMain::TrayResize() {
    if (!trayMode || !trayBuilt) return;
    if (windowStateValue() == WindowState::Minimized && mainShown) {
        Hide();
        mainShown = false;
    } else {
        setWindowStateValue(WindowState::Normal);
        mainShown = true;
    }
}

void frmMain::IconEvent_MouseDown(std::int16_t, std::int32_t) {
    if (!trayMode) return;
    POINT pt;
    // At the icon: where the tray host says it was clicked, else where the
    // pointer is (it is on the icon then).
    if (const std::optional<QPoint> at = takeTrayClickPlace())
        pt = {at->x(), at->y()};
    else
        GetCursorPos(&pt);
    SetForegroundWindow(hwndOf(this));
    TrackPopupMenu(trayMenu, TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hwndOf(this),
                   nullptr);
    PostMessageA(hwndOf(this), WM_NULL, 0, 0);
}

void frmMain::bringNotesForward() {
    for (int p = 1; p <= notes.Count(); ++p) {
        frmNote* note = notes.Item(p);
        note->Show();
        note->raise();
    }
}

void frmMain::addNoteWithText(const QString& text) {
    const int before = notes.Count();
    runCommand(Command::AddNote);
    if (notes.Count() == before || text.isEmpty()) return;
    frmNote* note = notes.Item(notes.Count());
    note->txtNote->SetText(text);
    note->txtNote->moveCursor(QTextCursor::End);
}

void frmMain::IconEvent_MouseDblClick(std::int16_t, std::int32_t) {
    if (!trayMode) return;
    ShellExecuteA(hwndOf(this), QStringLiteral("Open"), QString::fromUtf8(vendor::homePage),
                  QString(), QString(), 1);
}

void frmMain::IconEvent_MenuClick(std::int16_t index) {
    // The tray's window procedure has made the index of the id.
    if (const std::optional<Command> command = commandForTrayIndex(index)) runCommand(*command);
}

void frmMain::runCommand(Command command, const QString& text) {
    if (command == Command::BringForward) return bringNotesForward();
    // Finding a note needs no tray: Ctrl+F and --find reach it without one.
    if (command == Command::FindNote) return findNote(text);
    if (!trayMode) return;
    if (command == Command::AddNote && !text.isEmpty()) return addNoteWithText(text);
    const bool onAllNotes = command == Command::RollNotes || command == Command::ShowHideNotes;
    if (onAllNotes && notes.Count() == 0) return;
    if (!mnuForm && notes.Count() > 0) mnuForm = notes.Item(1);
    switch (command) {
    case Command::RollNotes: {
        const bool up = mnuForm->mIsUp;
        // Every note goes the way the reference note goes.
        for (int p = 1; p <= notes.Count(); ++p)
            notes.Item(p)->RollTo(!up);
        findFollowAll();
        break;
    }
    case Command::ShowHideNotes: {
        const bool visible = mnuForm->Visible();
        for (int p = 1; p <= notes.Count(); ++p) {
            if (visible)
                notes.Item(p)->Hide();
            else
                notes.Item(p)->Show();
        }
        findFollowAll();
        break;
    }
    case Command::AddNote: {
        frmNote* note = openNoteFile(folder().freeName(nowAsDayCount()));
        // What the user types next goes into the new note, in front, its
        // "..." selected so the first key replaces it.
        note->raise();
        note->activateWindow();
        note->txtNote->setFocus(Qt::OtherFocusReason);
        note->txtNote->selectAll();
        break;
    }
    case Command::Exit:
        // Ends the tray icon object from inside its own event: nothing here
        // may touch it afterwards.
        Unload();
        break;
    default:
        break;
    }
}

} // namespace tb
