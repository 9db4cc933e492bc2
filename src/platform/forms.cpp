#include "platform/forms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/accessible.h"
#include "platform/desktop.h"
#include "platform/emoji.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "platform/user32.h"

namespace tb::platform {

namespace {

int g_loadedForms = 0;
bool g_leaveWindows = false;

std::function<void()>& lastUnloaded() {
    static std::function<void()> then;
    return then;
}

int toPixels(double twips, double tpp) {
    return static_cast<int>(std::nearbyint(twips / tpp));
}

void setTextColor(QWidget* w, QPalette::ColorRole role, std::int32_t ole) {
    const QColor c = colorFromOle(ole); // throws for an invalid value: nothing changes
    QPalette pal = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, role, c);
    w->setPalette(pal);
}

} // namespace

// ---- TwipGeometry --------------------------------------------------------

void syncNativeGeometry(QWidget* window) {
    // A window moved while hidden can keep a stale native position; Qt then
    // sends that position with the next size change (the window jumps to it)
    // and with the window manager's move requests. Put the true one back.
    QWindow* native = window->windowHandle();
    if (native && window->isVisible() && native->position() != window->pos())
        native->setPosition(window->pos());
}

namespace {
// A hidden window's native one keeps the size and place it had until the
// window shows. The window system then reports that old size once more (a
// request that only restacks the window is answered with it), and when the
// report is read only after the window has shown, it reads as the desktop
// resizing the note. The native window follows the form while hidden.
void nativeFollowsHidden(QWidget* window) {
    QWindow* native = window->windowHandle();
    if (!native || window->isVisible()) return;
    if (!window->testAttribute(Qt::WA_Moved)) {
        // Never placed by the program: the window manager places it.
        if (native->size() != window->size()) native->resize(window->size());
    } else if (native->geometry() != window->geometry()) {
        native->setGeometry(window->geometry());
    }
}
} // namespace

bool TwipGeometry::given(const Axis& a, int px) const {
    if (a.px == px) return true;
    // At a fractional scale (1.75, say) the window system places and sizes
    // windows in whole device pixels, and a window comes back a pixel off
    // what was asked: that is still the place and size asked for, or every
    // start would shrink the notes.
    const qreal ratio = w_->devicePixelRatioF();
    return a.px != INT_MIN && ratio != std::floor(ratio) && std::abs(a.px - px) <= 1;
}

double TwipGeometry::read(const Axis& a, int px, double tpp) const {
    return given(a, px) ? a.twips : px * tpp;
}

bool TwipGeometry::atPlaceGiven() const {
    return given(left_, w_->x()) && given(top_, w_->y());
}

double TwipGeometry::Left() const {
    return read(left_, w_->x(), twipsPerPixelX());
}
double TwipGeometry::Top() const {
    return read(top_, w_->y(), twipsPerPixelY());
}
double TwipGeometry::Width() const {
    return read(width_, w_->width(), twipsPerPixelX());
}
double TwipGeometry::Height() const {
    return read(height_, w_->height(), twipsPerPixelY());
}

void TwipGeometry::Apply(std::optional<double> left, std::optional<double> top,
                         std::optional<double> width, std::optional<double> height) {
    for (auto v : {left, top, width, height})
        if (v && !std::isfinite(*v)) throw RuntimeError(ErrInvalidProperty);
    if ((width && *width < 0) || (height && *height < 0)) throw RuntimeError(ErrInvalidProperty);
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    auto remember = [](Axis& a, std::optional<double> v, double tpp) {
        if (v) a = {*v, toPixels(*v, tpp)};
    };
    remember(left_, left, tx);
    remember(top_, top, ty);
    remember(width_, width, tx);
    remember(height_, height, ty);
    const QPoint pos(left ? left_.px : w_->x(), top ? top_.px : w_->y());
    const QSize size(width ? width_.px : w_->width(), height ? height_.px : w_->height());
    if (w_->isWindow()) syncNativeGeometry(w_);
    if (pos != w_->pos()) w_->move(pos);
    if (size != w_->size()) w_->resize(size);
    if (w_->isWindow()) nativeFollowsHidden(w_);
}

// ---- Form ----------------------------------------------------------------

Form::Form(Qt::WindowFlags flags) : QWidget(nullptr, flags), geom_(this) {
    trackMousePresses();
    setMouseTracking(true);
    // The window manager may move a window when the screens change (to keep
    // it on one): not the user's doing. Told as soon as the window system
    // reports the change, not once the screens stand as they will: the
    // window manager's moves can be queued right behind the report.
    onScreensChanged(
        this,
        [this] {
            qCDebug(lcMoves) << this << "screens changed";
            moves_.screensChanged();
        },
        ScreensChange::Reported);
}

int buttonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

void Form::mousePressEvent(QMouseEvent* e) {
    e->accept();
    const QPointF p = e->position();
    OnMouseDown(buttonCode(e->button()), p.x() * twipsPerPixelX(), p.y() * twipsPerPixelY());
}

void Form::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    OnMouseMove();
}

// Clicks are a press and a release on the same control.
void Image::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void Image::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
}
void Label::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void Label::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
}
void Label::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (onMouseMove) onMouseMove();
}

Form::~Form() {
    if (loaded_) --g_loadedForms;
}

int Form::loadedCount() {
    return g_loadedForms;
}

void Form::Load() {
    if (loaded_) return;
    loaded_ = true;
    ++g_loadedForms;
    OnLoad();
}

void Form::Show() {
    Load();
    if (!loaded_) return; // its Load unloaded it
    const bool first = !shownOnce_;
    ++programmatic_;
    show();
    syncNativeGeometry(this);
    --programmatic_;
    if (first) {
        shownOnce_ = true;
        raiseResize();
        OnShown();
    }
}

void Form::Hide() {
    hide();
}

void Form::setOnLastUnloaded(std::function<void()> then) {
    lastUnloaded() = std::move(then);
}

void Form::setLeaveWindowsOnUnload(bool leave) {
    g_leaveWindows = leave;
}

void Form::Unload() {
    if (!loaded_) return;
    OnUnload();
    loaded_ = false;
    shownOnce_ = false;
    lastRaised_ = QSize(-1, -1);
    if (!g_leaveWindows) hide();
    if (--g_loadedForms == 0 && lastUnloaded()) {
        QTimer::singleShot(0, qApp, [] {
            if (g_loadedForms == 0 && lastUnloaded()) lastUnloaded()();
        });
    }
}

void Form::Move(double left, std::optional<double> top, std::optional<double> width,
                std::optional<double> height) {
    apply(left, top, width, height);
}

void Form::apply(std::optional<double> left, std::optional<double> top, std::optional<double> width,
                 std::optional<double> height) {
    const QSize before = size();
    const QPoint posBefore = pos();
    const double widthBefore = Width(), heightBefore = Height();
    ++programmatic_;
    try {
        geom_.Apply(left, top, width, height);
    } catch (...) {
        --programmatic_;
        throw;
    }
    --programmatic_;
    if (isVisible() && pos() != posBefore) moves_.programMoved(posBefore, pos());
    // A change smaller than a pixel is a change all the same: the handler
    // must see it, or the remembered size and the window would disagree.
    if (loaded_ && (size() != before || Width() != widthBefore || Height() != heightBefore))
        raiseResize();
}

void Form::SetUserSizeLimits(double minWidth, double minHeight, double maxWidth, double maxHeight) {
    QWindow* native = windowHandle();
    if (!native) return;
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    const QSize min(toPixels(minWidth, tx), toPixels(minHeight, ty));
    const QSize max(maxWidth < 0 ? QWIDGETSIZE_MAX : toPixels(maxWidth, tx),
                    maxHeight < 0 ? QWIDGETSIZE_MAX : toPixels(maxHeight, ty));
    if (native->minimumSize() != min) native->setMinimumSize(min);
    if (native->maximumSize() != max) native->setMaximumSize(max);
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Sizes the program sets raise Resize in Move; this catches the ones
    // made by the user or the window manager.
    if (programmatic_ == 0 && loaded_ && shownOnce_ && size() != lastRaised_) raiseResize();
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    qCDebug(lcMoves) << this << "mapped at" << pos();
    moves_.mapped();
    // Shown again while still drawn (a minimised XWayland window under
    // GNOME stays drawn): no new expose will come to say it is placed.
    if (windowHandle() && windowHandle()->isExposed()) moves_.exposed(true, pos());
    if (!watchingWindow_ && windowHandle()) {
        watchingWindow_ = true;
        windowHandle()->installEventFilter(this);
    }
}

void Form::userMoveStarted() {
    qCDebug(lcMoves) << this << "the user moves it from" << pos();
    moves_.userMoveStarted(pos());
}

void Form::userSizeStarted() {
    qCDebug(lcMoves) << this << "the user sizes it at" << pos();
    moves_.userSizeStarted(pos());
}

void Form::KeepAbove(bool keep) {
    desktop::keepAbove(this, keep);
    if (!isVisible()) return;
    qCDebug(lcMoves) << this << "restacked at" << pos();
    moves_.programRestacked(pos());
}

void Form::putBack(QPoint misplaced, QPoint at) {
    // Reported elsewhere since: that report was judged on its own.
    if (!isVisible() || isMinimized() || pos() != misplaced) return;
    qCDebug(lcMoves) << this << "put back from" << misplaced << "to" << at;
    ++programmatic_;
    move(at);
    --programmatic_;
    moves_.programMoved(misplaced, at);
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    if (watched == windowHandle()) {
        switch (e->type()) {
        case QEvent::Expose:
            qCDebug(lcMoves) << this << "exposed" << windowHandle()->isExposed() << "at" << pos();
            moves_.exposed(windowHandle()->isExposed(), pos());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            moves_.userAtWindow(pos());
            break;
        case QEvent::Enter:
            moves_.pointerBack();
            break;
        case QEvent::MouseMove:
            if (static_cast<QMouseEvent*>(e)->buttons() == Qt::NoButton) moves_.pointerBack();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange && isMinimized()) moves_.minimized();
    return QWidget::event(e);
}

void Form::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    qCDebug(lcMoves) << this << "at" << pos() << "own" << programmatic_ << "user moving"
                     << moves_.userMoving();
    if (programmatic_ != 0 || !loaded_ || !shownOnce_ || !isVisible() || isMinimized()) return;
    if (!moves_.isMove(pos(), geom_.atPlaceGiven())) {
        if (const auto at = moves_.misplaced()) {
            qCDebug(lcMoves) << this << "a false place: it stands at" << *at;
            // Not from inside the window system's report of the false one.
            QMetaObject::invokeMethod(
                this, [this, from = pos(), to = *at] { putBack(from, to); }, Qt::QueuedConnection);
        }
        return;
    }
    qCDebug(lcMoves) << this << "moved through the desktop to" << pos();
    geom_.forgetPlaceGiven();
    OnMovedByDesktop();
}

void Form::raiseResize() {
    lastRaised_ = size();
    OnResize();
}

// ---- TextBox -------------------------------------------------------------

namespace {

// Word wrap that breaks a word too long for a line anywhere looks ahead to
// the next break opportunity for every line it lays out, so a run of n
// characters without one costs n × n / (characters per line): a 1 MB line
// with no space took minutes to open. Wrapping anywhere lays such a run out
// the same way in linear time; it differs only in where the other words of
// the same text break, so the text box wraps anywhere only while its text
// holds a run longer than this.
constexpr qsizetype kLongestRunWrappedAtWords = 1024;

// Whether a line of the text (ended by a line feed or a paragraph or line
// separator) is longer than `most` characters.
bool hasLineLongerThan(const QString& text, qsizetype most) {
    if (text.size() <= most) return false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != QChar::ParagraphSeparator && c != QChar::LineSeparator) continue;
        if (i - from > most) return true;
        from = i + 1;
    }
    return text.size() - from > most;
}

bool hasRunTooLongForWordWrap(const QString& text) {
    // A run ends at a line end at the latest, and finding the breaks is slow.
    if (!hasLineLongerThan(text, kLongestRunWrappedAtWords)) return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        if (at - from > kLongestRunWrappedAtWords) return true;
        from = at;
    }
    return false;
}

// Qt lays a block out again whole after each change to it, so a paragraph
// longer than this is shown as blocks of about kJoinedBlock characters: a key
// costs about a millisecond instead of most of a second at 1 MiB. The price
// is a line that may end short at each join.
constexpr qsizetype kLongParagraph = 12 * 1024;
constexpr qsizetype kJoinedBlock = 8 * 1024;
// Marks a block that continues the paragraph of the block before it.
constexpr int kJoinedToPrevious = QTextFormat::UserProperty + 1;
// How many lines' layouts are made at a time after a text of many lines
// came in: a few milliseconds' work.
constexpr int kLayoutsAtOnce = 4096;

bool joinedToPrevious(const QTextBlock& b) {
    return b.blockFormat().boolProperty(kJoinedToPrevious);
}

bool hasLongParagraph(const QString& text) {
    return hasLineLongerThan(text, kLongParagraph);
}

// QString::replace with a text of another length moves the rest of the
// string once per 1024 matches, which for 10 MiB of short lines took longer
// than the rest of opening the note. These go through the text once.

// CR LF and a lone CR as a line feed.
QString withLineFeeds(const QString& text) {
    QString t(text.size(), Qt::Uninitialized);
    QChar* out = t.data();
    const QChar* in = text.constData();
    const QChar* const end = in + text.size();
    for (; in != end; ++in) {
        if (*in != u'\r') {
            *out++ = *in;
            continue;
        }
        *out++ = u'\n';
        if (in + 1 != end && in[1] == u'\n') ++in;
    }
    t.truncate(out - t.constData());
    return t;
}

// The number of line ends when each is CR LF and no other character would end
// a line or a block in the text box (a lone CR or LF, the Unicode line and
// paragraph separators, the frame marks QTextCursor takes for block ends).
std::optional<qsizetype> crLfLineEndsOnly(const QString& text) {
    qsizetype ends = 0;
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    for (const QChar* c = begin; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u == u'\r') {
            if (c + 1 == end || c[1] != u'\n') return std::nullopt;
            ++c;
            ++ends;
        } else if (u == u'\n' || u == QChar::LineSeparator || u == QChar::ParagraphSeparator ||
                   u == 0xFDD0 || u == 0xFDD1) {
            return std::nullopt;
        }
    }
    return ends;
}

// Paragraph and line separators as CR LF.
QString withCrLf(const QString& text) {
    auto isBreak = [](QChar c) {
        return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    const auto breaks = std::count_if(text.begin(), text.end(), isBreak);
    if (breaks == 0) return text;
    QString t(text.size() + breaks, Qt::Uninitialized);
    QChar* out = t.data();
    for (const QChar c : text) {
        if (isBreak(c)) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    return t;
}

// Where a long paragraph is cut into blocks: at a line-break opportunity, as
// the wrap would likely break there anyway; where there is none nearby,
// between two characters as the user sees them (never inside a surrogate
// pair or before a combining mark).
std::vector<qsizetype> joinPoints(QStringView paragraph) {
    std::vector<qsizetype> cuts;
    const qsizetype n = paragraph.size();
    if (n <= kLongParagraph) return cuts;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, paragraph);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, paragraph);
    for (qsizetype from = 0; n - from > kLongParagraph;) {
        const qsizetype target = from + kJoinedBlock;
        lines.setPosition(target);
        qsizetype at = lines.isAtBoundary() ? target : lines.toPreviousBoundary();
        if (at <= from + kJoinedBlock / 2) {
            graphemes.setPosition(target);
            at = graphemes.isAtBoundary() ? target : graphemes.toPreviousBoundary();
        }
        if (at <= from) break;
        cuts.push_back(at);
        from = at;
    }
    return cuts;
}

// Goes through text ('\n' for line ends) as it is shown: each piece of a
// paragraph, and after every piece but the last what follows it (a join to
// the next piece of the same paragraph, or a line end).
enum class After { Join, LineEnd, Nothing };
template <class Piece> void forEachPiece(QStringView text, Piece piece) {
    for (qsizetype from = 0;;) {
        qsizetype end = text.indexOf(u'\n', from);
        const bool lastParagraph = end == -1;
        if (lastParagraph) end = text.size();
        const QStringView paragraph = text.mid(from, end - from);
        qsizetype at = 0;
        for (const qsizetype cut : joinPoints(paragraph)) {
            piece(paragraph.mid(at, cut - at), After::Join);
            at = cut;
        }
        piece(paragraph.mid(at), lastParagraph ? After::Nothing : After::LineEnd);
        if (lastParagraph) return;
        from = end + 1;
    }
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent), Placed(this) {
    setFrameStyle(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWrap(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document()->setDocumentMargin(1);
    viewport()->setMouseTracking(true);
    showEmojiInColour(document());
    // Any change, of the text or of a block's marks, before anyone told of
    // it can ask for the text.
    connect(document(), &QTextDocument::contentsChange, this, [this] { textKnown_ = false; });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { textKnown_ = false; });
    // A long run cut or deleted away: words wrap at their boundaries again.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int) {
        if (!settingText_ && removed > kLongestRunWrappedAtWords &&
            wordWrapMode() == QTextOption::WrapAnywhere &&
            !hasRunTooLongForWordWrap(document()->toRawText()))
            setWrap(QTextOption::WrapAtWordBoundaryOrAnywhere);
    });
}

void TextBox::setWrap(QTextOption::WrapMode mode) {
    if (wordWrapMode() != mode) setWordWrapMode(mode);
}

bool TextBox::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::MouseMove && onMouseMove) onMouseMove();
    return QPlainTextEdit::viewportEvent(e);
}

QString TextBox::Text() const {
    if (textKnown_) return text_;
    // The raw text keeps no-break spaces, which the plain text turns into
    // ordinary ones; blocks and soft line breaks both end lines.
    text_ = withCrLf(
        joined_ ? textBetween(0, document()->characterCount() - 1, QChar::ParagraphSeparator, false)
                : document()->toRawText());
    textKnown_ = true;
    return text_;
}

QString TextBox::PlainText() const {
    return joined_ ? textBetween(0, document()->characterCount() - 1, u'\n', true) : toPlainText();
}

QString TextBox::SelectedText() const {
    const QTextCursor c = textCursor();
    return joined_
               ? textBetween(c.selectionStart(), c.selectionEnd(), QChar::ParagraphSeparator, false)
               : c.selectedText();
}

QString TextBox::textBetween(int from, int to, QChar end, bool plain) const {
    QString t;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() <= to;
         b = b.next()) {
        if (b.position() > from && !joinedToPrevious(b)) t += end;
        const int first = std::max(from, b.position()) - b.position();
        const int last = std::min(to, b.position() + b.length() - 1) - b.position();
        t += QStringView(b.text()).mid(first, last - first);
    }
    if (plain) {
        // As QTextDocument::toPlainText gives it.
        t.replace(QChar::LineSeparator, u'\n');
        t.replace(QChar::Nbsp, u' ');
    }
    return t;
}

void TextBox::Select(int start, int length) {
    const int last = document()->characterCount() - 1;
    // Each join before a place in the text moves it one on in the document.
    auto position = [this, last](int at) {
        if (joined_) {
            int joins = 0;
            for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
                if (joinedToPrevious(b)) ++joins;
                if (at + joins <= b.position() + b.length() - 1) return std::min(at + joins, last);
            }
        }
        return std::min(at, last);
    };
    QTextCursor c(document());
    c.setPosition(position(start));
    c.setPosition(position(start + length), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

void TextBox::SetText(const QString& text) {
    // A box not shown yet takes the size it was given when it shows, and
    // every change of its width lays out every line of the text anew, each
    // getting a layout of its own: taken now, before the text, a note of
    // many lines makes only the layouts of the lines it shows.
    if (!isVisible()) {
        // The box's own resize places its viewport, whose resize sets the
        // document's width.
        for (QWidget* w : {static_cast<QWidget*>(this), viewport()}) {
            if (!w->testAttribute(Qt::WA_PendingResizeEvent)) continue;
            QResizeEvent resized(w->size(), QSize());
            QCoreApplication::sendEvent(w, &resized);
            w->setAttribute(Qt::WA_PendingResizeEvent, false);
        }
    }
    const QString t = withLineFeeds(text);
    // A change of wrap lays out the text the box holds at the time: wrap
    // anywhere before a long run comes in, and at words only once it is gone.
    const bool longRun = hasRunTooLongForWordWrap(t);
    if (longRun) setWrap(QTextOption::WrapAnywhere);
    // Long paragraphs cut into blocks, and which blocks are joins.
    std::vector<int> joins;
    QString shown;
    if (hasLongParagraph(t)) {
        shown.reserve(t.size() + t.size() / kJoinedBlock + 1);
        int block = 0;
        forEachPiece(t, [&](QStringView piece, After after) {
            shown += piece;
            if (after == After::Nothing) return;
            shown += u'\n';
            ++block;
            if (after == After::Join) joins.push_back(block);
        });
    }
    settingText_ = true;
    setPlainText(joins.empty() ? t : shown);
    joined_ = !joins.empty();
    if (joined_) {
        // Marked as the text's own state: nothing to undo, nothing changed.
        QTextDocument* doc = document();
        const bool modified = doc->isModified();
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextBlockFormat join;
        join.setProperty(kJoinedToPrevious, true);
        QTextCursor c(doc);
        c.beginEditBlock();
        for (const int n : joins) {
            c.setPosition(doc->findBlockByNumber(n).position());
            c.mergeBlockFormat(join);
        }
        c.endEditBlock();
        doc->setUndoRedoEnabled(undo);
        doc->setModified(modified);
    }
    settingText_ = false;
    if (!longRun) setWrap(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The layouts of a text of many lines are made after it is set, a few
    // at a time: when the widest line narrows, Qt measures every line again,
    // making a layout for each line that has none, all within one key.
    layouts_.stop();
    if (document()->blockCount() > kLayoutsAtOnce) {
        layoutsFrom_ = 0;
        layouts_.start(0, this);
    }
    // Text() would give back the given text itself when every line end in it
    // is CR LF and nothing else in it ends a line or a block: known without
    // reading the document. The block count confirms it.
    if (const std::optional<qsizetype> lineEnds = crLfLineEndsOnly(text);
        !joined_ && lineEnds && document()->blockCount() == *lineEnds + 1) {
        text_ = text;
        textKnown_ = true;
    }
}

void TextBox::timerEvent(QTimerEvent* e) {
    if (e->timerId() != layouts_.timerId()) {
        QPlainTextEdit::timerEvent(e);
        return;
    }
    QTextBlock b = document()->findBlockByNumber(layoutsFrom_);
    for (int n = 0; b.isValid() && n < kLayoutsAtOnce; ++n, b = b.next())
        (void)b.layout();
    layoutsFrom_ += kLayoutsAtOnce;
    if (!b.isValid()) layouts_.stop();
}

void TextBox::insertJoined(QTextCursor& c, const QString& text) {
    // Line ends typed or pasted never join, whatever the block they go into.
    QTextBlockFormat line = c.blockFormat();
    line.clearProperty(kJoinedToPrevious);
    QTextBlockFormat join = line;
    join.setProperty(kJoinedToPrevious, true);
    forEachPiece(text, [&](QStringView piece, After after) {
        c.insertText(piece.toString());
        if (after == After::Join) {
            c.insertBlock(join);
            joined_ = true;
        } else if (after == After::LineEnd) {
            c.insertBlock(line);
        }
    });
}

void TextBox::keyPressEvent(QKeyEvent* e) {
    if (joined_ && !isReadOnly()) {
        if (e->matches(QKeySequence::InsertParagraphSeparator)) {
            QTextCursor c = textCursor();
            c.beginEditBlock();
            c.removeSelectedText();
            // At a join the join becomes the line end; elsewhere a new
            // paragraph starts, not joined to this one.
            if (c.atBlockEnd() && c.block().next().isValid() && joinedToPrevious(c.block().next()))
                c.movePosition(QTextCursor::NextBlock);
            QTextBlockFormat f = c.blockFormat();
            f.clearProperty(kJoinedToPrevious);
            if (c.atBlockStart() && joinedToPrevious(c.block()))
                c.setBlockFormat(f);
            else
                c.insertBlock(f);
            c.endEditBlock();
            setTextCursor(c);
            ensureCursorVisible();
            e->accept();
            return;
        }
        stepOverJoin(e);
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    const QString commit = e->commitString();
    const bool breaks = joined_ && (commit.contains(u'\n') || commit.contains(u'\r') ||
                                    commit.contains(QChar::ParagraphSeparator));
    QPlainTextEdit::inputMethodEvent(e);
    if (!breaks) return;
    // The blocks the committed line ends made took the format of the block
    // they were typed in, a join's mark with it: a line end is no join. Part
    // of the same step to undo.
    const int end = textCursor().position();
    const int start = end - int(commit.size() - commit.count(QStringLiteral("\r\n")));
    QTextCursor c(document());
    c.joinPreviousEditBlock();
    for (QTextBlock b = document()->findBlock(end); b.isValid() && b.position() > start;
         b = b.previous()) {
        if (!joinedToPrevious(b)) continue;
        QTextBlockFormat f = b.blockFormat();
        f.clearProperty(kJoinedToPrevious);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
    c.endEditBlock();
}

void TextBox::stepOverJoin(const QKeyEvent* e) {
    using K = QKeySequence;
    const bool backspace = e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier);
    int direction = 0;
    bool select = false;
    if (backspace || e->matches(K::DeleteStartOfWord) || e->matches(K::MoveToPreviousChar) ||
        e->matches(K::MoveToPreviousWord)) {
        direction = -1;
    } else if (e->matches(K::Delete) || e->matches(K::DeleteEndOfWord) ||
               e->matches(K::MoveToNextChar) || e->matches(K::MoveToNextWord)) {
        direction = 1;
    } else if (e->matches(K::SelectPreviousChar) || e->matches(K::SelectPreviousWord)) {
        direction = -1;
        select = true;
    } else if (e->matches(K::SelectNextChar) || e->matches(K::SelectNextWord)) {
        direction = 1;
        select = true;
    }
    if (direction == 0) return;
    QTextCursor c = textCursor();
    if (c.hasSelection() && !select) return;
    const auto mode = select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const int was = c.position();
    if (direction < 0) {
        while (c.atBlockStart() && joinedToPrevious(c.block()))
            c.setPosition(c.position() - 1, mode);
    } else {
        while (c.atBlockEnd() && c.block().next().isValid() && joinedToPrevious(c.block().next()))
            c.setPosition(c.position() + 1, mode);
    }
    if (c.position() != was) setTextCursor(c);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    // Pasted or dropped text may make a long run, on its own or with the
    // text either side of where it goes.
    if (source && source->hasText() && wordWrapMode() != QTextOption::WrapAnywhere) {
        const QTextCursor c = textCursor();
        const QTextBlock first = document()->findBlock(c.selectionStart());
        const QTextBlock last = document()->findBlock(c.selectionEnd());
        const QString joined = first.text().left(c.selectionStart() - first.position()) +
                               source->text() + last.text().mid(c.selectionEnd() - last.position());
        if (hasRunTooLongForWordWrap(joined)) setWrap(QTextOption::WrapAnywhere);
    }
    if (source && source->hasText() && !isReadOnly()) {
        QString text = withLineFeeds(source->text());
        text.replace(QChar::ParagraphSeparator, u'\n');
        // Into joined blocks, or a long paragraph: its own way, so that the
        // pasted line ends never take a join's mark.
        if (joined_ || hasLongParagraph(text)) {
            QTextCursor c = textCursor();
            c.beginEditBlock();
            c.removeSelectedText();
            insertJoined(c, text);
            c.endEditBlock();
            setTextCursor(c);
            ensureCursorVisible();
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

QMimeData* TextBox::createMimeDataFromSelection() const {
    if (joined_) {
        const QTextCursor c = textCursor();
        for (QTextBlock b = document()->findBlock(c.selectionStart()).next();
             b.isValid() && b.position() <= c.selectionEnd(); b = b.next()) {
            if (!joinedToPrevious(b)) continue;
            // Copied over a join: the text without it.
            auto* data = new QMimeData;
            data->setText(textBetween(c.selectionStart(), c.selectionEnd(), u'\n', true));
            return data;
        }
    }
    return QPlainTextEdit::createMimeDataFromSelection();
}

double TextBox::FontSize() const {
    return font().pointSizeF();
}

void TextBox::SetFontSize(double points) {
    if (!(points > 0) || points > 2048) throw RuntimeError(ErrInvalidProperty);
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void TextBox::SetForeColor(std::int32_t ole) {
    setTextColor(this, QPalette::Text, ole);
    foreColor_ = ole;
    if (ole != systemColor(ColorWindowText) || !windowTextAs_) return;
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Text, *windowTextAs_);
    setPalette(pal);
}

void TextBox::SetWindowTextShownAs(std::optional<QColor> c) {
    windowTextAs_ = std::move(c);
    SetForeColor(foreColor_);
}

void TextBox::SetBackColor(QColor c) {
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, c);
    setPalette(pal);
}

// ---- Image ---------------------------------------------------------------

Image::Image(QWidget* parent) : QLabel(parent), Placed(this) {
    describeControlsForAccessibility(); // a picture that can be clicked is a button
}

// ---- Label ---------------------------------------------------------------

Label::Label(QWidget* parent) : QLabel(parent), Placed(this) {
    describeControlsForAccessibility(); // a label that can be clicked is a link
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void Label::SetCaption(const QString& c) {
    setText(c);
    // Measuring a caption lays its text out three times (QLabel's size
    // hints); every note's label shows one of a few captions in one font,
    // so each size is measured once and reused for what measures the same.
    ensurePolished();
    const QString key = QStringList{font().key(),
                                    QString::number(logicalDpiX()),
                                    QString::number(logicalDpiY()),
                                    QString::number(devicePixelRatioF()),
                                    style()->name(),
                                    QString::number(reinterpret_cast<quintptr>(style())),
                                    QString::number(minimumWidth()),
                                    QString::number(minimumHeight()),
                                    QString::number(maximumWidth()),
                                    c}
                            .join(QChar(0));
    static QHash<QString, QSize> measured;
    if (const auto it = measured.constFind(key); it != measured.constEnd()) {
        resize(*it);
        return;
    }
    adjustSize();
    if (!sizeHint().isValid()) return;
    if (measured.size() >= 64) measured.clear(); // only ever a handful
    measured.insert(key, size());
}

void Label::SetForeColor(std::int32_t ole) {
    setTextColor(this, QPalette::WindowText, ole);
    foreColor_ = ole;
}

} // namespace tb::platform
