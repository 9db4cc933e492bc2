// The hidden main window: it owns the notes folder path, the note registry,
// the reference note and the tray, and runs start-up and shutdown.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "notes/notehost.h"
#include "platform/collection.h"
#include "platform/forms.h"
#include "platform/shell32.h"
#include "platform/user32.h"
#include "store/files.h"
#include "store/saving.h"
#include "store/watcher.h"
#include "tray/systray.h"

class QMenu;
class QAction;
class QTimer;

namespace tb {

class frmNote;
enum class Command;

// True once Main has run; the tray and the link label act only then.
extern bool trayMode;

// Start-up: loads the main window, which opens every note in `notesFolder`
// (decided once, by notesFolderPath(), for the lock and the notes alike).
void Main(const QString& notesFolder);

class frmMain : public platform::Form, public SysTrayEvents, public NoteHost {
  public:
    frmMain();
    ~frmMain() override;
    static frmMain& instance();

    frmNote* mnuForm = nullptr; // the note the menus act on
    QString notePath;           // the notes folder, no trailing separator
    platform::KeyedCollection<frmNote*> notes;

    void initnote();
    void MakeTray();
    void TrayResize();

    // The tray's menu commands and the icon's mouse actions.
    void IconEvent_MouseDown(std::int16_t Button, std::int32_t Id) override;
    void IconEvent_MouseDblClick(std::int16_t Button, std::int32_t Id) override;
    void IconEvent_MenuClick(std::int16_t index) override;
    // A command of the table (app/commands.h), from wherever it came; `text`
    // is an added note's.
    void runCommand(Command command, const QString& text = {});

    // The note menu: popped up by a note's '?', acting on mnuForm.
    QMenu* mnuNote = nullptr;
    void PopupNoteMenu(frmNote* note);
    QAction* noteMenuItem(const QString& name) const;
    void mNoteRollupdown_Click();
    void mnuNoteDelete_Click();
    void mnuNoteFontSize_Click(int points);
    void mnuTextFontColor_Click(std::int32_t colour);

    std::unique_ptr<SysTray> IconEvent; // the tray icon's only owner
    platform::HMENU trayMenu = 0;
    platform::PictureRef icon; // the program's icon, shared with the tray

    // A new note window, owned by this window for the life of the program.
    frmNote* createNote();

    // What the notes ask of the program.
    QString notesFolder() const override { return notePath; }
    void noteMenuRequested(frmNote& note) override { PopupNoteMenu(&note); }
    void noteLinkClicked(frmNote& note) override;
    void noteRenamed(frmNote& note, const QString& oldId) override;
    void newNoteRequested(frmNote& note) override;
    void noteSaveStateChanged(frmNote& note) override;

    // How many notes hold something their files do not, because saving
    // failed.
    int unsavedNotes() const;
    // 0 when every note's content reached its file or the rescue folder at
    // the end; otherwise what main should end with.
    int exitStatus() const { return exitStatus_; }

    // What a second start asks for: every note shown and in front; or a new
    // note holding `text` (the usual "..." when empty), with the keyboard.
    void bringNotesForward();
    void addNoteWithText(const QString& text);
    void addNoteCommands(frmNote& note, QMenu& menu) override;

    // Shows what other programs did to the notes folder: new files open,
    // changed files are taken into their notes, removed files close theirs.
    void applyFolderChanges(const store::FolderWatcher::Changes& changes);
    store::FolderWatcher* folderWatcher() const { return watcher_.get(); }

  protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnResize() override { TrayResize(); }

  private:
    void buildNoteMenu();
    // Whether a file of this size is too big to open as a note: then it is
    // left alone, and the user told once.
    bool tooBig(const QString& name, std::int64_t size);
    QStringList bigSaid_;
    frmNote* openNoteFile(const QString& name);
    void closeNote(frmNote* note);
    // Takes the note's own entry out of the registry.
    void forgetNote(frmNote* note);
    std::unique_ptr<store::FolderWatcher> watcher_;
    // The tray's tip, counting unsaved notes; said once per stretch of failures.
    void showUnsaved();
    bool failureSaid_ = false;
    // Notes kept at an earlier end because their folder could not take
    // them go back into it, now or once it can be written.
    void restoreRescuedNotes();
    QTimer* restoreRetry_ = nullptr;
    // What the end's saves could not put in the notes folder goes to the
    // rescue folder.
    void rescueUnsaved();
    int exitStatus_ = 0;
    bool ending_ = false;
    bool trayBuilt = false;
    bool mainShown = false;
    std::vector<std::unique_ptr<frmNote>> created_;
};

namespace mShell {
// Puts a shortcut to the program where the desktop starts programs at logon.
// Returns 0 on failure.
int CreateStartupShortcut();
} // namespace mShell

// The notes folder: "Notes" beside the program when it is there (even if it
// cannot be written just now) or can be made; otherwise in the user's data
// directory.
QString notesFolderPath();

// The welcome note's text: three paragraphs with an empty line between them.
QString welcomeText();

} // namespace tb
