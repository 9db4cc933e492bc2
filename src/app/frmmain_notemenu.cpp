// The note menu: one hidden menu of the main window, popped up by a note's
// '?' and acting on the note that popped it up.
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

#include "app/frmmain.h"
#include "app/commands.h"
#include "notes/frmnote.h"
#include "notes/notecolors.h"
#include "platform/notify.h"
#include "platform/onerror.h"
#include "store/files.h"

namespace tb {

using platform::ResumeNext;

void frmMain::buildNoteMenu() {
    mnuNote = new QMenu(this);
    mnuNote->setObjectName(QStringLiteral("mnuNote"));
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    connect(
        item(mnuNote, "mNoteRollupdown", QCoreApplication::translate("NoteMenu", "&Roll Up/Down")),
        &QAction::triggered, this, [this] { mNoteRollupdown_Click(); });
    connect(item(mnuNote, "mnuNoteDelete", QCoreApplication::translate("NoteMenu", "&Delete")),
            &QAction::triggered, this, [this] { mnuNoteDelete_Click(); });

    QMenu* sizes = mnuNote->addMenu(QCoreApplication::translate("NoteMenu", "Font &Size"));
    sizes->menuAction()->setObjectName(QStringLiteral("mnuNoteFontSize"));
    for (int points : {8, 10, 12, 14, 18, 24}) {
        QAction* a = item(sizes, "", QString::number(points));
        a->setObjectName(QStringLiteral("mnuNoteFontSize%1").arg(points));
        connect(a, &QAction::triggered, this, [this, points] { mnuNoteFontSize_Click(points); });
    }

    QMenu* colours = mnuNote->addMenu(QCoreApplication::translate("NoteMenu", "Font &Color"));
    colours->menuAction()->setObjectName(QStringLiteral("mnuTextFontColor"));
    const struct {
        const char* name;
        const char* caption;
        std::int32_t value; // 0x00BBGGRR
    } colourItems[] = {{"mnuTextFontColorBlack", QT_TRANSLATE_NOOP("NoteMenu", "Black"), 0x000000},
                       {"mnuTextFontColorRed", QT_TRANSLATE_NOOP("NoteMenu", "Red"), 0x0000FF},
                       {"mnuTextFontColorGreen", QT_TRANSLATE_NOOP("NoteMenu", "Green"), 0x00FF00},
                       {"mnuTextFontColorBlue", QT_TRANSLATE_NOOP("NoteMenu", "Blue"), 0xFF0000}};
    for (const auto& c : colourItems) {
        const std::int32_t value = c.value;
        connect(item(colours, c.name, QCoreApplication::translate("NoteMenu", c.caption)),
                &QAction::triggered, this, [this, value] { mnuTextFontColor_Click(value); });
    }

    // The note's own colour, and keeping it above other windows.
    QMenu* noteColours = mnuNote->addMenu(QCoreApplication::translate("NoteMenu", "&Note Color"));
    noteColours->menuAction()->setObjectName(QStringLiteral("mnuNoteColor"));
    auto* oneColour = new QActionGroup(noteColours);
    for (const NotePalette& p : notePalettes()) {
        QAction* a = item(noteColours, "", QCoreApplication::translate("NoteColor", p.menuCaption));
        // Named by the English caption: the name is the same in every language.
        a->setObjectName(QStringLiteral("mnuNoteColor") +
                         QString::fromLatin1(p.menuCaption).remove(u'&'));
        a->setCheckable(true);
        a->setData(int(p.color));
        oneColour->addAction(a);
        const NoteColor color = p.color;
        connect(a, &QAction::triggered, this, [this, color] { mnuNoteColor_Click(color); });
    }
    QAction* onTop =
        item(mnuNote, "mnuNoteKeepOnTop", QCoreApplication::translate("NoteMenu", "Keep on &Top"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::triggered, this, [this] { mnuNoteKeepOnTop_Click(); });

    QAction* skip = mnuNote->addSeparator();
    skip->setObjectName(QStringLiteral("mnuskip1"));
    // Choosing it only closes the menu, as every choice does.
    item(mnuNote, "mnuNoteExitThisMenu",
         QCoreApplication::translate("NoteMenu", "E&xit this menu"));
}

QAction* frmMain::noteMenuItem(const QString& name) const {
    return mnuNote->findChild<QAction*>(name);
}

void frmMain::showNoteMenuChecks() {
    if (!mnuForm) return;
    for (QAction* a : mnuNote->findChildren<QAction*>())
        if (a->objectName().startsWith(QStringLiteral("mnuNoteColor")) && a->isCheckable())
            a->setChecked(a->data().toInt() == int(mnuForm->Color()));
    noteMenuItem(QStringLiteral("mnuNoteKeepOnTop"))->setChecked(mnuForm->KeepOnTop());
}

void frmMain::addNoteCommands(frmNote& note, QMenu& menu) {
    // The same actions as the '?' menu's, so a command runs the same way
    // from either; they act on the note whose menu is open.
    mnuForm = &note;
    showNoteMenuChecks();
    menu.addActions(mnuNote->actions());
}

void frmMain::newNoteRequested(frmNote&) {
    runCommand(Command::AddNote); // as the tray's "&Add Note"
}

void frmMain::PopupNoteMenu(frmNote* note) {
    mnuForm = note;
    showNoteMenuChecks();
    // Left edge at the pointer; returns once the menu has closed and the
    // chosen command has run.
    mnuNote->exec(QCursor::pos());
}

void frmMain::mNoteRollupdown_Click() {
    if (mnuForm) mnuForm->Toggle();
}

void frmMain::mnuNoteDelete_Click() {
    frmNote* note = mnuForm;
    if (!note) return;
    // To the desktop's trash, from where the user can bring it back. A note
    // whose file would not go stays, so it does not come back unasked at
    // the next start.
    const std::optional<NoteRegistry::Key> key = notes.keyOf(note);
    QString why;
    if (key && !folder().trash(*key, &why)) {
        platform::tellUser(
            QCoreApplication::translate("Messages", "Tackbloom: a note was not deleted"),
            QCoreApplication::translate("Messages", "%1 in %2: %3. The note stays.")
                .arg(store::displayName(folder().name(*key)), notePath, why));
        return;
    }
    mnuForm = nullptr;
    if (key) findForget(*key);
    note->Unload();
    notes.remove(note);
}

void frmMain::mnuNoteFontSize_Click(int points) {
    if (!mnuForm) return;
    mnuForm->txtNote->SetFontSize(points);
    mnuForm->noteChanged();
}

void frmMain::mnuNoteColor_Click(NoteColor color) {
    if (!mnuForm) return;
    mnuForm->SetNoteColor(color);
}

void frmMain::mnuNoteKeepOnTop_Click() {
    if (!mnuForm) return;
    mnuForm->SetKeepOnTop(!mnuForm->KeepOnTop());
}

void frmMain::mnuTextFontColor_Click(std::int32_t colour) {
    if (!mnuForm) return;
    mnuForm->txtNote->SetForeColor(colour);
    mnuForm->noteChanged();
}

} // namespace tb
