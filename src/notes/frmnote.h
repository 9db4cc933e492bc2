// One note on the desktop: a frameless yellow window with its text box, the
// '?' image, the link label and the size grip. It shows the content it is
// given and tells its host what the user changes; its file is the notes
// folder's (store/notesfolder.h).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "notes/layout.h"
#include "platform/forms.h"
#include "store/notecontent.h"

class QCloseEvent;
class QTimer;

namespace tb {

class NoteHost;
struct NotePalette;
class Shangle;

// Where the note that loaded last stood; the next note without a place of
// its own cascades from here.
extern std::int32_t lastNoteLeft;
extern std::int32_t lastNoteTop;

class frmNote : public platform::Form {
  public:
    explicit frmNote(NoteHost& host);

    bool mIsUp = false; // rolled up into a strip

    // The note's colour (its background, text box, '?' and grip) and
    // whether it stays above other windows: changes of the note, saved.
    NoteColor Color() const { return noteColor_; }
    void SetNoteColor(NoteColor color);
    bool KeepOnTop() const { return onTop_; }
    void SetKeepOnTop(bool keep);

    // What the note shows when it loads: its file's content, or nothing for
    // a note whose file is not there (yet).
    void setContent(std::optional<store::NoteContent> content) { given_ = std::move(content); }
    // What the note holds now, as a save would write it.
    store::NoteShown shown() const;

    // Shows the content it was given (its load does this).
    void GetSettings();
    // Takes the strip width from the note as it stands and asks for a save.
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

    // Something the note's file holds changed by the user's hand: the host
    // is told (its file follows once the user pauses).
    void noteChanged();

    // Another program changed the note's file: the note shows it as it is
    // now (text, place, size, roll state, font size, colour). A file with
    // no place keeps the note where it is.
    void showOutsideChange(const store::NoteContent& content);

    // Shows the note where the user can reach it on the screens there are
    // now: at its own place when that is in reach, else inside the nearest
    // screen, its own place kept for when the screens change back.
    void keepInReach();
    // Its own place is on no screen: it is shown elsewhere, in reach.
    bool outOfReach() const { return shownAt_.has_value(); }

    // Brings the note to the user, who asked for it by name: shown,
    // unrolled, in reach on `screen` (an area in pixels; its own place is
    // kept when it is not there), in front, with the keyboard in it and
    // [start, start + length) of its text selected (start -1: nothing).
    void bringForward(const QRect& screen, int start, int length);

    // Shows that the note's last save failed, and why; empty once saved.
    void showSaveState(const QString& failure);
    QString saveFailure() const { return saveFailure_; }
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
    // Shows what the file decided the note holds.
    void showContent(const store::NoteContent& content);
    void labelClicked();
    void applyUserSizeLimits();
    const NotePalette& palette_() const;
    void applyColors();
    // keepInReach() for these screen areas (in pixels); `whole`: all of the
    // note must be on one of them, not only its '?' band.
    void keepInReachOf(const std::vector<QRect>& screens, bool whole = false);
    // The '?' and the pointers, drawn for this screen's device pixel ratio.
    void applyPictures();
    bool screenWatched_ = false;
    void nameForAccessibility();
    void rollUpSteps();
    void unrollSteps();
    void resizeUnrolled();
    void resizeRolledUp();
    layout::NoteLayout layoutFor(double width, double height) const;
    // The layout of the note as its record sizes it: the strip when rolled
    // up, the client area when not.
    layout::NoteLayout recordLayout() const;

    NoteHost& host_;

    std::int32_t noteLeft = 0;
    std::int32_t noteTop = 0;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::int32_t stripWidth = 0;

    std::optional<store::NoteContent> given_;
    // The text box holds a text of the note's own (its file's, or the
    // design text "..." given at the first loading).
    bool textSet_ = false;
    bool watching_ = false; // changes count once the note is on screen
    bool shownSinceLoad_ = false;
    bool showingFile_ = false; // what changes now is the file's, not the user's
    bool menuFromKeyboard_ = false;
    QString saveFailure_;
    NoteColor noteColor_ = NoteColor::Yellow;
    bool onTop_ = false;

    // Where the note is shown while its own place is out of reach, in twips.
    std::optional<std::pair<std::int32_t, std::int32_t>> shownAt_;
    std::int32_t shownLeft() const { return shownAt_ ? shownAt_->first : noteLeft; }
    std::int32_t shownTop() const { return shownAt_ ? shownAt_->second : noteTop; }
};

// What assistive technology calls a note with this text: "Note: " and its
// first line, cut to 80 characters; "Note" when that line is blank.
QString noteAccessibleName(const QString& text);

} // namespace tb
