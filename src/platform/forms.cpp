#include "platform/forms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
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
#include <cmath>

#include "platform/accessible.h"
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
    if (!moves_.isMove(pos(), geom_.atPlaceGiven())) return;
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

bool hasRunTooLongForWordWrap(const QString& text) {
    if (text.size() <= kLongestRunWrappedAtWords) return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        if (at - from > kLongestRunWrappedAtWords) return true;
        from = at;
    }
    return false;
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
    // The raw text keeps no-break spaces, which the plain text turns into
    // ordinary ones; blocks and soft line breaks both end lines.
    QString t = document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    t.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return t;
}

void TextBox::SetText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    // A change of wrap lays out the text the box holds at the time: wrap
    // anywhere before a long run comes in, and at words only once it is gone.
    const bool longRun = hasRunTooLongForWordWrap(t);
    if (longRun) setWrap(QTextOption::WrapAnywhere);
    settingText_ = true;
    setPlainText(t);
    settingText_ = false;
    if (!longRun) setWrap(QTextOption::WrapAtWordBoundaryOrAnywhere);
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
    QPlainTextEdit::insertFromMimeData(source);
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
