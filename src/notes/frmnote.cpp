#include "notes/frmnote.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "notes/layout.h"
#include "notes/notehost.h"
#include "notes/notepictures.h"
#include "notes/shangle.h"
#include "platform/accessible.h"
#include "platform/desktop.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "platform/user32.h"
#include "store/files.h"
#include "store/noterecord.h"
#include "store/notetext.h"

namespace tb {

using platform::ResumeNext;
using platform::roundToInt32;

std::int32_t lastNoteLeft = 0;
std::int32_t lastNoteTop = 0;

namespace {

constexpr std::int32_t kBlue = 0xFF0000; // colours are 0x00BBGGRR
constexpr std::int32_t kRed = 0x0000FF;
const QColor kNoteBack(0xFF, 0xFF, 0x80);
const QColor kTextBack(0xFF, 0xFF, 0xC0);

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
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kNoteBack);
    setPalette(pal);

    txtNote = new platform::TextBox(this);
    txtNote->setFont(designFont(9.75));
    txtNote->SetBackColor(kTextBack);
    txtNote->SetForeColor(platform::systemColor(platform::ColorWindowText));
    txtNote->SetText(QStringLiteral("..."));
    txtNote->Move(120, 360, 2895, 2055);
    txtNote->onMouseMove = [this] { Label1->SetForeColor(kBlue); };

    Image1 = new platform::Image(this);
    Image1->Move(0, 0, 240, 240);
    Image1->onClick = [this] { host_.noteMenuRequested(*this); };
    Image1->setAccessibleName(QStringLiteral("Note menu"));

    Label1 = new platform::Label(this);
    Label1->setFont(designFont(8.25, true));
    Label1->SetForeColor(kBlue);
    Label1->Move(1680, 0, 1245, 195);
    Label1->SetCaption(QStringLiteral("click for cool stuff"));
    Label1->setToolTip(QStringLiteral("Brought to you by larkspursoft.example"));
    Label1->onMouseMove = [this] { Label1->SetForeColor(kRed); };
    Label1->onClick = [this] { labelClicked(); };

    // A long caption on a narrow note reaches back over the '?': the '?'
    // must stay on top, or its menu could not be opened.
    Image1->raise();

    Shangle1 = new Shangle(this);
    Shangle1->Move(2640, 2160, 240, 240);
    Shangle1->setToolTip(QStringLiteral("drag to resize form"));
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

    // A note that ends without an orderly shutdown keeps what was typed.
    autosave_ = new QTimer(this);
    autosave_->setSingleShot(true);
    autosave_->setInterval(2000);
    connect(autosave_, &QTimer::timeout, this, [this] { autosave(); });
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

QString frmNote::filePath() const {
    return host_.notesFolder() + u'/' + Id;
}

double frmNote::stripHeight() const {
    return layout::stripHeight(txtNote->FontSize());
}

layout::NoteLayout frmNote::layoutFor(double width, double height) const {
    return layout::noteLayout({mIsUp, width, height, txtNote->FontSize(), Label1->Width()});
}

namespace {
void place(platform::Placed* c, const layout::Box& b) {
    c->Move(b.left, b.top, b.width, b.height);
}
} // namespace

void frmNote::GetSettings() {
    ResumeNext step;
    platform::clearError();
    std::optional<std::string> data;
    std::string text;
    std::int32_t fontSize = 0;
    std::int32_t colour = 0;
    step([&] { data = store::readWholeFile(filePath()); });
    step([&] {
        seen_ = data;
        foreign_ = readOnly_ = false;
        if (!data) throw platform::RuntimeError(platform::ErrBadFileNumber);
        const std::string_view body = store::skipByteOrderMark(*data);
        if (!store::isShowableText(*data)) {
            // Not text: shown for what it is worth, never written.
            readOnly_ = foreign_ = true;
            text = std::string(body);
            std::replace(text.begin(), text.end(), '\0', ' ');
            throw platform::RuntimeError(platform::ErrPastEndOfFile);
        }
        if (!body.empty() && !store::looksLikeNoteRecord(std::string(body))) {
            // Not a note record but words another program saved here: they
            // become the note's text, and the file is left as it is until the
            // user changes the note.
            foreign_ = true;
            text = std::string(body);
            throw platform::RuntimeError(platform::ErrPastEndOfFile);
        }
        // Items the record lacks keep the note's values.
        NoteFields f = placeFields();
        const int items = readNoteRecord(std::string(body), f);
        noteTop = f.noteTop;
        noteLeft = f.noteLeft;
        clientHeight = f.clientHeight;
        clientWidth = f.clientWidth;
        text = std::move(f.text);
        fontSize = f.fontSize;
        colour = f.foreColor;
        mIsUp = f.isUp;
        stripWidth = f.stripWidth;
        if (items < 9) throw platform::RuntimeError(platform::ErrPastEndOfFile);
    });
    if (platform::lastError() != platform::ErrBadFileNumber) {
        step([&] {
            if (fontSize > 0) txtNote->SetFontSize(fontSize);
        });
        step([&] { txtNote->SetForeColor(colour); });
        step([&] {
            if (stripWidth == 0) stripWidth = clientWidth;
        });
        step([&] {
            txtNote->SetText(store::decodeNoteText(text));
            txtNote->setReadOnly(readOnly_);
            loadedBytes_ = text;
            loadedText_ = txtNote->Text();
            haveLoadedText_ = true;
        });
    }
}

NoteFields frmNote::placeFields() const {
    NoteFields f;
    f.noteTop = noteTop;
    f.noteLeft = noteLeft;
    f.clientHeight = clientHeight;
    f.clientWidth = clientWidth;
    f.isUp = mIsUp;
    f.stripWidth = stripWidth;
    return f;
}

NoteFields frmNote::currentRecord(std::int32_t strip) const {
    ResumeNext step;
    NoteFields f = placeFields();
    // A left of 0 or less reads as "no place of its own": a note dragged to
    // the screen's left edge, or partly past it, is written 1 twip in, so
    // it reopens at the edge rather than at the cascade place.
    if (f.noteLeft <= 0) f.noteLeft = 1;
    step([&] { f.fontSize = roundToInt32(txtNote->FontSize()); });
    step([&] { f.foreColor = txtNote->ForeColor(); });
    f.stripWidth = strip;
    step([&] {
        const QString current = txtNote->Text();
        f.text = haveLoadedText_ && current == loadedText_ ? loadedBytes_
                                                           : store::encodeNoteText(current);
    });
    return f;
}

void frmNote::SaveSettings() {
    if (Id.isEmpty()) return;
    ResumeNext step;
    step([&] { stripWidth = roundToInt32(Width()); });
    step([&] { writeRecord(writeNoteRecord(currentRecord(stripWidth))); });
}

void frmNote::writeRecord(const std::string& bytes) {
    // The file last held exactly these bytes: leave it alone rather than
    // rewrite it (and wait for the disk) at every shutdown. If someone else
    // has changed or removed it since, theirs stands.
    if (seen_ && bytes == *seen_) {
        userChanged_ = false;
        return;
    }
    // Another program's file, or one that is not text, stays as it is until
    // the user changes the note.
    if (readOnly_ || (foreign_ && !userChanged_)) return;
    if (!userChanged_) {
        // Only over the file as the program last saw it; a newer one stands.
        const store::SaveOutcome r = store::saveOver(filePath(), seen_, bytes);
        if (r.kind == store::SaveOutcome::Failed)
            throw platform::RuntimeError(platform::ErrPathAccess);
        if (r.kind == store::SaveOutcome::Saved) seen_ = bytes;
        return;
    }
    const QString conflict = conflictFileName();
    const store::SaveOutcome r =
        store::saveOver(filePath(), seen_, bytes, host_.notesFolder() + u'/' + conflict);
    switch (r.kind) {
    case store::SaveOutcome::Saved:
        seen_ = bytes;
        userChanged_ = foreign_ = false;
        return;
    case store::SaveOutcome::Changed:
        // The file changed under the user's change: both are kept, the file
        // as it is and what the user wrote as a copy beside it.
        if (!r.savedAs.isEmpty()) becomeConflictCopy(conflict, bytes);
        return;
    case store::SaveOutcome::Failed:
        throw platform::RuntimeError(platform::ErrPathAccess);
    }
}

QString frmNote::conflictFileName() const {
    const QString folder = host_.notesFolder();
    return store::conflictName(Id, QDateTime::currentDateTime(), [&folder](const QString& name) {
        return store::fileExists(folder + u'/' + name);
    });
}

void frmNote::becomeConflictCopy(const QString& conflict, const std::string& bytes) {
    const QString oldId = Id;
    Id = conflict;
    seen_ = bytes;
    userChanged_ = foreign_ = false;
    host_.noteRenamed(*this, oldId);
}

void frmNote::saveAsConflictCopy(const std::string& bytes) {
    const QString conflict = conflictFileName();
    const store::SaveOutcome r =
        store::saveOver(host_.notesFolder() + u'/' + conflict, std::nullopt, bytes);
    if (r.kind != store::SaveOutcome::Saved) throw platform::RuntimeError(platform::ErrPathAccess);
    becomeConflictCopy(conflict, bytes);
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
    return line.isEmpty() ? QStringLiteral("Note") : QStringLiteral("Note: ") + line;
}

void frmNote::nameForAccessibility() {
    // Not the window title: a note has no caption, and a window manager
    // would show the title in its lists.
    const QString name = noteAccessibleName(txtNote->document()->firstBlock().text());
    if (name != accessibleName()) setAccessibleName(name);
}

void frmNote::noteChanged() {
    if (!watching_ || !IsLoaded() || Id.isEmpty() || applyingDisk_) return;
    userChanged_ = true;
    autosave_->start();
}

bool frmNote::fileChangedOnDisk() {
    if (!IsLoaded() || Id.isEmpty()) return false;
    const std::optional<std::string> data = store::readWholeFile(filePath());
    // Its own save, or nothing new; or the user's change, which is kept
    // beside the file when it is saved.
    if (!data || data == seen_ || userChanged_) return false;
    ResumeNext step;
    applyingDisk_ = true;
    const std::int32_t oldLeft = noteLeft, oldTop = noteTop;
    step([&] { GetSettings(); });
    if (noteLeft <= 0) {
        // No place in the file: it stays where it is.
        noteLeft = oldLeft;
        noteTop = oldTop;
    } else if (noteLeft != oldLeft || noteTop != oldTop) {
        shownAt_.reset();
    }
    step([&] {
        if (mIsUp)
            rollUpSteps();
        else
            unrollSteps();
    });
    keepInReach();
    applyingDisk_ = false;
    userChanged_ = false;
    autosave_->stop();
    return true;
}

bool frmNote::keepAfterFileRemoved() {
    if (!userChanged_) return false;
    ResumeNext step;
    autosave_->stop();
    std::int32_t strip = stripWidth;
    step([&] { strip = roundToInt32(Width()); });
    return step([&] { saveAsConflictCopy(writeNoteRecord(currentRecord(strip))); });
}

void frmNote::autosave() {
    if (!IsLoaded() || Id.isEmpty()) return;
    ResumeNext step;
    // The same bytes an unload would write now, without the unload's
    // side effect on the remembered strip width.
    std::int32_t strip = stripWidth;
    step([&] { strip = roundToInt32(Width()); });
    step([&] { writeRecord(writeNoteRecord(currentRecord(strip))); });
}

void frmNote::OnLoad() {
    ResumeNext step;
    step([&] { GetSettings(); });
    if (noteLeft <= 0) {
        // No place of its own: cascade from the note that loaded last.
        step([&] {
            noteLeft = lastNoteLeft + 100;
            noteTop = lastNoteTop + 240;
        });
        step([&] { Move(noteLeft, noteTop); });
        step([&] { clientWidth = roundToInt32(ScaleWidth()); });
        step([&] { stripWidth = clientWidth; });
    } else if (mIsUp) {
        rollUpSteps();
    } else {
        unrollSteps();
    }
    lastNoteLeft = noteLeft;
    lastNoteTop = noteTop;
    keepInReach();
    step([&] { GetRandomLabel(); });
}

void frmNote::keepInReach() {
    ResumeNext step;
    step([&] {
        const double tx = platform::twipsPerPixelX(), ty = platform::twipsPerPixelY();
        const layout::Box own{noteLeft / tx, noteTop / ty, Width() / tx, Height() / ty};
        std::vector<layout::Box> areas;
        for (const QRect& r : platform::availableScreenAreas())
            areas.push_back({double(r.x()), double(r.y()), double(r.width()), double(r.height())});
        // The '?' and enough of the band beside it to drag the note by: the
        // band above the text box, 360 twips high, its first 960 wide.
        const layout::Point p = layout::placeInReach(own, areas, {960 / tx, 360 / ty});
        if (p.x == own.left && p.y == own.top) {
            if (!shownAt_) return;
            shownAt_.reset();
        } else {
            shownAt_ = std::make_pair(roundToInt32(p.x * tx), roundToInt32(p.y * ty));
        }
        Move(shownLeft(), shownTop());
    });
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
    Image1->setPixmap(questionMarkPicture(dpr));
    setCursor(moveCursor(dpr));
    Image1->setCursor(handCursor(dpr));
    Label1->setCursor(handCursor(dpr));
}

void frmNote::OnShown() {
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
    autosave_->stop();
    SaveSettings();
}

void frmNote::OnMouseDown(int button, double, double) {
    if (button != 1) return;
    // The window has no caption: a press on its bare background drags it
    // as if the caption had been grabbed.
    platform::ReleaseCapture();
    platform::SendMessageA(platform::hwndOf(this), platform::WM_NCLBUTTONDOWN, platform::HTCAPTION,
                           0);
    platform::doEvents();
    noteTop = roundToInt32(Top());
    noteLeft = roundToInt32(Left());
    shownAt_.reset(); // put there by the user: its own place now
    noteChanged();
}

void frmNote::OnMouseMove() {
    Label1->SetForeColor(kBlue);
}

void frmNote::labelClicked() {
    ResumeNext step;
    step([&] { host_.noteLinkClicked(*this); });
}

void frmNote::applyUserSizeLimits() {
    // The window manager sizes the note itself while the grip is dragged;
    // tell it what the note will accept so it does not fight the handler.
    ResumeNext step;
    step([&] {
        const layout::NoteLayout l = layoutFor(Width(), Height());
        SetUserSizeLimits(l.minWidth, l.minHeight, l.maxWidth, l.maxHeight);
    });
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
    layout::NoteLayout l{};
    step([&] { l = layoutFor(ScaleWidth(), ScaleHeight()); });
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
    layout::NoteLayout l{};
    step([&] { l = layoutFor(ScaleWidth(), ScaleHeight()); });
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

void frmNote::rollUpSteps() {
    applyUserSizeLimits();
    ResumeNext step;
    step([&] { Move(shownLeft(), shownTop(), stripWidth, stripHeight()); });
    step([&] { txtNote->SetToolTipText(txtNote->Text()); });
    layout::NoteLayout l{};
    step([&] { l = layoutFor(stripWidth, stripHeight()); });
    step([&] { place(txtNote, l.text); });
    step([&] { Shangle1->Move(l.gripOnRoll.x, l.gripOnRoll.y); });
    step([&] { Label1->setVisible(l.labelShown); });
}

void frmNote::unrollSteps() {
    applyUserSizeLimits();
    ResumeNext step;
    step([&] {
        Move(shownLeft(), shownTop(), clientWidth + frameWidth(), clientHeight + frameHeight());
    });
    layout::NoteLayout l{};
    step([&] { l = layoutFor(clientWidth, clientHeight); });
    step([&] { place(txtNote, l.text); });
    step([&] { Label1->setVisible(l.labelShown); });
}

void frmNote::GetRandomLabel() {
    platform::randomize();
    // Short enough to sit beside the '?' on a note of the design width.
    static const char* const captions[] = {
        "Tackbloom: notes that stick", "Larkspur Clipkeeper",
        "Timeslip: never be late",     "Larkspur Deskcalc",
        "Pagepress: publish fast",     "Larkspur Iconsmith",
        "Folderfox: find it fast",     "Larkspur Snapframe",
        "Wordwell: write better",      "Get our free trial downloads",
        "Visit Larkspur Softworks",
    };
    const double r = platform::rnd();
    const int k = roundToInt32(r * 10);
    Label1->SetCaption(QString::fromUtf8(captions[k]));
    Label1->setToolTip(QString::fromUtf8(captions[k]));
}

} // namespace tb
