// The Find Note window: typing narrows the list, Enter and a double click
// choose a note with its match, Escape closes, the list follows notes added,
// changed and removed while it is open, and a screen reader finds a name for
// the field, the list and every row.
#include <QtTest>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>

#include "find/findwindow.h"

using namespace tb;
using store::NoteState;
using store::SearchEntry;

namespace {

SearchEntry note(int key, const QString& text, std::int64_t modified, store::NoteStates states = {}) {
    SearchEntry e;
    e.key = key;
    e.text = text;
    e.modified = modified;
    e.states = states;
    return e;
}

// Notes of every kind: accents, case, foreign script and text that came from
// Windows-1252 (decoded before it gets here), a file that is not text,
// hidden, rolled up, out of reach, not saved, and empty.
QList<SearchEntry> fixture() {
    SearchEntry scan;
    scan.key = 4;
    scan.binary = true;
    scan.name = u"scan-café.pdf"_qs;
    scan.modified = 50;
    return {
        note(1, u"Café de Flore\nMeet Anna at 9"_qs, 100),
        note(2, u"Shopping\nmilk, CAFE, eggs"_qs, 300, NoteState::Hidden),
        note(3, u"Ἀθῆναι trip\nflights"_qs, 200, NoteState::RolledUp),
        scan,
        note(5, u"Straße 5\nparcel"_qs, 400, NoteState::OutOfReach | NoteState::NotSaved),
        note(6, u"Old note: na\u00EFve r\u00E9sum\u00E9 \u201Cquoted\u201D"_qs, 250),
        note(7, QString(), 10),
    };
}

// Types each character as a key with that text, as a keyboard layout would
// (QTest::keyClicks sends only Latin-1).
void type(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class TestFindWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<FindWindow> window_;
    QLineEdit* field_ = nullptr;
    QListView* list_ = nullptr;

    // What a screen reader reads for each row. The offscreen platform has no
    // accessibility bridge, so the list's interface is not told when the
    // rows change (with a bridge it is): a fresh interface is asked.
    QStringList rowNames() {
        if (QAccessibleInterface* old = QAccessible::queryAccessibleInterface(list_))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(old));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_);
        QStringList rows;
        for (int i = 0; list && i < list->childCount(); ++i) rows << list->child(i)->text(QAccessible::Name);
        return rows;
    }

    void openWith(const QString& text = QString()) {
        window_->open(text);
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

  private slots:
    void init() {
        window_ = std::make_unique<FindWindow>();
        for (const SearchEntry& e : fixture()) window_->updateEntry(e);
        field_ = window_->findChild<QLineEdit*>();
        list_ = window_->findChild<QListView*>();
        QVERIFY(field_ && list_);
    }
    void cleanup() { window_.reset(); }

    // Each key narrows the list; the table gives the keys listed after the
    // whole query, in order (matches in the first line first, then newest).
    void typingNarrows_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("nothing typed: all, newest first") << QString() << QList<int>{5, 2, 6, 3, 1, 4, 7};
        QTest::newRow("accent in the notes") << u"cafe"_qs << QList<int>{1, 4, 2};
        QTest::newRow("accent and capitals typed") << u"CAFÉ"_qs << QList<int>{1, 4, 2};
        QTest::newRow("foreign script") << u"αθηναι"_qs << QList<int>{3};
        QTest::newRow("sharp s") << u"strasse"_qs << QList<int>{5};
        QTest::newRow("decoded Windows-1252 text") << u"naive resume"_qs << QList<int>{6};
        QTest::newRow("typographic quotes") << u"\u201Cquoted"_qs << QList<int>{6};
        QTest::newRow("binary file by name") << u".pdf"_qs << QList<int>{4};
        QTest::newRow("over the whole text") << u"anna at 9"_qs << QList<int>{1};
        QTest::newRow("nothing holds it") << u"zanzibar"_qs << QList<int>{};
    }
    void typingNarrows() {
        QFETCH(QString, query);
        QFETCH(QList<int>, keys);
        openWith();
        int before = static_cast<int>(window_->listedKeys().size());
        for (int n = 1; n <= query.size(); ++n) {
            type(field_, query.mid(n - 1, 1));
            // At once, on the key: never more notes than before it.
            const int now = static_cast<int>(window_->listedKeys().size());
            QVERIFY2(now <= before, qPrintable(query.left(n)));
            before = now;
        }
        QCOMPARE(field_->text(), query);
        QCOMPARE(window_->listedKeys(), keys);
        QCOMPARE(list_->model()->rowCount(), keys.size());
    }

    void openShowsTextRaisedWithKeyboardInField() {
        openWith(u"cafe"_qs);
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->windowTitle(), u"Find Note"_qs);
        QCOMPARE(field_->text(), u"cafe"_qs);
        QCOMPARE(window_->listedKeys(), (QList<int>{1, 4, 2}));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field_));
        // All of it selected: the first key replaces it.
        type(field_, u"s"_qs);
        QCOMPARE(field_->text(), u"s"_qs);
        // Open again with other text, while open.
        window_->open(u"flights"_qs);
        QCOMPARE(window_->listedKeys(), QList<int>{3});

        // Where the user left it, it opens again; when that place is on no
        // screen, back on one.
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint left = screen->availableGeometry().topLeft() + QPoint(10, 10);
        window_->move(left);
        window_->hide();
        window_->open();
        QCOMPARE(window_->pos(), left);
        window_->hide();
        window_->move(screen->geometry().bottomRight() + QPoint(5000, 5000));
        window_->open();
        QVERIFY(screen->availableGeometry().contains(window_->frameGeometry().center()));
    }

    // Enter in the field chooses the best match, or the row the keyboard is
    // on; Enter in the list and a double click choose that row. The match is
    // given in the note's own text; a binary file has none to select.
    void choosing() {
        QSignalSpy spy(window_.get(), &FindWindow::chosen);
        // Nothing typed: the newest note, nothing to select.
        openWith();
        QTest::keyClick(field_, Qt::Key_Return);
        QCOMPARE(spy.takeFirst(), (QVariantList{5, -1, 0}));

        type(field_, u"cafe"_qs);
        QTest::keyClick(field_, Qt::Key_Return);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst(), (QVariantList{1, 0, 4}));

        QTest::keyClick(field_, Qt::Key_Down); // into the list, on the first row
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list_));
        QCOMPARE(window_->currentKey(), 1);
        QTest::keyClick(list_, Qt::Key_Down);
        QTest::keyClick(list_, Qt::Key_Enter);
        QCOMPARE(spy.takeFirst(), (QVariantList{4, -1, 0}));
        QTest::keyClick(list_, Qt::Key_Down);
        QTest::keyClick(list_, Qt::Key_Return);
        QCOMPARE(spy.takeFirst(), (QVariantList{2, 15, 4})); // "CAFE" after "Shopping\nmilk, "

        const QRect row = list_->visualRect(list_->model()->index(0, 0));
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst(), (QVariantList{1, 0, 4}));
        // Choosing leaves the window as it is: the owner decides.
        QVERIFY(window_->isVisible());
    }

    void escapeCloses_data() {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("from the field") << false;
        QTest::newRow("from the list") << true;
    }
    void escapeCloses() {
        QFETCH(bool, fromList);
        QSignalSpy spy(window_.get(), &FindWindow::chosen);
        openWith(u"cafe"_qs);
        if (fromList) QTest::keyClick(field_, Qt::Key_Down);
        QTest::keyClick(fromList ? static_cast<QWidget*>(list_) : field_, Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
        QCOMPARE(spy.size(), 0);
    }

    // Keyboard alone: Up from the first row goes back to the field, and a
    // letter typed in the list goes on in the field.
    void keyboardBetweenFieldAndList() {
        openWith(u"caf"_qs);
        field_->end(false);
        QTest::keyClick(field_, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list_));
        QTest::keyClick(list_, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field_));
        QTest::keyClick(field_, Qt::Key_Down);
        type(list_, u"e"_qs);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field_));
        QCOMPARE(field_->text(), u"cafe"_qs);
        QCOMPARE(window_->listedKeys(), (QList<int>{1, 4, 2}));
        QTest::keyClick(list_, Qt::Key_Backspace);
        QCOMPARE(field_->text(), u"caf"_qs);
    }

    // Notes added, changed and removed while the window is open show at once;
    // the keyboard stays on its note, or on the row in its place.
    void followsNotesLive() {
        openWith(u"cafe"_qs);
        QTest::keyClick(field_, Qt::Key_Down);
        QTest::keyClick(list_, Qt::Key_Down);
        QCOMPARE(window_->currentKey(), 4);

        window_->updateEntry(note(8, u"Café crème\nfor two"_qs, 500));
        QTRY_COMPARE(window_->listedKeys(), (QList<int>{8, 1, 4, 2}));
        QCOMPARE(window_->currentKey(), 4);

        window_->updateEntry(note(2, u"Shopping\nmilk, tea"_qs, 600, NoteState::Hidden));
        QTRY_COMPARE(window_->listedKeys(), (QList<int>{8, 1, 4}));
        QCOMPARE(window_->currentKey(), 4);

        window_->removeEntry(4);
        QTRY_COMPARE(window_->listedKeys(), (QList<int>{8, 1}));
        QCOMPARE(window_->currentKey(), 1); // moved up into the gap's place, the last row

        // A change of states alone shows too.
        window_->updateEntry(note(1, u"Café de Flore\nMeet Anna at 9"_qs, 100, NoteState::RolledUp));
        QTRY_VERIFY(list_->model()->index(1, 0).data(Qt::AccessibleTextRole).toString().contains(u"rolled up"_qs));

        // Changes while closed show when it opens, or is merely shown.
        window_->hide();
        window_->updateEntry(note(9, u"one more café"_qs, 700));
        openWith(u"cafe"_qs);
        QCOMPARE(window_->listedKeys(), (QList<int>{9, 8, 1}));
        window_->hide();
        window_->removeEntry(9);
        window_->show();
        QCOMPARE(window_->listedKeys(), (QList<int>{8, 1}));
    }

    // A screen reader finds the field, the list and each row by name, each
    // row with what it shows: first line, the text around the match, states.
    void accessibleNames() {
        openWith(u"cafe"_qs);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(field_);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(list_);
        QVERIFY(field && list);
        QCOMPARE(field->text(QAccessible::Name), u"Find text"_qs);
        QCOMPARE(list->text(QAccessible::Name), u"Notes"_qs);
        // The count is heard as it reads.
        QLabel* count = nullptr;
        for (QLabel* l : window_->findChildren<QLabel*>())
            if (l->text().contains(u" notes"_qs)) count = l;
        QVERIFY(count);
        QCOMPARE(QAccessible::queryAccessibleInterface(count)->text(QAccessible::Name),
                 count->text());
        QStringList rows = rowNames();
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].startsWith(u"Café de Flore, Café de Flore"_qs), qPrintable(rows[0]));
        QVERIFY2(rows[1].startsWith(u"scan-café.pdf, not text"_qs), qPrintable(rows[1]));
        QVERIFY2(rows[2].startsWith(u"Shopping, Shopping milk, CAFE, eggs, hidden"_qs), qPrintable(rows[2]));

        window_->open(QString());
        rows = rowNames();
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0], u"Straße 5, parcel, out of reach, not saved"_qs);
        QCOMPARE(rows[3], u"Ἀθῆναι trip, flights, rolled up"_qs);
        QCOMPARE(rows[6], u"(empty note)"_qs);
    }
};

QTEST_MAIN(TestFindWindow)
#include "test_findwindow.moc"
