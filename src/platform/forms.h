// Windows and controls placed in twips, with the life cycle the program's
// windows rely on: Load raised once before the first showing, Resize raised
// inside whatever call changed the size (so handlers nest), Unload raised
// before the window goes away while the object lives on.
#pragma once

#include <QBasicTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QWidget>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/desktopmoves.h"

namespace tb::platform {

// Pixel geometry of one widget seen in twips. A value the program set reads
// back exactly as set for as long as the widget keeps the pixels it was given;
// a size or place changed from outside reads as pixels × twips per pixel.
class TwipGeometry {
  public:
    explicit TwipGeometry(QWidget* widget) : w_(widget) {}
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // Sets what is given. A negative width or height fails as a whole.
    void Apply(std::optional<double> left, std::optional<double> top, std::optional<double> width,
               std::optional<double> height);
    // The widget stands where the program last put it.
    bool atPlaceGiven() const;
    // Moved from outside: the place reads as pixels until the next given.
    void forgetPlaceGiven() { left_.px = top_.px = INT_MIN; }

  private:
    struct Axis {
        double twips = 0;
        int px = INT_MIN;
    };
    double read(const Axis& a, int px, double tpp) const;
    bool given(const Axis& a, int px) const;
    QWidget* w_;
    Axis left_, top_, width_, height_;
};

// Makes the native window agree with where the widget says it is.
void syncNativeGeometry(QWidget* window);

// The placement interface every control shares.
class Placed {
  public:
    explicit Placed(QWidget* self) : geom_(self) {}
    double Left() const { return geom_.Left(); }
    double Top() const { return geom_.Top(); }
    double Width() const { return geom_.Width(); }
    double Height() const { return geom_.Height(); }
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
              std::optional<double> height = {}) {
        geom_.Apply(left, top, width, height);
    }
    void SetWidth(double w) { geom_.Apply({}, {}, w, {}); }
    void SetHeight(double h) { geom_.Apply({}, {}, {}, h); }

  protected:
    TwipGeometry geom_;
};

enum class WindowState { Normal, Minimized };

class Form : public QWidget {
  public:
    explicit Form(Qt::WindowFlags flags = {});
    ~Form() override;

    void Load(); // raises OnLoad once; nothing if already loaded
    void Show(); // loads first if needed; the first showing raises Resize
    void Hide();
    void Unload(); // raises OnUnload, then the window goes away
    bool IsLoaded() const { return loaded_; }
    bool Visible() const { return isVisible(); }

    double Left() const { return geom_.Left(); }
    double Top() const { return geom_.Top(); }
    // Outer size; the windows have no frame of their own, so the client
    // area is the same.
    double Width() const { return geom_.Width(); }
    double Height() const { return geom_.Height(); }
    double ScaleWidth() const { return Width() - frameWidth(); }
    double ScaleHeight() const { return Height() - frameHeight(); }
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
              std::optional<double> height = {});
    void SetWidth(double w) { apply({}, {}, w, {}); }
    void SetHeight(double h) { apply({}, {}, {}, h); }
    double frameWidth() const { return 0; }
    // Limits the window manager keeps to while the user moves or sizes the
    // window (in twips; a negative maximum means none). The program's own
    // size changes are not limited by them.
    void SetUserSizeLimits(double minWidth, double minHeight, double maxWidth, double maxHeight);
    double frameHeight() const { return 0; }

    WindowState windowStateValue() const { return state_; }
    void setWindowStateValue(WindowState s) { state_ = s; }

    // Forms loaded right now.
    static int loadedCount();
    // Runs `then` once the last loaded form has unloaded and the call that
    // unloaded it has returned, unless a form has loaded again by then.
    static void setOnLastUnloaded(std::function<void()> then);
    // While set, Unload leaves the window as it stands instead of hiding it.
    static void setLeaveWindowsOnUnload(bool leave);

    // The user began to move the window with the pointer: the reports of
    // its place that follow are the user's move (see DesktopMoves).
    void userMoveStarted();
    // The user began to size the window from its bottom-right corner.
    void userSizeStarted();
    // Keeps the window on top of other windows, or stops. A place the window
    // system reports right after that is not where the window stands is not
    // taken for a move (see DesktopMoves::programRestacked).
    void KeepAbove(bool keep);

  protected:
    virtual void OnLoad() {}
    virtual void OnResize() {}
    virtual void OnUnload() {}
    // After the first showing, once Load and the first Resize have run.
    virtual void OnShown() {}
    // Presses and pointer moves on the window's own background; button 1
    // left, 2 right, 4 middle; positions in twips.
    virtual void OnMouseDown(int /*button*/, double /*x*/, double /*y*/) {}
    virtual void OnMouseMove() {}
    // The user moved the shown window through the desktop: a drag, the
    // window menu or keys of the window manager, or another program asking
    // it. Not raised for the program's own moves, nor for where the window
    // manager puts the window as it shows it, nor for moves that follow a
    // change of the screens.
    virtual void OnMovedByDesktop() {}
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void apply(std::optional<double> left, std::optional<double> top, std::optional<double> width,
               std::optional<double> height);
    void raiseResize();
    // Moves the window reported at the false place `misplaced` back to
    // where it stands, `at`, so that the window system has it there too.
    void putBack(QPoint misplaced, QPoint at);
    TwipGeometry geom_;
    bool loaded_ = false;
    bool shownOnce_ = false;
    int programmatic_ = 0;
    QSize lastRaised_{-1, -1};
    WindowState state_ = WindowState::Normal;
    DesktopMoves moves_;
    bool watchingWindow_ = false;
};

// A borderless multi-line text box. Line breaks are CR LF to the program.
//
// A paragraph of many KiB is shown as several blocks joined without a line
// end: Qt lays out and shapes a whole block again after every change, so a
// key in a 1 MiB paragraph would take most of a second. The joins are marked
// in the block format (which undo and redo keep), are never part of the text
// and are passed over by the caret, deleting, copying and Find.
class TextBox : public QPlainTextEdit, public Placed {
  public:
    explicit TextBox(QWidget* parent);
    QString Text() const;
    void SetText(const QString& text);
    // The text as Find Note reads it: line ends as '\n', no-break spaces as
    // spaces, one position a character; Select takes positions in it.
    QString PlainText() const;
    void Select(int start, int length);
    // What is selected, paragraph ends as U+2029 (as QTextCursor gives them).
    QString SelectedText() const;
    double FontSize() const;
    void SetFontSize(double points);
    std::int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::int32_t ole);
    void SetBackColor(QColor c);
    // What the system's window text colour is drawn in here (a ground it
    // would not be read on); nothing: the system's own.
    void SetWindowTextShownAs(std::optional<QColor> c);
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& t) { setToolTip(t); }
    std::function<void()> onMouseMove;

  protected:
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void timerEvent(QTimerEvent* e) override;

  private:
    // The text between two document positions with the joins left out and
    // paragraph ends as `end`; `plain`: line breaks and no-break spaces as
    // QTextDocument::toPlainText gives them.
    QString textBetween(int from, int to, QChar end, bool plain) const;
    // Inserts text with '\n' for line ends at c, long paragraphs as joined
    // blocks.
    void insertJoined(QTextCursor& c, const QString& text);
    // The caret put beyond a join it stands at, when the key would otherwise
    // move over or delete only the join.
    void stepOverJoin(const QKeyEvent* e);
    bool joined_ = false; // the text may hold joins
    // Word wrap, long words broken anywhere; or wrapping anywhere while the
    // text holds a run too long to look for a word boundary in.
    void setWrap(QTextOption::WrapMode mode);
    std::int32_t foreColor_ = 0;
    std::optional<QColor> windowTextAs_;
    bool settingText_ = false;
    // Text() as last read, or as given when the box shows it unchanged,
    // until the document changes: the notes folder asks for it as soon as a
    // note opens and at every look for unsaved notes, and reading a big
    // note out of the document takes many milliseconds each time.
    mutable QString text_;
    mutable bool textKnown_ = false;
    // Makes the layouts of the lines of a big text a few at a time, from
    // the line numbered `layoutsFrom_` on (see SetText).
    QBasicTimer layouts_;
    int layoutsFrom_ = 0;
};

// A label whose width and height follow its caption, on one line.
class Label : public QLabel, public Placed {
  public:
    explicit Label(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c);
    std::int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::int32_t ole);
    std::function<void()> onClick;
    std::function<void()> onMouseMove;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    std::int32_t foreColor_ = 0;
};

// A picture.
class Image : public QLabel, public Placed {
  public:
    explicit Image(QWidget* parent);
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

int buttonCode(Qt::MouseButton b);

} // namespace tb::platform
