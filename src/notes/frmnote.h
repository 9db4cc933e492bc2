// One note on the desktop: a frameless yellow window with its text box, the
// '?' image, the link label and the size grip. It reads its file when it
// loads and writes it back when it unloads.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "notes/layout.h"
#include "platform/forms.h"
#include "store/notefile.h"
#include "store/noterecord.h"
#include "store/saving.h"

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
    // Rolled up (or down) whatever it was, laid out afresh either way.
    void RollTo(bool up);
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

    // Another program changed the note's file, which now holds `data`:
    // unless the note holds a change of the user's waiting to be saved, it
    // shows the file as it is now (text, place, size, roll state, font size,
    // colour) and writes nothing. True when it showed something new.
    bool fileChangedOnDisk(const std::optional<std::string>& data);

    // Another program removed the note's file. Unchanged when the note holds
    // nothing the file did not and can close; Conflict when it kept what it
    // holds as a copy beside the file that went (its Id is that copy's name
    // now); Failed when it could keep it nowhere and stays open, unsaved.
    store::NoteFile::SaveResult keepAfterFileRemoved();

    // Shows the note where the user can reach it on the screens there are
    // now: at its own place when that is in reach, else inside the nearest
    // screen, its own place kept for when the screens change back.
    void keepInReach();

    // The note holds something its file does not.
    bool hasUnsavedChange() const;
    // Why the last save failed while it still stands; empty once saved.
    QString saveFailure() const { return saveFailure_; }
    // The save batch the note's last save was staged in has finished: the
    // note is saved only if its bytes took the file's place.
    void saveBatchFinished(const std::vector<store::SaveBatch::Result>& results);
    // What the last save at unload tried to write and what became of it, for
    // the program's end to find a place for it when the file could not take it.
    const std::optional<store::NoteFile::SaveResult>& lastUnloadSave() const {
        return lastUnloadSave_;
    }
    // The colour of the note's bare background (its top strip): the usual
    // yellow, or a warning while a save fails.
    QColor stripColor() const;

  protected:
    void OnLoad() override;
    void OnResize() override;
    void OnUnload() override;
    void OnMouseDown(int button, double x, double y) override;
    void OnMouseMove() override;
    void OnShown() override;
    void OnMovedByDesktop() override;
    // A note has no close: the window manager's (Alt+F4) would hide it with
    // no way to bring it back.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The place, size and roll state as the note holds them now.
    NoteFields placeFields() const;
    NoteFields currentRecord(std::int32_t strip) const;
    // Writes what the note holds now (strip: the strip width to write).
    void save(std::int32_t strip);
    void saved(const store::NoteFile::SaveResult& r);
    void showSaveState();
    void autosave();
    // The fields the note holds now, as a save would write them.
    NoteFields nowFields() const { return currentRecord(stripWidth); }
    // Shows what the file decided the note holds.
    void showContent(store::NoteContent content);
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
    // While a save fails: tried again now and then, each wait longer.
    QTimer* retry_ = nullptr;
    bool watching_ = false; // changes are saved once the note is on screen
    bool shownSinceLoad_ = false;
    std::optional<store::NoteFile> file_;
    bool applyingDisk_ = false; // showing the file as another program left it
    bool menuFromKeyboard_ = false;
    QString saveFailure_;
    std::optional<store::NoteFile::SaveResult> lastUnloadSave_;

    // Where the note is shown while its own place is out of reach, in twips.
    std::optional<std::pair<std::int32_t, std::int32_t>> shownAt_;
    std::int32_t shownLeft() const { return shownAt_ ? shownAt_->first : noteLeft; }
    std::int32_t shownTop() const { return shownAt_ ? shownAt_->second : noteTop; }
};

// What assistive technology calls a note with this text: "Note: " and its
// first line, cut to 80 characters; "Note" when that line is blank.
QString noteAccessibleName(const QString& text);

} // namespace tb
