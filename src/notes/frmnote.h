// One note on the desktop: a frameless yellow window with its text box, the
// '?' image, the link label and the size grip. It reads its file when it
// loads and writes it back when it unloads.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "notes/layout.h"
#include "platform/forms.h"
#include "store/noterecord.h"

class QCloseEvent;
class QTimer;

namespace tb {

class NoteHost;
class Shangle;

// Where the note that loaded last stood; the next note without a place of
// its own cascades from here.
extern std::int32_t lastNoteLeft;
extern std::int32_t lastNoteTop;

class frmNote : public platform::Form {
  public:
    explicit frmNote(NoteHost& host);

    QString Id;         // file name in the notes folder; empty once deleted
    bool mIsUp = false; // rolled up into a strip

    void GetSettings();
    void SaveSettings();
    void Toggle();
    void GetRandomLabel();

    platform::TextBox* txtNote;
    platform::Image* Image1;
    platform::Label* Label1;
    Shangle* Shangle1;

    // Remembered geometry, for the program's own checks and tests.
    struct Remembered {
        std::int32_t noteLeft, noteTop, clientWidth, clientHeight, stripWidth;
    };
    Remembered remembered() const {
        return {noteLeft, noteTop, clientWidth, clientHeight, stripWidth};
    }

    // The strip's height for the text box's current font size.
    double stripHeight() const;

    // Something that the note file holds changed: save it once the user
    // pauses.
    void noteChanged();

    // Another program changed the note's file: unless the user has a change
    // of their own waiting to be saved, the note shows the file as it is now
    // (text, place, size, roll state, font size, colour) and writes nothing.
    // True when it showed something new.
    bool fileChangedOnDisk();

    // Another program removed the note's file. False when the note has
    // nothing of the user's to keep and can close; true when it kept what
    // the user wrote as a conflict copy beside the file that went.
    bool keepAfterFileRemoved();

    // Shows the note where the user can reach it on the screens there are
    // now: at its own place when that is in reach, else inside the nearest
    // screen, its own place kept for when the screens change back.
    void keepInReach();

    // The user changed the note since it was last saved or read.
    bool hasUnsavedChange() const { return userChanged_; }

  protected:
    void OnLoad() override;
    void OnResize() override;
    void OnUnload() override;
    void OnMouseDown(int button, double x, double y) override;
    void OnMouseMove() override;
    void OnShown() override;
    // A note has no close: the window manager's (Alt+F4) would hide it with
    // no way to bring it back.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The place, size and roll state as the note holds them now.
    NoteFields placeFields() const;
    NoteFields currentRecord(std::int32_t strip) const;
    void writeRecord(const std::string& bytes);
    void autosave();
    void labelClicked();
    void applyUserSizeLimits();
    // The '?' and the pointers, drawn for this screen's device pixel ratio.
    void applyPictures();
    bool screenWatched_ = false;
    void nameForAccessibility();
    void rollUpSteps();
    void unrollSteps();
    void resizeUnrolled();
    void resizeRolledUp();
    QString filePath() const;
    layout::NoteLayout layoutFor(double width, double height) const;

    NoteHost& host_;

    std::int32_t noteLeft = 0;
    std::int32_t noteTop = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t stripWidth = 0;

    // The text as the file held it; written back unchanged while the user
    // has not changed the text, so bytes the display cannot show survive.
    std::string loadedBytes_;
    QString loadedText_;
    bool haveLoadedText_ = false;

    QTimer* autosave_ = nullptr;
    bool watching_ = false; // changes are saved once the note is on screen
    // What the file held when the program last read or wrote it; nothing
    // when there was no file. A save replaces the file only while it still
    // holds exactly this.
    std::optional<std::string> seen_;
    bool userChanged_ = false;  // a change of the user's waits to be saved
    bool applyingDisk_ = false; // showing the file as another program left it
    bool foreign_ = false;      // the file is not a note record
    bool readOnly_ = false;     // the file is not text: its bytes are never touched
    bool menuFromKeyboard_ = false;

    // What the user wrote goes to a new file beside the note's own, named
    // as a conflict copy, and the note becomes that file's.
    void saveAsConflictCopy(const std::string& bytes);
    QString conflictFileName() const;
    void becomeConflictCopy(const QString& conflict, const std::string& bytes);

    // Where the note is shown while its own place is out of reach, in twips.
    std::optional<std::pair<std::int32_t, std::int32_t>> shownAt_;
    std::int32_t shownLeft() const { return shownAt_ ? shownAt_->first : noteLeft; }
    std::int32_t shownTop() const { return shownAt_ ? shownAt_->second : noteTop; }
};

// What assistive technology calls a note with this text: "Note: " and its
// first line, cut to 80 characters; "Note" when that line is blank.
QString noteAccessibleName(const QString& text);

} // namespace tb
