// The hidden main window: it owns the notes folder path, the note registry,
// the reference note and the tray, and runs start-up and shutdown.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/collection.h"
#include "platform/forms.h"

namespace tb {

class frmNote;

// True once Main has run; the tray and the link label act only then.
extern bool trayMode;

// Start-up: loads the main window, which opens every note.
void Main();

class frmMain : public platform::Form {
public:
    frmMain();
    ~frmMain() override;
    static frmMain& instance();

    frmNote* mnuForm = nullptr;         // the note the menus act on
    QString notePath;                   // the notes folder, no trailing separator
    platform::KeyedCollection<frmNote*> notes;

    void initnote();
    void MakeTray();
    void TrayResize();

    // A new note window, owned by this window for the life of the program.
    frmNote* createNote();

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnResize() override { TrayResize(); }

private:
    bool trayBuilt = false;
    bool mainShown = false;
    std::vector<std::unique_ptr<frmNote>> created_;
};

namespace mShell {
// Puts a shortcut to the program where the desktop starts programs at logon.
// Returns 0 on failure.
int CreateStartupShortcut();
} // namespace mShell

// The welcome note's text: three paragraphs with an empty line between them.
QString welcomeText();

} // namespace tb
