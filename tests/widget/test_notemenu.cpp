// The note menu behind each note's '?', and the link label at the top of a
// note, on the offscreen platform. The menu is modal: whatever a test does in
// it is set up before the click that opens it and runs from the menu's own
// event loop.
#include <QtTest>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "store/noterecord.h"
#include "notes/notecolors.h"
#include "platform/notify.h"
#include "notes/shangle.h"
#include "platform/system.h"

#include "notefixture.h"
#include "wine.h"

using tb::frmNote;
using tbtest::kNoFile;
using tbtest::placedNote;
using tbtest::record;
using tbtest::rolledUpNote;
using tbtest::settle;

namespace {

constexpr int kBlue = 0xFF0000; // colours as the program keeps them: 0x00BBGGRR
constexpr int kRed = 0x0000FF;
// The main window with its shutdown in reach, as the program's exit runs it.
class Main : public tb::frmMain {
  public:
    void shutDown() { OnUnload(); }
};

// Takes the web pages the program asks the desktop to open.
class PageCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

// The item of this level of a menu with that name.
QAction* itemOf(QMenu* menu, const QString& name) {
    for (QAction* a : menu->actions())
        if (a->objectName() == name) return a;
    return nullptr;
}

// Acts on the popup menu once a menu holding an item called `item` (any
// menu for an empty name) is open. The menu runs its own loop, so this has to
// be set up before the click that opens it.
void whenMenuOpens(QObject* scope, const QString& item, std::function<void(QMenu*)> act) {
    auto* poll = new QTimer(scope);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, item, act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        if (!item.isEmpty() && !itemOf(menu, item)) return; // not yet this level
        poll->stop();
        poll->deleteLater();
        act(menu);
    });
    poll->start(5);
}

// Chooses the item at the end of `path` (item names, level by level): a
// submenu opens with the keyboard, a command is clicked with the left button.
void choose(QObject* scope, QStringList path) {
    const QString name = path.takeFirst();
    whenMenuOpens(scope, name, [scope, path, name](QMenu* menu) {
        QAction* a = itemOf(menu, name);
        if (a->menu()) {
            choose(scope, path);
            menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        }
    });
}

// Which widget the last pointer move without buttons went to.
class MoveWatcher : public QObject {
  public:
    QPointer<QWidget> receiver;
    bool seen = false;
    MoveWatcher() { qApp->installEventFilter(this); }
    ~MoveWatcher() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && !seen && o->isWidgetType()) {
            seen = true;
            receiver = static_cast<QWidget*>(o);
        }
        return false;
    }
};

// The desktop's trash, in a home of the test's own while this lives.
class TrashHere : public QTemporaryDir {
  public:
    TrashHere() : oldHome_(qgetenv("HOME")), oldData_(qgetenv("XDG_DATA_HOME")) {
        qputenv("HOME", path().toUtf8());
        qputenv("XDG_DATA_HOME", (path() + "/data").toUtf8());
    }
    ~TrashHere() {
        qputenv("HOME", oldHome_);
        if (oldData_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData_);
    }
    QString trashed(const QString& name) const { return path() + "/data/Trash/files/" + name; }

  private:
    QByteArray oldHome_, oldData_;
};

} // namespace

class TestNoteMenu : public QObject, public tbtest::NotesFolder<Main> {
    Q_OBJECT

    std::unique_ptr<QObject> scope_; // owns the pending menu actions of one test
    PageCatcher pages_;
    std::unique_ptr<tb::platform::Form> keepAlive_;

    QStringList filesLeft() const {
        return QDir(main_->notePath)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // Clicks the note's '?' and, once its menu is open, chooses `path` (or
    // dismisses the menu with Escape for an empty path).
    void useMenu(frmNote* note, const QStringList& path) {
        if (path.isEmpty())
            whenMenuOpens(scope_.get(), QString(),
                          [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        else
            choose(scope_.get(), path);
        // Should the menu not offer what is asked for, it still closes and
        // the test goes on to fail on what did not happen.
        QTimer::singleShot(3000, scope_.get(), [] {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QTest::mouseClick(note->Image1, Qt::LeftButton);
        settle();
    }

    // What the user can see of a note and what it would write.
    struct Look {
        QRect geometry, text;
        bool up, visible;
        double fontSize;
        int colour;
        QString content;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(frmNote* n) {
        return {n->geometry(),          n->txtNote->geometry(),  n->mIsUp,          n->isVisible(),
                n->txtNote->FontSize(), n->txtNote->ForeColor(), n->txtNote->Text()};
    }

  private slots:
    void initTestCase() {
        keepAlive_ = tbtest::keepProgramAlive();
        // No browser is ever started from here.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &pages_, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &pages_, "open");
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    void init() {
        QVERIFY(openFolder());
        scope_ = std::make_unique<QObject>();
        pages_.opened.clear();
        tb::trayMode = false;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        // Away from every note: a pointer move to where the pointer already
        // is reaches no window.
        QCursor::setPos(QPoint(790, 590));
        settle();
    }

    void cleanup() {
        // A menu a failed test left open would take the next test's clicks.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        scope_.reset();
        closeFolder();
    }

    // ---- the menu itself ------------------------------------------------

    void menuTree() {
        QMenu* root = main_->mnuNote;
        QVERIFY(root);
        QVERIFY(!root->isVisible());
        QCOMPARE(main_->mnuForm, nullptr);
        const QStringList names{"mNoteRollupdown",  "mnuNoteDelete", "mnuNoteFontSize",
                                "mnuTextFontColor", "mnuNoteColor",  "mnuNoteKeepOnTop",
                                "mnuskip1",         "mnuNoteExitThisMenu"};
        const QStringList captions{"&Roll Up/Down", "&Delete",      "Font &Size",
                                   "Font &Color",   "&Note Color", "Keep on &Top",
                                   "",              "E&xit this menu"};
        const std::map<QString, std::pair<QStringList, QStringList>> submenus{
            {"mnuNoteFontSize",
             {{"mnuNoteFontSize8", "mnuNoteFontSize10", "mnuNoteFontSize12", "mnuNoteFontSize14",
               "mnuNoteFontSize18", "mnuNoteFontSize24"},
              {"8", "10", "12", "14", "18", "24"}}},
            {"mnuTextFontColor",
             {{"mnuTextFontColorBlack", "mnuTextFontColorRed", "mnuTextFontColorGreen",
               "mnuTextFontColorBlue"},
              {"Black", "Red", "Green", "Blue"}}},
            {"mnuNoteColor",
             {{"mnuNoteColorYellow", "mnuNoteColorGreen", "mnuNoteColorBlue", "mnuNoteColorPink",
               "mnuNoteColorPurple", "mnuNoteColorGray", "mnuNoteColorDark"},
              {"&Yellow", "&Green", "&Blue", "&Pink", "P&urple", "G&ray", "&Dark"}}},
        };
        // A check shows the note's colour and whether it is kept on top.
        auto checkable = [](QAction* a) {
            return a->objectName() == "mnuNoteKeepOnTop" ||
                   (a->objectName().startsWith("mnuNoteColor") && !a->menu());
        };
        auto plain = [&](QAction* a) {
            QVERIFY2(a->isCheckable() == checkable(a), qPrintable(a->objectName()));
            QVERIFY2(checkable(a) || !a->isChecked(), qPrintable(a->objectName()));
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
            QVERIFY2(a->isEnabled() && a->isVisible(), qPrintable(a->objectName()));
            QVERIFY2(!a->font().bold(), qPrintable(a->objectName()));
            QVERIFY2(a->menu() == nullptr || a->menu()->defaultAction() == nullptr,
                     qPrintable(a->objectName()));
        };
        QCOMPARE(root->defaultAction(), nullptr);
        const QList<QAction*> items = root->actions();
        QCOMPARE(items.size(), names.size());
        for (int i = 0; i < items.size(); ++i) {
            QAction* a = items[i];
            QCOMPARE(a->objectName(), names[i]);
            QCOMPARE(a->isSeparator(), names[i] == "mnuskip1");
            QCOMPARE(a->text(), captions[i]);
            QCOMPARE(main_->noteMenuItem(names[i]), a);
            plain(a);
            const auto sub = submenus.find(names[i]);
            QCOMPARE(a->menu() != nullptr, sub != submenus.end());
            if (sub == submenus.end()) continue;
            const QList<QAction*> subItems = a->menu()->actions();
            QCOMPARE(subItems.size(), sub->second.first.size());
            for (int j = 0; j < subItems.size(); ++j) {
                QCOMPARE(subItems[j]->objectName(), sub->second.first[j]);
                QCOMPARE(subItems[j]->text(), sub->second.second[j]);
                QCOMPARE(main_->noteMenuItem(sub->second.first[j]), subItems[j]);
                QVERIFY(subItems[j]->menu() == nullptr);
                plain(subItems[j]);
            }
        }
    }

    void questionMarkAndHand() {
        frmNote* note = openNote("q.txt");
        QVERIFY(note);
        QCOMPARE(note->Image1->Left(), 0.0);
        QCOMPARE(note->Image1->Top(), 0.0);
        QCOMPARE(note->Image1->Width(), 240.0);
        QCOMPARE(note->Image1->Height(), 240.0);
        // A yellow '?' outlined in black on the note's own yellow.
        const QImage q = note->Image1->pixmap().toImage();
        QCOMPARE(q.size(), QSize(16, 16));
        QCOMPARE(q.pixelColor(0, 0), note->palette().color(QPalette::Window));
        QCOMPARE(q.pixelColor(15, 15), note->palette().color(QPalette::Window));
        int dark = 0, yellow = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor c = q.pixelColor(x, y);
                if (c.lightness() < 60) ++dark;
                // Yellower than the note's pale yellow.
                if (c.hsvHue() >= 40 && c.hsvHue() <= 65 && c.hsvSaturation() > 160 &&
                    c.value() >= 100)
                    ++yellow;
            }
        QVERIFY2(dark >= 10 && yellow >= 3,
                 qPrintable(QStringLiteral("%1 %2").arg(dark).arg(yellow)));

        // The pointing hand over the '?' and the label, its hot spot on the
        // finger tip at the top of the picture.
        for (QWidget* w :
             {static_cast<QWidget*>(note->Image1), static_cast<QWidget*>(note->Label1)}) {
            const QCursor hand = w->cursor();
            QCOMPARE(hand.shape(), Qt::BitmapCursor);
            QCOMPARE(hand.hotSpot(), QPoint(12, 1));
            QCOMPARE(hand.pixmap().size(), QSize(32, 32));
        }
        const QImage hand = note->Image1->cursor().pixmap().toImage();
        QCOMPARE(note->Label1->cursor().pixmap().toImage(), hand);
        QVERIFY(qAlpha(hand.pixel(12, 1)) > 0);
        int top = -1;
        for (int y = 0; y < 32 && top < 0; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(hand.pixel(x, y)) > 128) {
                    top = y;
                    break;
                }
        QVERIFY2(top >= 0 && top <= 2, qPrintable(QString::number(top)));
    }

    // ---- opening and closing it -----------------------------------------

    void openAndLeave_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("a click beside the menu") << "outside";
        QTest::newRow("E&xit this menu") << "exit";
    }
    void openAndLeave() {
        QFETCH(QString, how);
        frmNote* other = openNote("o.txt", record(1500, 6000, 2000, 3000, "o", 10, 0, false, 3000));
        frmNote* note =
            openNote("n.txt", record(6000, 1500, 2000, 3000, "n", 12, 255, false, 3000));
        QVERIFY(note && other);
        const Look before = lookOf(note), otherBefore = lookOf(other);
        // The user's pointer rests on the '?'.
        QCursor::setPos(note->Image1->mapToGlobal(QPoint(8, 8)));
        settle();
        const QPoint pointer = QCursor::pos();

        QPointer<QMenu> shown;
        frmNote* referenceWhileOpen = nullptr;
        QPoint shownAt;
        whenMenuOpens(scope_.get(), QString(), [&](QMenu* menu) {
            shown = menu;
            referenceWhileOpen = main_->mnuForm;
            shownAt = menu->pos();
            if (how == "escape")
                QTest::keyClick(menu, Qt::Key_Escape);
            else if (how == "outside")
                QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(-20, -20));
            else
                QTest::mouseClick(
                    menu, Qt::LeftButton, {},
                    menu->actionGeometry(itemOf(menu, "mnuNoteExitThisMenu")).center());
        });
        QTest::mouseClick(note->Image1, Qt::LeftButton);
        settle();

        QCOMPARE(shown.data(), main_->mnuNote);
        QCOMPARE(referenceWhileOpen, note);
        // Left edge at the pointer.
        QCOMPARE(shownAt, pointer);
        QVERIFY(!main_->mnuNote->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Only the reference changed.
        QCOMPARE(main_->mnuForm, note);
        QVERIFY(lookOf(note) == before);
        QVERIFY(lookOf(other) == otherBefore);
        QCOMPARE(idOf(note), QStringLiteral("n.txt"));
        QCOMPARE(main_->notes.Count(), 2);
        QCOMPARE(readFile("n.txt"), record(6000, 1500, 2000, 3000, "n", 12, 255, false, 3000));
        QVERIFY(pages_.opened.isEmpty());
    }

    void referenceFollowsLastQuestionMark_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("check");
        QTest::newRow("roll up") << QStringList{"mNoteRollupdown"} << "up";
        QTest::newRow("font size") << QStringList{"mnuNoteFontSize", "mnuNoteFontSize18"} << "18";
        QTest::newRow("font colour")
            << QStringList{"mnuTextFontColor", "mnuTextFontColorGreen"} << "green";
        QTest::newRow("delete") << QStringList{"mnuNoteDelete"} << "deleted";
    }
    void referenceFollowsLastQuestionMark() {
        QFETCH(QStringList, command);
        QFETCH(QString, check);
        frmNote* a = openNote("a.txt", record(1500, 1500, 2000, 3000, "a", 10, 0, false, 3000));
        frmNote* b = openNote("b.txt", record(1500, 6000, 2000, 3000, "b", 10, 0, false, 3000));
        QVERIFY(a && b);
        const Look aBefore = lookOf(a);
        useMenu(a, {});
        QCOMPARE(main_->mnuForm, a);
        useMenu(b, {});
        QCOMPARE(main_->mnuForm, b);
        // A later command, from wherever it comes, is B's.
        main_->noteMenuItem(command.last())->trigger();
        settle();
        QVERIFY(lookOf(a) == aBefore);
        QCOMPARE(idOf(a), QStringLiteral("a.txt"));
        if (check == "up") QVERIFY(b->mIsUp);
        if (check == "18") QCOMPARE(b->txtNote->FontSize(), 18.0);
        if (check == "green") QCOMPARE(b->txtNote->ForeColor(), 0x00FF00);
        if (check == "deleted") {
            QVERIFY(!b->isVisible());
            QCOMPARE(filesLeft(), QStringList{"a.txt"});
            QCOMPARE(main_->mnuForm, nullptr);
        } else {
            QCOMPARE(main_->mnuForm, b);
        }

        // And the same when chosen from B's menu right after A's.
        useMenu(a, {});
        const Look bNow = lookOf(b);
        useMenu(b, command);
        if (check != "deleted") {
            QVERIFY(lookOf(a) == aBefore);
            QCOMPARE(main_->mnuForm, b);
            if (check == "up")
                QVERIFY(!b->mIsUp); // rolled back down
            else
                QVERIFY(lookOf(b) == bNow); // already so
        }
    }

    // ---- roll up/down ---------------------------------------------------

    void rollUpDown_data() {
        QTest::addColumn<bool>("startUp");
        QTest::newRow("unrolled note") << false;
        QTest::newRow("rolled-up note") << true;
    }
    void rollUpDown() {
        QFETCH(bool, startUp);
        frmNote* note =
            openNote("r.txt", record(3000, 1500, 2000, 3000, "r", 12, 0, startUp, 4500));
        QVERIFY(note);
        QCOMPARE(note->mIsUp, startUp);
        useMenu(note, {"mNoteRollupdown"});
        QCOMPARE(note->mIsUp, !startUp);
        QCOMPARE(note->Label1->isHidden(), !startUp);
        QCOMPARE(note->Left(), 1500.0);
        QCOMPARE(note->Top(), 3000.0);
        if (startUp) {
            QCOMPARE(note->ScaleWidth(), 3000.0);
            QCOMPARE(note->ScaleHeight(), 2000.0);
        } else {
            QCOMPARE(note->Width(), 4500.0);
            QCOMPARE(note->Height(), 288.0); // 12 points
        }
        QCOMPARE(main_->mnuForm, note);
        useMenu(note, {"mNoteRollupdown"});
        QCOMPARE(note->mIsUp, startUp);
    }

    // ---- font size and colour -------------------------------------------

    void fontSize_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("points");
        for (int p : {8, 10, 12, 14, 18, 24})
            QTest::addRow("%d", p) << QStringLiteral("mnuNoteFontSize%1").arg(p) << p;
    }
    void fontSize() {
        QFETCH(QString, item);
        QFETCH(int, points);
        const QByteArray text = "first line\r\nsecond line\r\nthird";
        frmNote* note = openNote("f.txt", record(3000, 1500, 2000, 3000, text, 11, 0, false, 3000));
        QVERIFY(note);
        QCOMPARE(note->txtNote->FontSize(), 11.0);
        const QRect window = note->geometry(), box = note->txtNote->geometry();
        useMenu(note, {"mnuNoteFontSize", item});
        QCOMPARE(note->txtNote->FontSize(), double(points));
        // All of the text at once, and nothing laid out afresh.
        QCOMPARE(note->txtNote->document()->defaultFont().pointSizeF(), double(points));
        for (QTextBlock b = note->txtNote->document()->begin(); b.isValid(); b = b.next())
            QVERIFY(!b.charFormat().hasProperty(QTextFormat::FontPointSize));
        QCOMPARE(note->txtNote->Text(), QString::fromLatin1(text));
        QCOMPARE(note->geometry(), window);
        QCOMPARE(note->txtNote->geometry(), box);

        QCOMPARE(note->remembered().noteLeft, 1500);
        note->Unload();
        QCOMPARE(readFile("f.txt"), record(3000, 1500, 2000, 3000, text, points, 0, false, 3000));
        forgetNote(note);
        frmNote* again = openNote("f.txt");
        QVERIFY(again);
        QCOMPARE(again->txtNote->FontSize(), double(points));
    }

    void fontColour_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("Black") << "mnuTextFontColorBlack" << 0 << QColor(0, 0, 0);
        QTest::newRow("Red") << "mnuTextFontColorRed" << 255 << QColor(255, 0, 0);
        QTest::newRow("Green") << "mnuTextFontColorGreen" << 65280 << QColor(0, 255, 0);
        QTest::newRow("Blue") << "mnuTextFontColorBlue" << 16711680 << QColor(0, 0, 255);
    }
    void fontColour() {
        QFETCH(QString, item);
        QFETCH(int, value);
        QFETCH(QColor, shown);
        const int grey = 0x808080;
        frmNote* note =
            openNote("c.txt", record(3000, 1500, 2000, 3000, "c\r\nd", 10, grey, false, 3000));
        QVERIFY(note);
        QCOMPARE(note->txtNote->ForeColor(), grey);
        useMenu(note, {"mnuTextFontColor", item});
        QCOMPARE(note->txtNote->ForeColor(), value);
        for (auto group : {QPalette::Active, QPalette::Inactive})
            QCOMPARE(note->txtNote->palette().color(group, QPalette::Text), shown);
        note->Unload();
        QCOMPARE(readFile("c.txt"),
                 record(3000, 1500, 2000, 3000, "c\r\nd", 10, value, false, 3000));
        forgetNote(note);
        frmNote* again = openNote("c.txt");
        QVERIFY(again);
        QCOMPARE(again->txtNote->ForeColor(), value);
        QCOMPARE(again->txtNote->palette().color(QPalette::Text), shown);
    }

    void fontSizeOnStrip_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("rolled down and up again") << "toggle";
        QTest::newRow("made wider") << "wider";
    }
    void fontSizeOnStrip() {
        QFETCH(QString, layout);
        frmNote* note = openNote("s.txt", rolledUpNote("s"));
        QVERIFY(note);
        QCOMPARE(note->Height(), 240.0);
        useMenu(note, {"mnuNoteFontSize", "mnuNoteFontSize24"});
        // The text changes at once; the strip keeps its height until it is
        // laid out again.
        QCOMPARE(note->txtNote->FontSize(), 24.0);
        QCOMPARE(note->Height(), 240.0);
        if (layout == "toggle") {
            useMenu(note, {"mNoteRollupdown"});
            QVERIFY(!note->mIsUp);
            useMenu(note, {"mNoteRollupdown"});
        } else {
            note->SetWidth(6000);
            settle();
        }
        QVERIFY(note->mIsUp);
        QCOMPARE(note->Height(), 576.0);
    }

    // ---- delete ---------------------------------------------------------

    void deleteNote() {
        TrashHere home;
        QVERIFY(home.isValid());
        frmNote* a = openNote("a.txt", record(1500, 1500, 2000, 3000, "a", 10, 0, false, 3000));
        frmNote* b = openNote("b.txt", record(1500, 6000, 2000, 3000, "b", 10, 0, false, 3000));
        frmNote* c = openNote("c.txt");
        QVERIFY(a && b && c);
        useMenu(b, {"mnuNoteDelete"});
        // Gone at once: the window, its file and its entry.
        QVERIFY(!b->isVisible());
        QVERIFY(!b->IsLoaded());
        QCOMPARE(filesLeft(), QStringList{"a.txt"});
        QCOMPARE(main_->notes.Count(), 2);
        QVERIFY(!main_->noteNamed("b.txt"));
        QCOMPARE(main_->notes.Item(1), a);
        QCOMPARE(main_->notes.Item(2), c);
        QVERIFY(idOf(b).isEmpty());
        QCOMPARE(main_->mnuForm, nullptr);
        QVERIFY(a->isVisible() && c->isVisible());

        // A save of the deleted note writes nothing, and neither does the
        // program's exit.
        b->SaveSettings();
        QCOMPARE(filesLeft(), QStringList{"a.txt"});
        main_->shutDown();
        QCOMPARE(filesLeft(), (QStringList{"a.txt", "c.txt"}));
        QVERIFY(!a->IsLoaded() && !c->IsLoaded());

        // In the trash, from where the user can bring it back.
        if (!tbtest::wineVersion().isEmpty())
            QSKIP("skipped under Wine: it has no Recycle Bin for QFile::moveToTrash "
                  "(IFileOperation does not recycle), so the file is deleted");
        QFile trashed(home.trashed("b.txt"));
        QVERIFY(trashed.open(QIODevice::ReadOnly));
        QCOMPARE(trashed.readAll(), record(1500, 6000, 2000, 3000, "b", 10, 0, false, 3000));
        QVERIFY(QFileInfo::exists(home.path() + "/data/Trash/info/b.txt.trashinfo"));
    }

    void deleteUnsavedNote() {
        // Added in this run: it has no file yet.
        frmNote* note = openNote("20240101.txt");
        QVERIFY(note);
        QCOMPARE(filesLeft(), QStringList());
        useMenu(note, {"mnuNoteDelete"});
        QVERIFY(!note->isVisible());
        QCOMPARE(main_->notes.Count(), 0);
        QCOMPARE(main_->mnuForm, nullptr);
        // Nothing to report it with, and nothing left behind.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->metaObject()->className()));
        QCOMPARE(filesLeft(), QStringList());
        main_->shutDown();
        QCOMPARE(filesLeft(), QStringList());
    }

    // ---- note colour and keep on top ----------------------------------

    // Each colour from the menu: the note's ground, its text box, the '?'
    // and the grip take it, the record carries it (a yellow note stays
    // today's nine items), and the note opens in it again.
    void noteColour_data() {
        QTest::addColumn<int>("color");
        for (const tb::NotePalette& p : tb::notePalettes())
            QTest::newRow(tb::noteColorToken(p.color)) << int(p.color);
    }
    void noteColour() {
        QFETCH(int, color);
        const tb::NoteColor c = tb::NoteColor(color);
        const tb::NotePalette& p = tb::notePalette(c);
        const QString caption = QString::fromUtf8(p.menuCaption).remove(u'&');
        // From another colour, so every row is a change.
        const tb::NoteColor from = c == tb::NoteColor::Dark ? tb::NoteColor::Green : tb::NoteColor::Dark;
        const QByteArray start = record(1500, 1500, 2000, 3000, "n", 10, 0, false, 3000);
        QByteArray startBytes = start;
        startBytes.insert(startBytes.size() - 2,
                          QByteArray(",\"color=") + tb::noteColorToken(from) + '"');
        frmNote* note = openNote("n.txt", startBytes);
        QVERIFY(note);
        QCOMPARE(note->Color(), from);
        useMenu(note, {"mnuNoteColor", "mnuNoteColor" + caption});
        QCOMPARE(note->Color(), c);
        settle();
        const QImage shot = note->grab().toImage();
        const QPoint ground = note->Image1->geometry().topLeft() + QPoint(1, 1);
        QCOMPARE(QColor(shot.pixel(ground)), QColor(p.questionGround));
        QCOMPARE(QColor(shot.pixel(tbtest::backgroundPoint(note))), QColor(p.background));
        QCOMPARE(note->txtNote->palette().color(QPalette::Base), QColor(p.textBox));
        // Text in the default colour reads on every ground.
        note->txtNote->SetForeColor(tb::platform::systemColor(tb::platform::ColorWindowText));
        QCOMPARE(note->txtNote->palette().color(QPalette::Text), QColor(p.defaultText));
        note->txtNote->SetForeColor(0);
        const QByteArray saved = unloadAndRead(note);
        if (c == tb::NoteColor::Yellow) {
            QCOMPARE(saved, start);
        } else {
            QByteArray expected = start;
            expected.insert(expected.size() - 2,
                            QByteArray(",\"color=") + tb::noteColorToken(c) + '"');
            QCOMPARE(saved, expected);
        }
        forgetNote(note);
        frmNote* again = openNote("n.txt");
        QVERIFY(again);
        QCOMPARE(again->Color(), c);
    }

    // Keep on Top: a check in the menu, the window kept above, the record's
    // extra item, kept across a restart; unchecked, the record is today's.
    void keepOnTop() {
        const QByteArray start = record(1500, 1500, 2000, 3000, "t", 10, 0, false, 3000);
        frmNote* note = openNote("t.txt", start);
        QVERIFY(note);
        QVERIFY(!note->KeepOnTop());
        useMenu(note, {"mnuNoteKeepOnTop"});
        QVERIFY(note->KeepOnTop());
        QVERIFY(main_->noteMenuItem("mnuNoteKeepOnTop")->isChecked());
        QByteArray expected = start;
        expected.insert(expected.size() - 2, ",\"ontop=1\"");
        QCOMPARE(unloadAndRead(note), expected);
        forgetNote(note);
        frmNote* again = openNote("t.txt");
        QVERIFY(again && again->KeepOnTop());
        useMenu(again, {"mnuNoteKeepOnTop"});
        QVERIFY(!again->KeepOnTop());
        QCOMPARE(unloadAndRead(again), start);
    }

    // Items a later version wrote after the ninth survive an edit and the end.
    void unknownItemsSurviveAnEdit() {
        const QByteArray later =
            record(1500, 1500, 2000, 3000, "old", 10, 0, false, 3000).chopped(2) +
            ",\"color=pink\",\"ontop=1\",\"shadow=soft\",7\r\n";
        frmNote* note = openNote("u.txt", later);
        QVERIFY(note);
        QCOMPARE(note->Color(), tb::NoteColor::Pink);
        note->txtNote->SetText(QStringLiteral("new"));
        main_->shutDown();
        QCOMPARE(readFile("u.txt"),
                 record(1500, 1500, 2000, 3000, "new", 10, 0, false, 3000).chopped(2) +
                     ",\"color=pink\",\"ontop=1\",\"shadow=soft\",7\r\n");
    }

    void deleteNoteWhoseFileStays() {
        // The file cannot go (a folder stands at the note's name and the
        // trash cannot be made): the note stays, and the user hears why,
        // rather than the note vanishing and its file coming back at the
        // next start.
        TrashHere home;
        QVERIFY(home.isValid());
        QVERIFY(QDir().mkpath(home.path() + "/data"));
        QFile blocker(home.path() + "/data/Trash");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        frmNote* note = openNote("a.txt", record(1500, 1500, 2000, 3000, "a", 10, 0, false, 3000));
        QVERIFY(note);
        QVERIFY(QFile::remove(filePath("a.txt")));
        QVERIFY(QDir().mkpath(filePath("a.txt") + "/inside"));
        QStringList told;
        tb::platform::tellUserHook = [&](const QString&, const QString& text) { told << text; };
        useMenu(note, {"mnuNoteDelete"});
        tb::platform::tellUserHook = nullptr;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("a.txt"), qPrintable(told[0]));
        QVERIFY(note->IsLoaded() && note->isVisible());
        QCOMPARE(main_->notes.Count(), 1);
        QCOMPARE(idOf(note), QStringLiteral("a.txt"));
        QVERIFY(QFileInfo(filePath("a.txt")).isDir());
    }

    void deleteNoteNamedLikeAnotherButForCase() {
        // Two files whose names differ only in letter case: each is a note
        // of its own, and deleting one leaves the other.
        TrashHere home;
        QVERIFY(home.isValid());
        tb::trayMode = true;
        QVERIFY(writeFile("Shop.txt", record(1500, 1500, 2000, 3000, "Shop", 10, 0, false, 3000)));
        QVERIFY(writeFile("shop.txt", record(4500, 1500, 2000, 3000, "shop", 10, 0, false, 3000)));
        if (filesLeft().size() != 2)
            QSKIP("this file system does not tell names apart by letter case");
        main_->Load();
        settle();
        QCOMPARE(main_->notes.Count(), 2);
        frmNote* kept = main_->notes.Item(1);
        frmNote* gone = main_->notes.Item(2);
        const QString keptId = idOf(kept), goneId = idOf(gone);
        QCOMPARE(QStringList({keptId, goneId}).join(u' ').toLower(), QStringLiteral("shop.txt shop.txt"));

        useMenu(gone, {"mnuNoteDelete"});
        QVERIFY(!gone->IsLoaded());
        QVERIFY(QFile::exists(home.trashed(goneId)));
        QCOMPARE(filesLeft(), QStringList{keptId});
        // The other note keeps its entry, so the group commands still reach it.
        QCOMPARE(main_->notes.Count(), 1);
        QCOMPARE(main_->notes.Item(1), kept);
        QCOMPARE(main_->noteNamed(keptId), kept);
        main_->IconEvent_MenuClick(1); // Show/Hide Notes
        settle();
        QVERIFY(!kept->isVisible());
        main_->IconEvent_MenuClick(1);
        settle();
        QVERIFY(kept->isVisible());
    }

    void groupCommandAfterDelete_data() {
        QTest::addColumn<int>("deleted"); // 1-based, in order of registration
        QTest::addColumn<bool>("allUp");  // what the roll command leaves
        // The notes are A (unrolled), B (rolled up), C (unrolled); the roll
        // command turns every note the other way from its reference.
        QTest::newRow("first deleted: B leads") << 1 << false;
        QTest::newRow("middle deleted: A leads") << 2 << true;
    }
    void groupCommandAfterDelete() {
        QFETCH(int, deleted);
        QFETCH(bool, allUp);
        tb::trayMode = true;
        QList<frmNote*> notes{
            openNote("a.txt", record(1500, 1500, 2000, 3000, "a", 10, 0, false, 3000)),
            openNote("b.txt", record(1500, 6000, 2000, 3000, "b", 10, 0, true, 3000)),
            openNote("c.txt", record(4500, 1500, 2000, 3000, "c", 10, 0, false, 3000))};
        for (frmNote* n : notes)
            QVERIFY(n);
        frmNote* gone = notes.takeAt(deleted - 1);
        const bool goneUp = gone->mIsUp;
        useMenu(gone, {"mnuNoteDelete"});
        QCOMPARE(main_->mnuForm, nullptr);

        main_->IconEvent_MenuClick(0);
        settle();
        QCOMPARE(main_->mnuForm, notes.first());
        for (frmNote* n : notes)
            QCOMPARE(n->mIsUp, allUp);
        QCOMPARE(gone->mIsUp, goneUp);
        QVERIFY(!gone->isVisible());
        QVERIFY(!gone->IsLoaded());
    }

    void deleteLastNote() {
        tb::trayMode = true;
        frmNote* note = openNote("l.txt", record(1500, 1500, 2000, 3000, "l", 10, 0, false, 3000));
        QVERIFY(note);
        useMenu(note, {"mnuNoteDelete"});
        QCOMPARE(main_->notes.Count(), 0);
        QCOMPARE(main_->mnuForm, nullptr);
        // The group commands find no note to lead them and do nothing.
        main_->IconEvent_MenuClick(0);
        main_->IconEvent_MenuClick(1);
        settle();
        QCOMPARE(main_->mnuForm, nullptr);
        QVERIFY(!note->isVisible());
        QVERIFY(!note->mIsUp);
        QCOMPARE(filesLeft(), QStringList());
    }

    // ---- the link label -------------------------------------------------

    void labelAfterLoad() {
        QSet<QString> captions;
        for (int i = 0; i < 40; ++i) {
            const bool up = i % 4 == 3;
            const QString id = QStringLiteral("l%1.txt").arg(i);
            frmNote* note = openNote(
                id, i % 2 ? record(1500 + 30 * i, 1500 + 60 * i, 2000, 3000, "l", 10, 0, up, 3000)
                          : kNoFile);
            QVERIFY(note);
            QLabel* label = note->Label1;
            QCOMPARE(label->toolTip(), label->text());
            QVERIFY(label->text() != QStringLiteral("click for cool stuff"));
            captions << label->text();
            // One underlined line in blue, as wide as its caption.
            QCOMPARE(note->Label1->ForeColor(), kBlue);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QVERIFY(label->font().underline());
            QCOMPARE(label->font().pointSizeF(), 8.25);
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
            QVERIFY(label->height() < 2 * label->fontMetrics().lineSpacing());
            QCOMPARE(label->isHidden(), note->mIsUp);
            note->Unload();
        }
        // Each note drew its own.
        QVERIFY2(captions.size() >= 3, qPrintable(QString::number(captions.size())));
    }

    void labelDraws() {
        frmNote* note = openNote("d.txt");
        QVERIFY(note);
        std::map<QString, int> counts;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            note->GetRandomLabel();
            QCOMPARE(note->Label1->toolTip(), note->Label1->text());
            ++counts[note->Label1->text()];
        }
        QCOMPARE(int(counts.size()), 11);
        // The first and the last entry come up half as often as the nine
        // between them (expected 200 and 400 of 4000).
        QList<std::pair<int, QString>> byCount;
        for (const auto& [caption, n] : counts)
            byCount.append({n, caption});
        std::sort(byCount.begin(), byCount.end());
        QString table;
        for (const auto& [n, caption] : byCount)
            table += QStringLiteral("%1 %2\n").arg(n).arg(caption);
        for (int i = 0; i < byCount.size(); ++i) {
            const int n = byCount[i].first;
            if (i < 2)
                QVERIFY2(n >= 130 && n <= 280, qPrintable(table));
            else
                QVERIFY2(n >= 310 && n <= 490, qPrintable(table));
        }
        // The last entry is the invitation to visit; the trial offer before
        // it is an ordinary one.
        QVERIFY2(byCount[0].second.contains("visit", Qt::CaseInsensitive) ||
                     byCount[1].second.contains("visit", Qt::CaseInsensitive),
                 qPrintable(table));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(!byCount[i].second.contains("trial", Qt::CaseInsensitive), qPrintable(table));
    }

    void questionMarkReachableWithEveryCaption() {
        // Whatever caption a note draws, a click on the middle of its '?',
        // delivered where the window system would deliver it, opens the note
        // menu for that note.
        QSet<QString> seen;
        QStringList missed;
        for (int i = 0; i < 600 && seen.size() < 11; ++i) {
            frmNote* note = openNote(QStringLiteral("v%1.txt").arg(i));
            QVERIFY(note);
            const QString caption = note->Label1->text();
            if (!seen.contains(caption)) {
                seen << caption;
                main_->mnuForm = nullptr;
                frmNote* reference = nullptr;
                whenMenuOpens(scope_.get(), QString(), [&](QMenu* menu) {
                    reference = main_->mnuForm;
                    menu->close();
                });
                QTest::mouseClick(note->windowHandle(), Qt::LeftButton, {},
                                  note->Image1->geometry().center());
                settle();
                if (reference != note) {
                    QWidget* hit = note->childAt(note->Image1->geometry().center());
                    const QString name = hit == note->Label1 ? QStringLiteral("Label1")
                                         : hit ? QString::fromLatin1(hit->metaObject()->className())
                                               : QStringLiteral("the window");
                    missed << QStringLiteral(
                                  "\"%1\": the click went to %2 (label at x %3, %4 px wide)")
                                  .arg(caption, name)
                                  .arg(note->Label1->x())
                                  .arg(note->Label1->width());
                }
            }
            note->Unload();
            tb::lastNoteLeft = tb::lastNoteTop = 0;
        }
        QCOMPARE(seen.size(), 11);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
    }

    void pointerColour_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QList<int>>("colours");
        QTest::newRow("label") << QStringList{"label"} << QList<int>{kRed};
        QTest::newRow("label, then text")
            << QStringList{"label", "text"} << QList<int>{kRed, kBlue};
        QTest::newRow("label, then background")
            << QStringList{"label", "background"} << QList<int>{kRed, kBlue};
        QTest::newRow("label, then '?'") << QStringList{"label", "image"} << QList<int>{kRed, kRed};
        QTest::newRow("label, then grip") << QStringList{"label", "grip"} << QList<int>{kRed, kRed};
        QTest::newRow("label, then out over the top edge")
            << QStringList{"label", "outside"} << QList<int>{kRed, kRed};
        QTest::newRow("label, '?', grip, out, then text")
            << QStringList{"label", "image", "grip", "outside", "text"}
            << QList<int>{kRed, kRed, kRed, kRed, kBlue};
        QTest::newRow("text, label, background, label")
            << QStringList{"text", "label", "background", "label"}
            << QList<int>{kBlue, kRed, kBlue, kRed};
    }
    void pointerColour() {
        QFETCH(QStringList, path);
        QFETCH(QList<int>, colours);
        frmNote* note = openNote("p.txt", placedNote("p"));
        QVERIFY(note);
        QCOMPARE(note->Label1->ForeColor(), kBlue);
        for (int i = 0; i < path.size(); ++i) {
            const QString& where = path[i];
            QWidget* expected = nullptr;
            QPoint at; // in the note
            if (where == "background") {
                expected = note;
                at = tbtest::backgroundPoint(note);
            } else if (where == "outside") {
                at = QPoint(note->width() / 2, -6);
            } else {
                expected = where == "label"   ? static_cast<QWidget*>(note->Label1)
                           : where == "text"  ? note->txtNote->viewport()
                           : where == "image" ? static_cast<QWidget*>(note->Image1)
                                              : static_cast<QWidget*>(note->Shangle1);
                at = tbtest::reachablePoint(expected);
                QVERIFY2(at.x() >= 0, qPrintable(where));
            }
            QCOMPARE(note->childAt(at), expected == note ? nullptr : expected);
            MoveWatcher watcher;
            QCursor::setPos(note->mapToGlobal(at));
            settle();
            QCOMPARE(watcher.receiver.data(), expected);
            QCOMPARE(note->Label1->ForeColor(), colours[i]);
            QCOMPARE(note->Label1->palette().color(QPalette::WindowText),
                     colours[i] == kRed ? QColor(255, 0, 0) : QColor(0, 0, 255));
        }
    }

    void labelOnStrip() {
        frmNote* note = openNote("s.txt", placedNote("s"));
        QVERIFY(note);
        QCursor::setPos(
            note->Label1->mapToGlobal(tbtest::reachablePoint(note->Label1) - note->Label1->pos()));
        settle();
        QCOMPARE(note->Label1->ForeColor(), kRed);
        useMenu(note, {"mNoteRollupdown"});
        QVERIFY(note->mIsUp);
        QVERIFY(note->Label1->isHidden());
        QCOMPARE(note->Label1->ForeColor(), kRed);
        // Over the strip's text, with nothing to see.
        QCursor::setPos(note->txtNote->mapToGlobal(QPoint(4, 4)));
        settle();
        QCOMPARE(note->Label1->ForeColor(), kBlue);
        useMenu(note, {"mNoteRollupdown"});
        QVERIFY(!note->Label1->isHidden());
        QCOMPARE(note->Label1->ForeColor(), kBlue);
    }

    void labelClick_data() {
        QTest::addColumn<bool>("inTray");
        QTest::newRow("running in the tray") << true;
        QTest::newRow("not in the tray") << false;
    }
    void labelClick() {
        QFETCH(bool, inTray);
        tb::trayMode = inTray;
        frmNote* note = openNote("h.txt", placedNote("h"));
        QVERIFY(note);
        const Look before = lookOf(note);
        QTest::mouseClick(note->Label1, Qt::LeftButton);
        settle();
        if (!inTray) {
            QCOMPARE(pages_.opened, QList<QUrl>());
        } else {
            QCOMPARE(pages_.opened.size(), 1);
            const QUrl page = pages_.opened.first();
            QCOMPARE(page.scheme(), QStringLiteral("http"));
            QVERIFY(!page.host().isEmpty());
            QCOMPARE(page.path(), QStringLiteral("/home.html"));
            QCOMPARE(page.query(), QStringLiteral("fn"));
            QVERIFY(!page.hasFragment());
        }
        // The label opens no menu and leaves the note alone.
        QCOMPARE(main_->mnuForm, nullptr);
        QVERIFY(lookOf(note) == before);
    }

    // ---- from the keyboard ----------------------------------------------

    // The text box's context menu: its editing commands, then the note
    // menu's, which act on this note.
    void contextMenu_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("right button") << "mouse";
        QTest::newRow("Menu key") << "menu";
        QTest::newRow("Shift+F10") << "shift+f10";
    }
    void contextMenu() {
        QFETCH(QString, how);
        frmNote* a = openNote("a.txt", placedNote("a"));
        frmNote* b = openNote("b.txt", record(1500, 6000, 2000, 3000, "b", 10, 0, false, 3000));
        QVERIFY(a && b);
        main_->mnuForm = a;
        QStringList seen;
        whenMenuOpens(scope_.get(), QStringLiteral("mNoteRollupdown"), [&](QMenu* menu) {
            for (QAction* act : menu->actions())
                seen << (act->isSeparator() ? QStringLiteral("|") : act->objectName());
            QAction* roll = itemOf(menu, QStringLiteral("mNoteRollupdown"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(roll).center());
        });
        QTimer::singleShot(3000, scope_.get(), [] {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        if (how == QLatin1String("mouse"))
            emit b->txtNote->customContextMenuRequested(QPoint(5, 5));
        else if (how == QLatin1String("menu"))
            QTest::keyClick(b->txtNote, Qt::Key_Menu);
        else
            QTest::keyClick(b->txtNote, Qt::Key_F10, Qt::ShiftModifier);
        settle();
        // Editing commands first (Qt names them edit-…), then the note's.
        const qsizetype first = seen.indexOf(QStringLiteral("mNoteRollupdown"));
        QVERIFY2(first > 1, qPrintable(seen.join(u' ')));
        QCOMPARE(seen[first - 1], QStringLiteral("|"));
        QVERIFY2(seen.first().startsWith(QStringLiteral("edit-")), qPrintable(seen.join(u' ')));
        QCOMPARE(seen.mid(first),
                 (QStringList{"mNoteRollupdown", "mnuNoteDelete", "mnuNoteFontSize",
                              "mnuTextFontColor", "mnuNoteColor", "mnuNoteKeepOnTop", "|",
                              "mnuNoteExitThisMenu"}));
        // It acted on the note whose text box it came from.
        QVERIFY(b->mIsUp);
        QVERIFY(!a->mIsUp);
        QCOMPARE(main_->mnuForm, b);
    }

    void ctrlNAddsANoteThatTakesTheKeyboard() {
        // Skipped: an added note has no file yet.
        tbtest::expectSkipped({52});
        tb::trayMode = true;
        frmNote* a = openNote("a.txt", placedNote("a"));
        QVERIFY(a);
        a->txtNote->setFocus();
        QTest::keyClick(a->txtNote, Qt::Key_N, Qt::ControlModifier);
        settle();
        QCOMPARE(main_->notes.Count(), 2);
        frmNote* added = main_->notes.Item(2);
        QVERIFY(added != a);
        QVERIFY(added->Visible());
        QCOMPARE(a->txtNote->Text(), QStringLiteral("a")); // nothing typed into the old note
        QCOMPARE(added->focusWidget(), static_cast<QWidget*>(added->txtNote));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(added));
        QCOMPARE(added->txtNote->textCursor().selectedText(), QStringLiteral("..."));
        QTest::keyClicks(added->txtNote, QStringLiteral("Buy milk"));
        QCOMPARE(added->txtNote->Text(), QStringLiteral("Buy milk"));
    }

    void windowManagerCloseIsRefused() {
        frmNote* a = openNote("a.txt", placedNote("a"));
        QVERIFY(a);
        QVERIFY(!a->close());
        QVERIFY(a->isVisible());
        QVERIFY(a->IsLoaded());
    }
};

QTEST_MAIN(TestNoteMenu)
#include "test_notemenu.moc"
