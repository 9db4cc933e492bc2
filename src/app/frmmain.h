// The hidden main window: it owns the notes folder, the note registry, the
// reference note and the tray, wires the notes to their files, and runs
// start-up and shutdown.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "notes/notehost.h"
#include "platform/forms.h"
#include "platform/shell32.h"
#include "platform/user32.h"
#include "store/notesfolder.h"
#include "tray/systray.h"

class QMenu;
class QAction;
class QTimer;

namespace tb {

class FindWindow;
class frmNote;
enum class Command;

// True once Main has run; the tray and the link label act only then.
extern bool trayMode;

// Start-up: loads the main window, which opens every note in `notesFolder`
// (decided once, by notesFolderPath(), for the lock and the notes alike).
void Main(const QString& notesFolder);

// The note windows, each with its note's key in the notes folder, in the
// order they opened. It owns the windows.
class NoteRegistry {
  public:
    using Key = store::NotesFolder::Key;
    int Count() const { return int(entries_.size()); }
    // 1-based, in opening order.
    frmNote* Item(int position) const;
    frmNote* add(Key key, std::unique_ptr<frmNote> note);
    frmNote* find(Key key) const;
    std::optional<Key> keyOf(const frmNote* note) const;
    // The window leaves the registry. It lives on, unloaded, until the
    // program ends: a menu or handler of its own may still be running.
    void remove(const frmNote* note);

  private:
    struct Entry {
        Key key;
        std::unique_ptr<frmNote> note;
    };
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<frmNote>> closed_;
};

class frmMain : public platform::Form, public SysTrayEvents, public NoteHost {
  public:
    frmMain();
    ~frmMain() override;
    static frmMain& instance();

    frmNote* mnuForm = nullptr; // the note the menus act on
    QString notePath;           // the notes folder, no trailing separator
    NoteRegistry notes;

    // The notes folder, made for notePath at its first use.
    store::NotesFolder& folder();
    // The note's file name in the folder; empty for a note that has none
    // any more (deleted, or closed because its file went).
    QString idOf(const frmNote* note) const;
    // The open note whose file is `name`, if any.
    frmNote* noteNamed(const QString& name) const;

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
    void mnuNoteColor_Click(NoteColor color);
    void mnuNoteKeepOnTop_Click();

    std::unique_ptr<SysTray> IconEvent; // the tray icon's only owner
    platform::HMENU trayMenu = 0;
    platform::PictureRef icon; // the program's icon, shared with the tray

    // A window for the note file `name`, read now (a new note when there is
    // no such file), registered and loaded; shown unless `show` is false.
    frmNote* openNoteFile(const QString& name, bool show = true);

    // What the notes ask of the program.
    void noteEdited(frmNote& note) override;
    void noteSettled(frmNote& note) override;
    void noteSaveRequested(frmNote& note) override;
    void noteMenuRequested(frmNote& note) override { PopupNoteMenu(&note); }
    void noteLinkClicked(frmNote& note) override;
    void newNoteRequested(frmNote& note) override;
    void findRequested(frmNote&, const QString& text) override { findNote(text); }

    // The Find Note window, open with `text` in its field.
    void findNote(const QString& text = QString());
    FindWindow* findWindow() const { return find_.get(); }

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

    store::FolderWatcher* folderWatcher() const { return folder_ ? folder_->watcher() : nullptr; }

  protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnResize() override { TrayResize(); }

  private:
    void buildNoteMenu();
    // The note menu's checks as the note it acts on stands.
    void showNoteMenuChecks();
    // What the folder reports, shown.
    void connectFolder();
    frmNote* showNote(store::NotesFolder::Key key, std::optional<store::NoteContent> content,
                      bool show = true);
    void closeNote(frmNote* note);
    // The tray's tip, counting unsaved notes; said once per stretch of failures.
    void showUnsaved();
    bool failureSaid_ = false;
    // Says what the end could not put in the notes folder and where it went.
    void sayRescued(const store::NotesFolder::Ending& end);
    std::unique_ptr<store::NotesFolder> folder_;
    // The Find window follows the notes: at once while it is open, else the
    // notes that changed meanwhile when it opens next.
    void findFollow(const frmNote* note);
    void findForget(store::NotesFolder::Key key);
    void findFollowAll();
    void findCatchUp();
    void bringFoundNote(int key, int start, int length);
    std::unique_ptr<FindWindow> find_;
    std::set<store::NotesFolder::Key> findStale_;
    int exitStatus_ = 0;
    bool ending_ = false;
    bool trayBuilt = false;
    bool mainShown = false;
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
