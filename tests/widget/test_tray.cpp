// The tray icon object and the window procedure it puts in front of its
// window: the exact records the tray gets, and which messages become events
// and in what order they reach the window's previous procedure.
#include <QtTest>

#include <QWidget>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/shell32.h"
#include "platform/user32.h"
#include "tray/systray.h"

#include "skipped.h"

using namespace tb::platform;
using tb::SysTray;

namespace {

// Everything that happened, in order: events heard by the holder, records
// handed to the tray and messages reaching the previous procedure.
QStringList g_log;

// One call the tray hook received: which message it was and the record it carried.
struct Sent {
    std::uint32_t message;
    NOTIFYICONDATAA data;
};
// Cleared in init and by tests just before the step they check, so index 0 is the first record
// that step produced.
std::vector<Sent> g_sent;

// Mixes the message and wParam into a fixed constant. The tests can then tell that the previous
// procedure's own answer came back to the sender unchanged, and not a zero or the answer to some
// other message.
LRESULT resultFor(UINT msg, WPARAM wParam) {
    return static_cast<LRESULT>(0x5A000000u ^ (msg << 8) ^ wParam);
}

// Stands for the window's own procedure: logs, and answers something the
// caller can recognise.
LRESULT previousProc(tb::platform::HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Uses the same format as procLine, so the tests can build the lines they expect to find.
    g_log << QStringLiteral("proc %1 %2 %3").arg(msg).arg(wParam).arg(lParam);
    return resultFor(msg, wParam);
}

// The holder of the icon object; `after` runs once an event is logged, for
// handlers that do more (a modal menu, ending the object).
class Holder : public tb::SysTrayEvents {
  public:
    // Empty unless a test sets it. init clears it, so a handler set by one test never runs in the
    // next.
    std::function<void(const QString&)> after;

    // Each event logs its name followed by its arguments in order, which is the form the expected
    // lists use, for example "MouseDown 2 0".
    void IconEvent_MouseMove(std::int32_t Id) override {
        heard(QStringLiteral("MouseMove %1").arg(Id));
    }
    void IconEvent_MouseDown(std::int16_t Button, std::int32_t Id) override {
        heard(QStringLiteral("MouseDown %1 %2").arg(Button).arg(Id));
    }
    void IconEvent_MouseUp(std::int16_t Button, std::int32_t Id) override {
        heard(QStringLiteral("MouseUp %1 %2").arg(Button).arg(Id));
    }
    void IconEvent_MouseDblClick(std::int16_t Button, std::int32_t Id) override {
        heard(QStringLiteral("MouseDblClick %1 %2").arg(Button).arg(Id));
    }
    void IconEvent_MenuClick(std::int16_t index) override {
        heard(QStringLiteral("MenuClick %1").arg(index));
    }

  private:
    // Logs the event before running after. A message that after sends, or the object's end,
    // therefore shows up in g_log after the event line.
    void heard(const QString& what) {
        g_log << what;
        if (after) after(what);
    }
};

// Indexed by the message value: NIM_ADD is 0, NIM_MODIFY is 1 and NIM_DELETE is 2.
const char* kNames[] = {"ADD", "MODIFY", "DELETE"};

// Values of 3 or more are printed as a number, so an unknown message still shows up in the log.
QString sentName(std::uint32_t message) {
    return message < 3 ? QString::fromLatin1(kNames[message]) : QString::number(message);
}

// The tip field as the tray must get it: the bytes, one NUL, then spaces.
QByteArray tipField(const QByteArray& bytes) {
    // For "Notes" this gives 5 bytes, one NUL and 58 spaces: 64 bytes in all. Callers pass at most
    // 63 bytes.
    QByteArray f = bytes;
    f.append('\0');
    f.append(QByteArray(64 - f.size(), ' '));
    return f;
}

// Copies the whole field, bytes past the first NUL included, so the padding is compared as well.
QByteArray fieldOf(const NOTIFYICONDATAA& d) {
    return QByteArray(d.szTip, sizeof d.szTip);
}

// The handle set here is the value the records carry as hIcon.
PictureRef picture(int type, std::uint32_t handle) {
    return std::make_shared<const Picture>(Picture{type, handle});
}

} // namespace

// Every test gets a new owner widget whose procedure is previousProc, and a SysTray on top of it.
// A hook catches each record before it reaches the desktop, and g_log holds events, records and
// procedure calls in the order they happened.
class TestTray : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> owner_;
    tb::platform::HWND hwnd_ = 0;
    // Declared before tray_, so it is destroyed after it and outlives it.
    Holder holder_;
    std::unique_ptr<SysTray> tray_;

    // Records of one kind handed to the tray so far.
    std::vector<NOTIFYICONDATAA> sentOf(std::uint32_t message) const {
        // Keeps the order in which the records were sent.
        std::vector<NOTIFYICONDATAA> out;
        for (const Sent& s : g_sent)
            if (s.message == message) out.push_back(s.data);
        return out;
    }

    // Whatever the message, every record must carry size 88, the owner window and icon id 0.
    void checkFrame(const NOTIFYICONDATAA& d) {
        QCOMPARE(d.cbSize, 88u);
        QCOMPARE(d.hWnd, hwnd_);
        QCOMPARE(d.uID, 0u);
    }

    // Sends a message to the owner and returns the log it produced.
    QStringList send(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr) {
        // The log is cleared first, so the result holds only what this message caused.
        // SendMessageA returns only after every handler has run.
        g_log.clear();
        const LRESULT r = SendMessageA(hwnd_, msg, wParam, lParam);
        if (result) *result = r;
        return g_log;
    }

    static QString procLine(UINT msg, WPARAM wParam, LPARAM lParam) {
        return QStringLiteral("proc %1 %2 %3").arg(msg).arg(wParam).arg(lParam);
    }

  private slots:
    // The hook is installed before the tray object exists, so no record can go anywhere else. The
    // owner's procedure is swapped for previousProc before the tray can subclass it, so the tray's
    // own procedure chains to previousProc.
    void init() {
        // Starts counting skipped steps anew; cleanup checks that only the expected ones happened.
        tbtest::SkippedSteps::instance().start();
        g_log.clear();
        g_sent.clear();
        // The tray answers here, so nothing reaches the desktop.
        setNotifyIconHook([](std::uint32_t message, const NOTIFYICONDATAA& d) {
            g_sent.push_back({message, d});
            g_log << QStringLiteral("tray %1").arg(sentName(message));
            return std::optional<bool>(true);
        });
        owner_ = std::make_unique<QWidget>();
        hwnd_ = hwndOf(owner_.get());
        // SetWindowLongA returns the procedure it replaced, which must still be the framework's.
        QVERIFY(SetWindowLongA(hwnd_, GWL_WNDPROC, &previousProc) == &FrameworkWindowProc);
        holder_.after = nullptr;
        tray_ = std::make_unique<SysTray>(hwnd_, &holder_);
    }

    // tray_ goes first, while the owner and the hook still exist, so a delete from a tray left in
    // the tray is recorded and not sent to the desktop.
    void cleanup() {
        tray_.reset();
        owner_.reset();
        setNotifyIconHook(nullptr);
        tbtest::checkNoUnexpectedSkips();
    }

    // ---- the records handed to the tray ---------------------------------

    void constructionSendsNothing() {
        // A new object is out of the tray: nothing has been sent, the tip is the default one,
        // there is no picture and FormhWnd is 0.
        QVERIFY(g_sent.empty());
        QVERIFY(!tray_->InTray());
        QCOMPARE(tray_->TrayTip(), tb::defaultTrayTip());
        QVERIFY(tray_->TrayTip().endsWith(QStringLiteral(" - Tackbloom")));
        QVERIFY(!tray_->TrayIcon());
        QCOMPARE(tray_->FormhWnd(), 0);
        // Out of the tray the window keeps its own procedure.
        QCOMPARE(send(WM_COMMAND, 8194, 0), QStringList{procLine(WM_COMMAND, 8194, 0)});
    }

    // The flags are NIF_MESSAGE (1), NIF_ICON (2) and NIF_TIP (4). The callback is always there,
    // the icon only with a picture, and the tip only when it is not empty. A tip that was never
    // set gives the default text. A tip set to empty gives an all-NUL field.
    void addRecord_data() {
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<bool>("setTip");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<std::uint32_t>("flags");
        QTest::addColumn<QByteArray>("field");
        const QByteArray none(64, '\0');
        const QByteArray defaultBytes = tb::defaultTrayTip().toUtf8();
        QTest::newRow("default tip and picture")
            << true << false << QString() << 7u << tipField(defaultBytes);
        QTest::newRow("default tip, no picture")
            << false << false << QString() << 5u << tipField(defaultBytes);
        QTest::newRow("tip and picture")
            << true << true << QStringLiteral("Notes") << 7u << tipField("Notes");
        QTest::newRow("tip only") << false << true << QStringLiteral("Notes") << 5u
                                  << tipField("Notes");
        QTest::newRow("picture only") << true << true << QString() << 3u << none;
        QTest::newRow("neither") << false << true << QString() << 1u << none;
        // 63 bytes plus the NUL fill all 64 bytes, so no spaces follow.
        QTest::newRow("tip of 63 bytes")
            << false << true << QString(63, u'x') << 5u << QByteArray(63, 'x') + '\0';
        // Longer tips keep their first 63 bytes, and the NUL takes the last byte.
        QTest::newRow("tip of 64 bytes is cut")
            << false << true << QString(64, u'y') << 5u << QByteArray(64 - 1, 'y') + '\0';
        QTest::newRow("tip of 200 bytes is cut")
            << false << true << QString(200, u'z') << 5u << QByteArray(63, 'z') + '\0';
    }
    // Sets the picture and tip while out of the tray, then checks the single add record that
    // taking the icon into the tray sends.
    void addRecord() {
        QFETCH(bool, withPicture);
        QFETCH(bool, setTip);
        QFETCH(QString, tip);
        QFETCH(std::uint32_t, flags);
        QFETCH(QByteArray, field);
        const PictureRef icon = picture(Picture::Icon, 0x2345);
        if (withPicture) tray_->SetTrayIcon(icon);
        if (setTip) tray_->SetTrayTip(tip);
        // Out of the tray both are only stored.
        QVERIFY(g_sent.empty());

        tray_->SetInTray(true);
        QCOMPARE(g_sent.size(), std::size_t(1));
        QCOMPARE(g_sent[0].message, NIM_ADD);
        const NOTIFYICONDATAA& d = g_sent[0].data;
        checkFrame(d);
        QCOMPARE(d.uFlags, flags);
        // 1125 is WM_USER + 101, the message the shell calls back with.
        QCOMPARE(d.uCallbackMessage, 1125u);
        QCOMPARE(d.hIcon, withPicture ? 0x2345u : 0u);
        QCOMPARE(fieldOf(d), field);
        QVERIFY(tray_->InTray());
        // An empty tip that was set stays empty; it does not fall back to the default text.
        QCOMPARE(tray_->TrayTip(), setTip ? tip : tb::defaultTrayTip());
        QCOMPARE(tray_->TrayIcon(), withPicture ? icon : PictureRef());
    }

    // An empty tip is a NUL followed by 63 spaces. The 100-character tip keeps its first 63
    // characters: 70 characters of the repeated text cut to 63.
    void tipChangeInTray_data() {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("short") << QStringLiteral("Pick up milk") << tipField("Pick up milk");
        QTest::newRow("empty clears it") << QString() << '\0' + QByteArray(63, ' ');
        QTest::newRow("63 bytes") << QString(63, u'a') << QByteArray(63, 'a') + '\0';
        QTest::newRow("64 bytes") << QString(64, u'b') << QByteArray(63, 'b') + '\0';
        QTest::newRow("100 bytes")
            << QStringLiteral("0123456789").repeated(10)
            << QStringLiteral("0123456789").repeated(7).left(63).toLatin1() + '\0';
        // In the desktop's 8-bit encoding: UTF-8 on Linux, the ANSI code
        // page (Windows-1252 here) on Windows.
        const QString nonAscii = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                   "e");
        // The expected bytes come from the same local 8-bit conversion, so the row holds on both
        // desktops.
        QTest::newRow("non-ASCII") << nonAscii << tipField(nonAscii.toLocal8Bit());
    }
    // A modify for a new tip carries only NIF_TIP. The callback message and the icon are left at
    // zero.
    void tipChangeInTray() {
        QFETCH(QString, tip);
        QFETCH(QByteArray, field);
        tray_->SetTrayIcon(picture(Picture::Icon, 0x2001));
        tray_->SetInTray(true);
        // Clears the add, so index 0 is the modify being checked.
        g_sent.clear();

        tray_->SetTrayTip(tip);
        QCOMPARE(g_sent.size(), std::size_t(1));
        QCOMPARE(g_sent[0].message, NIM_MODIFY);
        const NOTIFYICONDATAA& d = g_sent[0].data;
        checkFrame(d);
        QCOMPARE(d.uFlags, NIF_TIP);
        QCOMPARE(d.uCallbackMessage, 0u);
        QCOMPARE(d.hIcon, 0u);
        QCOMPARE(fieldOf(d), field);
        QCOMPARE(tray_->TrayTip(), tip);
    }

    // What was set while the icon was away is what the next add carries.
    void changesCarriedToNextAdd() {
        // In, a tip while in, then out. After the clear, only what happens while out counts.
        tray_->SetInTray(true);
        tray_->SetTrayTip(QStringLiteral("first"));
        tray_->SetInTray(false);
        g_sent.clear();

        tray_->SetTrayTip(QStringLiteral("second"));
        tray_->SetTrayIcon(picture(Picture::Icon, 0x2777));
        QVERIFY(g_sent.empty());
        tray_->SetInTray(true);
        QCOMPARE(g_sent.size(), std::size_t(1));
        QCOMPARE(g_sent[0].message, NIM_ADD);
        QCOMPARE(g_sent[0].data.uFlags, 7u);
        QCOMPARE(g_sent[0].data.hIcon, 0x2777u);
        QCOMPARE(fieldOf(g_sent[0].data), tipField("second"));
    }

    // A modify for a new icon carries only NIF_ICON, and its tip field stays all NUL with no space
    // padding.
    void iconChangeInTray() {
        tray_->SetTrayIcon(picture(Picture::Icon, 0x2100));
        tray_->SetInTray(true);
        g_sent.clear();
        const PictureRef next = picture(Picture::Icon, 0x2101);
        tray_->SetTrayIcon(next);
        QCOMPARE(g_sent.size(), std::size_t(1));
        QCOMPARE(g_sent[0].message, NIM_MODIFY);
        const NOTIFYICONDATAA& d = g_sent[0].data;
        checkFrame(d);
        QCOMPARE(d.uFlags, NIF_ICON);
        QCOMPARE(d.hIcon, 0x2101u);
        QCOMPARE(d.uCallbackMessage, 0u);
        QCOMPARE(fieldOf(d), QByteArray(64, '\0'));
        QCOMPARE(tray_->TrayIcon(), next);
    }

    // Every kind that is not an icon, both in and out of the tray.
    void iconNotAnIcon_data() {
        QTest::addColumn<int>("type"); // -1: no picture at all
        QTest::addColumn<bool>("inTray");
        for (bool in : {false, true}) {
            const char* where = in ? "in tray" : "out of tray";
            QTest::addRow("none, %s", where) << -1 << in;
            QTest::addRow("empty picture, %s", where) << int(Picture::None) << in;
            QTest::addRow("bitmap, %s", where) << int(Picture::Bitmap) << in;
            QTest::addRow("metafile, %s", where) << int(Picture::Metafile) << in;
        }
    }
    // A picture that is not an icon, or no picture at all, is refused: nothing is sent and the
    // stored icon stays.
    void iconNotAnIcon() {
        QFETCH(int, type);
        QFETCH(bool, inTray);
        const PictureRef icon = picture(Picture::Icon, 0x2200);
        tray_->SetTrayIcon(icon);
        if (inTray) tray_->SetInTray(true);
        g_sent.clear();

        tray_->SetTrayIcon(type < 0 ? PictureRef() : picture(type, 0x2201));
        QVERIFY(g_sent.empty());
        QCOMPARE(tray_->TrayIcon(), icon);
        // The icon shown next is still the stored one.
        tray_->SetInTray(false);
        tray_->SetInTray(true);
        const auto adds = sentOf(NIM_ADD);
        QCOMPARE(adds.size(), std::size_t(1));
        QCOMPARE(adds[0].hIcon, 0x2200u);
        QCOMPARE(adds[0].uFlags & NIF_ICON, NIF_ICON);
    }

    // ---- in and out of the tray -----------------------------------------

    void inTraySequence_data() {
        // Setting the same value again sends nothing. Only a change sends an add or a delete.
        QTest::addColumn<QList<bool>>("values");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("false while out") << QList<bool>{false} << QStringList{};
        QTest::newRow("true") << QList<bool>{true} << QStringList{"ADD"};
        QTest::newRow("true twice") << QList<bool>{true, true} << QStringList{"ADD"};
        QTest::newRow("true, false") << QList<bool>{true, false} << QStringList{"ADD", "DELETE"};
        QTest::newRow("false twice after true")
            << QList<bool>{true, false, false} << QStringList{"ADD", "DELETE"};
        QTest::newRow("back in") << QList<bool>{true, false, true}
                                 << QStringList{"ADD", "DELETE", "ADD"};
        QTest::newRow("back in twice")
            << QList<bool>{true, false, true, true} << QStringList{"ADD", "DELETE", "ADD"};
    }
    // Runs the values in order, then compares the names of the records sent with the expected
    // ones.
    void inTraySequence() {
        QFETCH(QList<bool>, values);
        QFETCH(QStringList, sent);
        for (bool v : values)
            tray_->SetInTray(v);
        QStringList names;
        for (const Sent& s : g_sent)
            names << sentName(s.message);
        QCOMPARE(names, sent);
        // A delete needs only the frame, so its flags are 0.
        for (const auto& d : sentOf(NIM_DELETE)) {
            checkFrame(d);
            QCOMPARE(d.uFlags, 0u);
        }
        const bool in = values.last();
        QCOMPARE(tray_->InTray(), in);
        // Subclassed once while in (twice would pass each message through
        // the tray's procedure again), its own procedure while out.
        QVERIFY(tb::oldWndProc == &previousProc);
        QStringList expected;
        // While in the tray, id 8192 is the first menu item and becomes MenuClick 0 before the
        // window's own procedure sees the message.
        if (in) expected << QStringLiteral("MenuClick 0");
        expected << procLine(WM_COMMAND, 8192, 0);
        QCOMPARE(send(WM_COMMAND, 8192, 0), expected);
    }

    // The shell may call back as soon as the icon is there, and until it is
    // gone: the window is subclassed before the add and after the delete.
    void subclassedAroundTheIcon() {
        // The hook sends a callback to the window from inside both add and delete. Hearing
        // MouseMove both times shows that the tray's procedure is in place before the add and
        // still in place during the delete.
        setNotifyIconHook([this](std::uint32_t message, const NOTIFYICONDATAA&) {
            g_log << QStringLiteral("tray %1").arg(sentName(message));
            SendMessageA(hwnd_, tb::TRAY_CALLBACK_MESSAGE, 0, WM_MOUSEMOVE);
            return std::optional<bool>(true);
        });
        g_log.clear();
        tray_->SetInTray(true);
        tray_->SetInTray(false);
        const QString callback = procLine(1125, 0, 512);
        QCOMPARE(g_log, (QStringList{"tray ADD", "MouseMove 0", callback, "tray DELETE",
                                     "MouseMove 0", callback}));
    }

    // Ending the object while it is in the tray sends a delete with an empty field and gives the
    // window back its previous procedure.
    void destroyedInTray() {
        tray_->SetTrayIcon(picture(Picture::Icon, 0x2300));
        tray_->SetTrayTip(QStringLiteral("tip"));
        tray_->SetInTray(true);
        g_sent.clear();

        tray_.reset();
        QCOMPARE(g_sent.size(), std::size_t(1));
        QCOMPARE(g_sent[0].message, NIM_DELETE);
        const NOTIFYICONDATAA& d = g_sent[0].data;
        checkFrame(d);
        QCOMPARE(d.uFlags, 0u);
        QCOMPARE(d.uCallbackMessage, 0u);
        QCOMPARE(d.hIcon, 0u);
        QCOMPARE(fieldOf(d), QByteArray(64, '\0'));
        // The window has its previous procedure again: nothing reaches the
        // object that is gone.
        QCOMPARE(send(WM_COMMAND, 8195, 0), QStringList{procLine(WM_COMMAND, 8195, 0)});
        // 513 is a left button press. It now reaches previousProc without becoming an event.
        QCOMPARE(send(tb::TRAY_CALLBACK_MESSAGE, 0, WM_LBUTTONDOWN),
                 QStringList{procLine(1125, 0, 513)});
        // Getting previousProc back as the replaced procedure shows the destructor restored it;
        // setting it again changes nothing.
        QVERIFY(SetWindowLongA(hwnd_, GWL_WNDPROC, &previousProc) == &previousProc);
    }

    // Once the icon is out, the object sends nothing when it ends and leaves the window's
    // procedure as it was.
    void destroyedOutOfTray() {
        tray_->SetInTray(true);
        tray_->SetInTray(false);
        g_sent.clear();
        tray_.reset();
        QVERIFY(g_sent.empty());
        QVERIFY(SetWindowLongA(hwnd_, GWL_WNDPROC, &previousProc) == &previousProc);
    }

    // FormhWnd is only stored. The records and the subclassing stay with the window the object was
    // made with.
    void formhWndChangesNothingElse() {
        QWidget other;
        const tb::platform::HWND otherHwnd = hwndOf(&other);
        tray_->SetFormhWnd(static_cast<std::int32_t>(otherHwnd));
        QCOMPARE(tray_->FormhWnd(), static_cast<std::int32_t>(otherHwnd));
        QVERIFY(g_sent.empty());

        tray_->SetInTray(true);
        QCOMPARE(g_sent.size(), std::size_t(1));
        QCOMPARE(g_sent[0].data.hWnd, hwnd_);
        // The owner is subclassed, the other window is not.
        QCOMPARE(SendMessageA(otherHwnd, WM_COMMAND, 8193, 0), 0);
        QCOMPARE(send(WM_COMMAND, 8193, 0),
                 (QStringList{QStringLiteral("MenuClick 1"), procLine(WM_COMMAND, 8193, 0)}));

        // A handle that names no window. Storing it sends nothing.
        tray_->SetFormhWnd(12345);
        QCOMPARE(tray_->FormhWnd(), 12345);
        QCOMPARE(g_sent.size(), std::size_t(1));
        tray_->SetTrayTip(QStringLiteral("t"));
        // The delete sent at the end still names the owner and not the stored FormhWnd.
        tray_.reset();
        for (const Sent& s : g_sent)
            QCOMPARE(s.data.hWnd, hwnd_);
        QCOMPARE(g_sent.back().message, NIM_DELETE);
    }

    // ---- messages to the subclassed window ------------------------------

    void mouseMessages_data() {
        // wParam carries the icon id, which becomes Id. Messages 513 to 515 map to button 1 and
        // 516 to 518 to button 2. The middle button and values outside 512 to 518 give no event.
        QTest::addColumn<int>("mouse");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("event"); // empty: none
        QTest::newRow("512 move") << 512 << 0 << "MouseMove 0";
        QTest::newRow("513 left down") << 513 << 0 << "MouseDown 1 0";
        QTest::newRow("514 left up") << 514 << 0 << "MouseUp 1 0";
        QTest::newRow("515 left double") << 515 << 0 << "MouseDblClick 1 0";
        QTest::newRow("516 right down") << 516 << 0 << "MouseDown 2 0";
        QTest::newRow("517 right up") << 517 << 0 << "MouseUp 2 0";
        QTest::newRow("518 right double") << 518 << 0 << "MouseDblClick 2 0";
        QTest::newRow("519 middle down") << 519 << 0 << "";
        QTest::newRow("520 middle up") << 520 << 0 << "";
        QTest::newRow("521 middle double") << 521 << 0 << "";
        QTest::newRow("511") << 511 << 0 << "";
        QTest::newRow("0") << 0 << 0 << "";
        QTest::newRow("id carried") << 513 << 7 << "MouseDown 1 7";
        QTest::newRow("id carried, move") << 512 << 3 << "MouseMove 3";
    }
    void mouseMessages() {
        QFETCH(int, mouse);
        QFETCH(int, id);
        QFETCH(QString, event);
        tray_->SetInTray(true);
        LRESULT result = 0;
        QStringList expected;
        if (!event.isEmpty()) expected << event;
        expected << procLine(1125, id, mouse);
        // The message still reaches previousProc, and its answer reaches the sender.
        QCOMPARE(send(tb::TRAY_CALLBACK_MESSAGE, id, mouse, &result), expected);
        QCOMPARE(result, resultFor(1125, id));
    }

    // A WM_COMMAND becomes MenuClick only when its whole wParam lies in 0x2000 to 0x20FF, and the
    // index is the low byte: 0x20FF gives 255. A high word that is not zero, or any other bit set,
    // means no event. Only message 1125 gives mouse events; 1124 and 1126 do not.
    void routing_data() {
        QTest::addColumn<std::uint32_t>("msg");
        QTest::addColumn<std::uint32_t>("wParam");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<QString>("event"); // empty: none
        QTest::newRow("roll") << WM_COMMAND << 8192u << 0 << "MenuClick 0";
        QTest::newRow("show/hide") << WM_COMMAND << 8193u << 0 << "MenuClick 1";
        QTest::newRow("add") << WM_COMMAND << 8194u << 0 << "MenuClick 2";
        QTest::newRow("exit") << WM_COMMAND << 8195u << 0 << "MenuClick 3";
        QTest::newRow("lParam ignored") << WM_COMMAND << 8194u << 99 << "MenuClick 2";
        QTest::newRow("find") << WM_COMMAND << 8196u << 0 << "MenuClick 4";
        QTest::newRow("the last menu id") << WM_COMMAND << 0x20FFu << 0 << "MenuClick 255";
        QTest::newRow("past the menu ids") << WM_COMMAND << 0x2100u << 0 << "";
        QTest::newRow("bit 13 and low bits") << WM_COMMAND << 0x6007u << 0 << "";
        QTest::newRow("bit 13 alone above") << WM_COMMAND << 0x2FFCu << 0 << "";
        QTest::newRow("no bit 13") << WM_COMMAND << 0x1FFFu << 0 << "";
        QTest::newRow("higher bits without bit 13") << WM_COMMAND << 0xC002u << 0 << "";
        QTest::newRow("other command") << WM_COMMAND << 100u << 0 << "";
        QTest::newRow("accelerator") << WM_COMMAND << 0x00012002u << 0 << "";
        QTest::newRow("notification") << WM_COMMAND << 0x03002001u << 0 << "";
        QTest::newRow("high word all set") << WM_COMMAND << 0xFFFF2000u << 0 << "";
        QTest::newRow("WM_NULL with an add id") << WM_NULL << 8194u << 0 << "";
        QTest::newRow("WM_NULL plain") << WM_NULL << 0u << 0 << "";
        QTest::newRow("other message with an add id") << 274u << 8194u << 0 << "";
        QTest::newRow("callback, left down") << 1125u << 0u << 513 << "MouseDown 1 0";
        QTest::newRow("callback, middle down") << 1125u << 0u << 519 << "";
        QTest::newRow("WM_USER + 100") << 1124u << 0u << 513 << "";
        QTest::newRow("WM_USER + 102") << 1126u << 0u << 513 << "";
    }
    void routing() {
        QFETCH(std::uint32_t, msg);
        QFETCH(std::uint32_t, wParam);
        QFETCH(int, lParam);
        QFETCH(QString, event);
        tray_->SetInTray(true);
        LRESULT result = 0;
        QStringList expected;
        if (!event.isEmpty()) expected << event;
        // Exactly once, after the event.
        expected << procLine(msg, wParam, lParam);
        QCOMPARE(send(msg, wParam, lParam, &result), expected);
        QCOMPARE(result, resultFor(msg, wParam));
        // Routing messages never sends a record; only the add sent on entering the tray is there.
        QVERIFY(g_sent.size() == 1); // the add only
    }

    // A handler runs a modal loop in which the chosen command arrives, as
    // the tray menu does inside MouseDown.
    void reenteredFromHandler() {
        tray_->SetInTray(true);
        holder_.after = [this](const QString& what) {
            if (what == QStringLiteral("MouseDown 2 0")) SendMessageA(hwnd_, WM_COMMAND, 8194, 0);
        };
        LRESULT result = 0;
        QCOMPARE(send(tb::TRAY_CALLBACK_MESSAGE, 0, WM_RBUTTONDOWN, &result),
                 (QStringList{QStringLiteral("MouseDown 2 0"), QStringLiteral("MenuClick 2"),
                              procLine(WM_COMMAND, 8194, 0), procLine(1125, 0, 516)}));
        QCOMPARE(result, resultFor(1125, 0));
    }

    // The exit command ends the object inside its own event; the message
    // still goes on to the previous procedure and nothing touches the object.
    void holderEndsObjectInsideEvent_data() {
        QTest::addColumn<std::uint32_t>("msg");
        QTest::addColumn<std::uint32_t>("wParam");
        QTest::addColumn<int>("lParam");
        QTest::addColumn<QString>("event");
        QTest::newRow("menu click") << WM_COMMAND << 8195u << 0 << "MenuClick 3";
        QTest::newRow("mouse down") << 1125u << 0u << 513 << "MouseDown 1 0";
        QTest::newRow("double click") << 1125u << 0u << 518 << "MouseDblClick 2 0";
    }
    // The delete comes inside the event, and the message is still passed on with its answer. The
    // second send shows the window has its previous procedure again.
    void holderEndsObjectInsideEvent() {
        QFETCH(std::uint32_t, msg);
        QFETCH(std::uint32_t, wParam);
        QFETCH(int, lParam);
        QFETCH(QString, event);
        tray_->SetInTray(true);
        holder_.after = [this](const QString&) { tray_.reset(); };
        LRESULT result = 0;
        QCOMPARE(
            send(msg, wParam, lParam, &result),
            (QStringList{event, QStringLiteral("tray DELETE"), procLine(msg, wParam, lParam)}));
        QCOMPARE(result, resultFor(msg, wParam));
        QVERIFY(!tray_);
        QCOMPARE(send(msg, wParam, lParam), QStringList{procLine(msg, wParam, lParam)});
    }

    void noTrayObject_data() {
        QTest::addColumn<std::uint32_t>("msg");
        QTest::addColumn<std::uint32_t>("wParam");
        QTest::addColumn<int>("lParam");
        QTest::newRow("menu command") << WM_COMMAND << 8194u << 0;
        QTest::newRow("callback") << 1125u << 0u << 513;
        QTest::newRow("other") << 15u << 0u << 0;
    }
    // Calls the tray's procedure directly with no object. The message goes straight to the
    // previous procedure without an event. The globals are put back before any compare, because a
    // failing compare returns at once.
    void noTrayObject() {
        // Skipped: no tray object to pass the message to.
        tbtest::expectSkipped({91});
        QFETCH(std::uint32_t, msg);
        QFETCH(std::uint32_t, wParam);
        QFETCH(int, lParam);
        const auto savedProc = tb::oldWndProc;
        const auto savedObject = tb::trayObjectPtr;
        tb::oldWndProc = &previousProc;
        tb::trayObjectPtr = nullptr;
        g_log.clear();
        const LRESULT r = tb::TrayWindowProc(hwnd_, msg, wParam, lParam);
        const QStringList seen = g_log;
        // No previous procedure at all: the call fails and gives 0.
        tb::oldWndProc = nullptr;
        const LRESULT none = tb::TrayWindowProc(hwnd_, msg, wParam, lParam);
        tb::oldWndProc = savedProc;
        tb::trayObjectPtr = savedObject;
        QCOMPARE(seen, QStringList{procLine(msg, wParam, lParam)});
        QCOMPARE(r, resultFor(msg, wParam));
        QCOMPARE(none, 0);
    }

    // The high 16 bits read as a signed value: 0x8000 gives -32768 and 0xFFFF gives -1.
    void hiWord_data() {
        QTest::addColumn<std::uint32_t>("value");
        QTest::addColumn<int>("high");
        QTest::newRow("tray command") << 0x00002002u << 0;
        QTest::newRow("one") << 0x00012002u << 1;
        QTest::newRow("top bit") << 0x80000000u << -32768;
        QTest::newRow("largest positive") << 0x7FFFFFFFu << 32767;
        QTest::newRow("all set") << 0xFFFFFFFFu << -1;
    }
    void hiWord() {
        QFETCH(std::uint32_t, value);
        QFETCH(int, high);
        // The value is passed as a signed 32-bit number, so the top bit reaches HiWord as the sign
        // bit.
        QCOMPARE(int(tb::HiWord(static_cast<std::int32_t>(value))), high);
    }
};

QTEST_MAIN(TestTray)
#include "test_tray.moc"
