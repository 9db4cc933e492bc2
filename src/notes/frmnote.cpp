#include "notes/frmnote.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QWindow>
#include <algorithm>

#include "notes/layout.h"
#include "notes/notecolors.h"
#include "notes/notehost.h"
#include "notes/notepictures.h"
#include "notes/shangle.h"
#include "platform/accessible.h"
#include "platform/desktop.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "platform/user32.h"

namespace tb {

using platform::ResumeNext;
using platform::roundToInt32;

std::int32_t lastNoteLeft = 0;
std::int32_t lastNoteTop = 0;

namespace {

// The note's top strip while a save fails: seen at a glance among yellow notes.
const QColor kWarningBack(0xFF, 0x80, 0x40);

QFont designFont(double points, bool underline = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setWeight(QFont::Normal);
    f.setUnderline(underline);
    return f;
}

} // namespace

frmNote::frmNote(NoteHost& host) : platform::Form(Qt::Tool | Qt::FramelessWindowHint), host_(host) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString());
    // A note keeps its own layout in every language, the '?' at the top
    // left; its text runs in each paragraph's own direction.
    setLayoutDirection(Qt::LeftToRight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(notePalette(NoteColor::Yellow).background));
    setPalette(pal);

    txtNote = new platform::TextBox(this);
    txtNote->setFont(designFont(9.75));
    txtNote->SetBackColor(QColor(notePalette(NoteColor::Yellow).textBox));
    txtNote->SetForeColor(platform::systemColor(platform::ColorWindowText));
    // Its design text "..." comes with loading, for a note without a file:
    // one with a file would only lay it out and throw it away.
    txtNote->Move(120, 360, 2895, 2055);
    txtNote->onMouseMove = [this] { Label1->SetForeColor(oleColor(palette_().link)); };

    Image1 = new platform::Image(this);
    Image1->Move(0, 0, 240, 240);
    Image1->onClick = [this] { host_.noteMenuRequested(*this); };
    Image1->setAccessibleName(QCoreApplication::translate("Note", "Note menu"));

    Label1 = new platform::Label(this);
    Label1->setFont(designFont(8.25, true));
    Label1->SetForeColor(oleColor(notePalette(NoteColor::Yellow).link));
    Label1->Move(1680, 0, 1245, 195);
    Label1->SetCaption(QCoreApplication::translate("Note", "click for cool stuff"));
    Label1->setToolTip(
        QCoreApplication::translate("Note", "Brought to you by larkspursoft.example"));
    Label1->onMouseMove = [this] { Label1->SetForeColor(oleColor(palette_().linkHover)); };
    Label1->onClick = [this] { labelClicked(); };

    // A long caption on a narrow note reaches back over the '?': the '?'
    // must stay on top, or its menu could not be opened.
    Image1->raise();

    Shangle1 = new Shangle(this);
    Shangle1->Move(2640, 2160, 240, 240);
    Shangle1->setToolTip(QCoreApplication::translate("Note", "drag to resize form"));
    Shangle1->setAccessibleName(Shangle1->toolTip());
    // A window to assistive technology, named by its first line.
    platform::setAccessibleRole(this, QAccessible::Window);

    // Design client area; its place is always set by Load.
    Move(0, 0, 3060, 2505);
    // Only now the native window: made earlier it would be born at the
    // toolkit's default size, and the window system would later report that
    // size back as if the note had been resized.
    platform::desktop::keepOutOfTaskbar(this);
    platform::desktop::keepOnEveryWorkspace(this);
    // Notes stay on the desktop whichever program is active.
    platform::desktop::keepShownWhenInactive(this);

    connect(txtNote, &QPlainTextEdit::textChanged, this, [this] {
        noteChanged();
        nameForAccessibility();
    });
    nameForAccessibility();

    // The note's commands from the keyboard: the context menu (right button,
    // Menu key, Shift+F10) after the editing commands, and Ctrl+N.
    txtNote->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtNote, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu* menu = txtNote->createStandardContextMenu(at);
        menu->addSeparator();
        host_.addNoteCommands(*this, *menu);
        // At the pointer for a click; for a key, at the caret, placed from
        // where the note itself stands (the window system's idea of a
        // frameless window's place can lag behind it).
        const QPoint where =
            menuFromKeyboard_ ? pos() + txtNote->viewport()->mapTo(this, at) : QCursor::pos();
        menuFromKeyboard_ = false;
        menu->exec(where);
        delete menu;
    });
    txtNote->installEventFilter(this);
}

double frmNote::stripHeight() const {
    return layout::stripHeight(txtNote->FontSize());
}

layout::NoteLayout frmNote::layoutFor(double width, double height) const {
    return layout::noteLayout({mIsUp, width, height, txtNote->FontSize(), Label1->Width()});
}

layout::NoteLayout frmNote::recordLayout() const {
    return mIsUp ? layoutFor(stripWidth, stripHeight()) : layoutFor(clientWidth, clientHeight);
}

namespace {
void place(platform::Placed* c, const layout::Box& b) {
    c->Move(b.left, b.top, b.width, b.height);
}
} // namespace

void frmNote::GetSettings() {
    platform::clearError();
    if (!given_) {
        // A new note: nothing to read, it shows "..." where it cascades to.
        if (!textSet_) txtNote->SetText(QStringLiteral("..."));
        textSet_ = true;
        platform::stepSkipped(platform::ErrBadFileNumber, std::source_location::current(),
                              "the note has no file yet");
        return;
    }
    showContent(*given_);
    given_.reset();
}

void frmNote::showContent(const store::NoteContent& content) {
    ResumeNext step;
    const bool record = content.kind == store::FileKind::Record;
    const NoteFields& f = content.fields;
    if (!record) {
        // Another program's text: it has no place, size or colour of its own.
        platform::stepSkipped(platform::ErrPastEndOfFile, std::source_location::current(),
                              "the file is no note record");
    } else {
        noteTop = f.noteTop;
        noteLeft = f.noteLeft;
        clientHeight = f.clientHeight;
        clientWidth = f.clientWidth;
        mIsUp = f.isUp;
        stripWidth = f.stripWidth;
        // The items it lacks keep what the note had.
        if (content.items < 9)
            platform::stepSkipped(platform::ErrPastEndOfFile, std::source_location::current(),
                                  "the record ends early");
        if (f.fontSize > 0) step([&] { txtNote->SetFontSize(f.fontSize); });
    }
    // A file that is no record has no colour: black, as the record's
    // default, on a yellow note.
    step([&] { txtNote->SetForeColor(record ? f.foreColor : 0); });
    const NoteColor color = record ? f.color : NoteColor::Yellow;
    if (color != noteColor_) {
        noteColor_ = color;
        applyColors();
    }
    const bool onTop = record && f.onTop;
    if (onTop != onTop_) {
        onTop_ = onTop;
        KeepAbove(onTop);
    }
    if (stripWidth == 0) stripWidth = clientWidth;
    // Opening, the text box goes where the note will show it before the text
    // comes in: a big text is then laid out once, at its width.
    if (record && !isVisible() && noteLeft > 0) {
        step([&] { place(txtNote, recordLayout().text); });
    }
    txtNote->SetText(content.text);
    textSet_ = true;
    txtNote->setReadOnly(content.kind == store::FileKind::Binary);
}

store::NoteShown frmNote::shown() const {
    ResumeNext step;
    store::NoteShown now;
    NoteFields& f = now.fields;
    f.noteTop = noteTop;
    f.noteLeft = noteLeft;
    f.clientHeight = clientHeight;
    f.clientWidth = clientWidth;
    f.isUp = mIsUp;
    // The strip as wide as the note is now: what an unload would write.
    f.stripWidth = stripWidth;
    step([&] { f.stripWidth = roundToInt32(Width()); });
    // A left of 0 or less reads as "no place of its own": a note dragged to
    // the screen's left edge, or partly past it, is written 1 twip in, so
    // it reopens at the edge rather than at the cascade place.
    if (f.noteLeft <= 0) f.noteLeft = 1;
    step([&] { f.fontSize = roundToInt32(txtNote->FontSize()); });
    f.foreColor = txtNote->ForeColor();
    f.color = noteColor_;
    f.onTop = onTop_;
    now.text = txtNote->Text();
    return now;
}

void frmNote::SaveSettings() {
    ResumeNext step;
    step([&] { stripWidth = roundToInt32(Width()); });
    host_.noteSaveRequested(*this);
}

const NotePalette& frmNote::palette_() const {
    return notePalette(noteColor_);
}

QColor frmNote::stripColor() const {
    return saveFailure_.isEmpty() ? QColor(palette_().background) : kWarningBack;
}

void frmNote::SetNoteColor(NoteColor color) {
    noteColor_ = color;
    applyColors();
    noteChanged();
}

void frmNote::SetKeepOnTop(bool keep) {
    onTop_ = keep;
    KeepAbove(keep);
    noteChanged();
}

void frmNote::applyColors() {
    const NotePalette& p = palette_();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, stripColor());
    setPalette(pal);
    txtNote->SetBackColor(QColor(p.textBox));
    // Text in the system's colour is drawn to be read on this ground.
    txtNote->SetWindowTextShownAs(QColor(p.defaultText));
    Label1->SetForeColor(oleColor(p.link));
    Shangle1->setGround(QColor(p.grip));
    if (shownSinceLoad_) applyPictures();
}

void frmNote::showSaveState(const QString& failure) {
    if (failure == saveFailure_) return;
    saveFailure_ = failure;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, stripColor());
    setPalette(pal);
    const QString warning =
        saveFailure_.isEmpty()
            ? QString()
            : QCoreApplication::translate("Note", "Not saved: %1").arg(saveFailure_);
    Image1->setToolTip(warning);
    Image1->setAccessibleDescription(warning);
    setAccessibleDescription(warning);
}

QString noteAccessibleName(const QString& text) {
    // The first line, as far as a screen reader should read it out.
    constexpr int kMost = 80;
    static const QRegularExpression lineEnd(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    QString line = text.section(lineEnd, 0, 0).simplified();
    if (line.size() > kMost) {
        int cut = kMost;
        if (line.at(cut - 1).isHighSurrogate()) --cut; // never half a character
        line = line.left(cut) + QChar(0x2026);
    }
    return line.isEmpty() ? QCoreApplication::translate("Note", "Note")
                          : QCoreApplication::translate("Note", "Note: %1").arg(line);
}

void frmNote::nameForAccessibility() {
    // Not the window title: a note has no caption, and a window manager
    // would show the title in its lists.
    const QString name = noteAccessibleName(txtNote->document()->firstBlock().text());
    if (name != accessibleName()) setAccessibleName(name);
}

void frmNote::noteChanged() {
    if (!watching_ || !IsLoaded() || showingFile_) return;
    host_.noteEdited(*this);
}

void frmNote::showOutsideChange(const store::NoteContent& content) {
    if (!IsLoaded()) return;
    showingFile_ = true;
    const std::int32_t oldLeft = noteLeft, oldTop = noteTop;
    showContent(content);
    if (noteLeft <= 0) {
        // No place in the file: it stays where it is.
        noteLeft = oldLeft;
        noteTop = oldTop;
    } else if (noteLeft != oldLeft || noteTop != oldTop) {
        shownAt_.reset();
    }
    if (mIsUp)
        rollUpSteps();
    else
        unrollSteps();
    keepInReach();
    showingFile_ = false;
}

void frmNote::OnLoad() {
    ResumeNext step;
    shownSinceLoad_ = false;
    GetSettings();
    if (noteLeft <= 0) {
        // No place of its own: cascade from the note that loaded last.
        noteLeft = lastNoteLeft + 100;
        noteTop = lastNoteTop + 240;
        step([&] { Move(noteLeft, noteTop); });
        step([&] { clientWidth = roundToInt32(ScaleWidth()); });
        stripWidth = clientWidth;
    } else if (mIsUp) {
        rollUpSteps();
    } else {
        unrollSteps();
    }
    lastNoteLeft = noteLeft;
    lastNoteTop = noteTop;
    keepInReach();
    GetRandomLabel();
    // What the note shows now is its file's content: a place given at
    // opening, or the file's record put in its full form, is no change of
    // the user's.
    host_.noteSettled(*this);
}

void frmNote::keepInReach() {
    ResumeNext step;
    step([&] { keepInReachOf(platform::availableScreenAreas()); });
}

void frmNote::keepInReachOf(const std::vector<QRect>& screens, bool whole) {
    const double tx = platform::twipsPerPixelX(), ty = platform::twipsPerPixelY();
    const layout::Box own{noteLeft / tx, noteTop / ty, Width() / tx, Height() / ty};
    std::vector<layout::Box> areas;
    for (const QRect& r : screens)
        areas.push_back({double(r.x()), double(r.y()), double(r.width()), double(r.height())});
    // The '?' and enough of the band beside it to drag the note by: the
    // band above the text box, 360 twips high, its first 960 wide.
    // Brought to the user, all of it must show.
    const layout::Point grab = whole ? layout::Point{own.width, own.height}
                                     : layout::Point{960 / tx, 360 / ty};
    const layout::Point p = layout::placeInReach(own, areas, grab);
    if (p.x == own.left && p.y == own.top) {
        if (!shownAt_) return;
        shownAt_.reset();
    } else {
        shownAt_ = std::make_pair(roundToInt32(p.x * tx), roundToInt32(p.y * ty));
    }
    Move(shownLeft(), shownTop());
}

void frmNote::bringForward(const QRect& screen, int start, int length) {
    ResumeNext step;
    if (!IsLoaded()) return;
    if (mIsUp) RollTo(false);
    step([&] { keepInReachOf({screen}, true); });
    Show();
    raise();
    activateWindow();
    txtNote->setFocus(Qt::OtherFocusReason);
    if (start < 0) return;
    txtNote->Select(start, length);
}

void frmNote::closeEvent(QCloseEvent* e) {
    e->ignore();
}

bool frmNote::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtNote && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::New)) {
            host_.newNoteRequested(*this);
            return true;
        }
        // Ctrl+F: find a note among all, starting from what is selected here.
        if (key->matches(QKeySequence::Find)) {
            QString selected = txtNote->SelectedText();
            if (selected.contains(QChar::ParagraphSeparator)) selected.clear();
            host_.findRequested(*this, selected);
            return true;
        }
        // The context menu from the keyboard, at the caret.
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            menuFromKeyboard_ = true;
            emit txtNote->customContextMenuRequested(txtNote->cursorRect().bottomLeft());
            return true;
        }
    }
    return platform::Form::eventFilter(watched, e);
}

void frmNote::applyPictures() {
    const qreal dpr = devicePixelRatioF();
    Image1->setPixmap(questionMarkPicture(dpr, QColor(palette_().questionGround)));
    setCursor(moveCursor(dpr));
    Image1->setCursor(handCursor(dpr));
    Label1->setCursor(handCursor(dpr));
}

void frmNote::OnShown() {
    // Its first Resize has run by now: the size it shows is still what its
    // file holds (or the design size), no change of the user's.
    if (!watching_ && !shownSinceLoad_) host_.noteSettled(*this);
    shownSinceLoad_ = true;
    watching_ = true;
    // Drawn for the screen the note is on once it is there, and again
    // whenever it goes to a screen of another scale.
    applyPictures();
    if (!screenWatched_ && windowHandle()) {
        screenWatched_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { applyPictures(); });
    }
}

void frmNote::OnUnload() {
    watching_ = false;
    SaveSettings();
}

void frmNote::OnMouseDown(int button, double, double) {
    if (button != 1) return;
    // The window has no caption: a press on its bare background drags it
    // as if the caption had been grabbed. The call returns as the drag
    // starts; its moves arrive as moves through the desktop. A press that
    // moves nothing still makes where the note stands its own place.
    platform::ReleaseCapture();
    platform::SendMessageA(platform::hwndOf(this), platform::WM_NCLBUTTONDOWN, platform::HTCAPTION,
                           0);
    platform::doEvents();
    noteTop = roundToInt32(Top());
    noteLeft = roundToInt32(Left());
    shownAt_.reset(); // put there by the user: its own place now
    noteChanged();
}

void frmNote::OnMovedByDesktop() {
    // Put there by the user through the desktop: its own place now, as
    // after a drag of its own.
    noteTop = roundToInt32(Top());
    noteLeft = roundToInt32(Left());
    shownAt_.reset();
    noteChanged();
}

void frmNote::OnMouseMove() {
    Label1->SetForeColor(oleColor(palette_().link));
}

void frmNote::labelClicked() {
    host_.noteLinkClicked(*this);
}

void frmNote::applyUserSizeLimits() {
    // The window manager sizes the note itself while the grip is dragged;
    // tell it what the note will accept so it does not fight the handler.
    const layout::NoteLayout l = layoutFor(Width(), Height());
    SetUserSizeLimits(l.minWidth, l.minHeight, l.maxWidth, l.maxHeight);
}

void frmNote::OnResize() {
    const Remembered before = remembered();
    const double widthBefore = Width();
    applyUserSizeLimits();
    if (mIsUp)
        resizeRolledUp();
    else
        resizeUnrolled();
    // A window manager confirming a size changes nothing worth a save.
    const Remembered after = remembered();
    if (after.clientWidth != before.clientWidth || after.clientHeight != before.clientHeight ||
        after.stripWidth != before.stripWidth || Width() != widthBefore)
        noteChanged();
}

void frmNote::resizeUnrolled() {
    ResumeNext step;
    step([&] {
        if (Height() < layout::kMinHeight) SetHeight(layout::kMinHeight);
    });
    step([&] {
        if (Width() < layout::kMinWidth) SetWidth(layout::kMinWidth);
    });
    step([&] {
        clientWidth = roundToInt32(ScaleWidth());
        clientHeight = roundToInt32(ScaleHeight());
    });
    const layout::NoteLayout l = layoutFor(ScaleWidth(), ScaleHeight());
    step([&] { place(txtNote, l.text); });
    // Beside the text box as it is: a text box that refused its new size
    // (lower than nothing) keeps its old one, and the label stays with it.
    step([&] {
        Label1->Move(layout::labelLeft(txtNote->Left() + txtNote->Width(), Label1->Width()));
    });
    step([&] { Shangle1->Move(l.grip.x, l.grip.y); });
}

void frmNote::resizeRolledUp() {
    ResumeNext step;
    step([&] { SetHeight(stripHeight()); });
    step([&] {
        if (Width() < layout::kMinWidth) SetWidth(layout::kMinWidth);
    });
    step([&] { stripWidth = roundToInt32(Width()); });
    const layout::NoteLayout l = layoutFor(ScaleWidth(), ScaleHeight());
    step([&] { place(txtNote, l.text); });
    step([&] { Shangle1->Move(l.grip.x, l.grip.y); });
}

void frmNote::Toggle() {
    mIsUp = !mIsUp;
    if (!mIsUp)
        unrollSteps();
    else
        rollUpSteps();
    noteChanged();
}

void frmNote::RollTo(bool up) {
    mIsUp = !up;
    Toggle();
}

void frmNote::rollUpSteps() {
    applyUserSizeLimits();
    ResumeNext step;
    step([&] { Move(shownLeft(), shownTop(), stripWidth, stripHeight()); });
    txtNote->SetToolTipText(txtNote->Text());
    const layout::NoteLayout l = recordLayout();
    step([&] { place(txtNote, l.text); });
    step([&] { Shangle1->Move(l.gripOnRoll.x, l.gripOnRoll.y); });
    Label1->setVisible(l.labelShown);
}

void frmNote::unrollSteps() {
    applyUserSizeLimits();
    ResumeNext step;
    step([&] {
        Move(shownLeft(), shownTop(), clientWidth + frameWidth(), clientHeight + frameHeight());
    });
    const layout::NoteLayout l = recordLayout();
    step([&] { place(txtNote, l.text); });
    Label1->setVisible(l.labelShown);
}

void frmNote::GetRandomLabel() {
    platform::randomize();
    // Short enough to sit beside the '?' on a note of the design width.
    static const char* const captions[] = {
        QT_TRANSLATE_NOOP("Note", "Tackbloom: notes that stick"),
        QT_TRANSLATE_NOOP("Note", "Larkspur Clipkeeper"),
        QT_TRANSLATE_NOOP("Note", "Timeslip: never be late"),
        QT_TRANSLATE_NOOP("Note", "Larkspur Deskcalc"),
        QT_TRANSLATE_NOOP("Note", "Pagepress: publish fast"),
        QT_TRANSLATE_NOOP("Note", "Larkspur Iconsmith"),
        QT_TRANSLATE_NOOP("Note", "Folderfox: find it fast"),
        QT_TRANSLATE_NOOP("Note", "Larkspur Snapframe"),
        QT_TRANSLATE_NOOP("Note", "Wordwell: write better"),
        QT_TRANSLATE_NOOP("Note", "Get our free trial downloads"),
        QT_TRANSLATE_NOOP("Note", "Visit Larkspur Softworks"),
    };
    const double r = platform::rnd();
    const int k = roundToInt32(r * 10);
    const QString caption = QCoreApplication::translate("Note", captions[k]);
    Label1->SetCaption(caption);
    Label1->setToolTip(caption);
}

} // namespace tb
