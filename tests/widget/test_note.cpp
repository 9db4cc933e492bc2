// The note window on the offscreen platform: where it opens, how it lays
// itself out, how it rolls up, and what it writes back to its file.
#include <QtTest>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "notes/shangle.h"
#include "platform/system.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::kNoFile;
using tbtest::placedNote;
using tbtest::record;
using tbtest::rolledUpNote;
using tbtest::settle;

namespace {

constexpr int kWindowText = -2147483640; // the system window-text colour as saved

// Twips become whole pixels by dividing by the platform's horizontal twips per pixel and rounding
// to nearest: were that 15, 3060 twips would give 204 pixels.
int px(double twips) {
    return qRound(twips / tb::platform::twipsPerPixelX());
}
// The vertical counterpart of px, kept apart because the two resolutions need not match, so
// heights must go through the Y ratio.
int pxY(double twips) {
    return qRound(twips / tb::platform::twipsPerPixelY());
}

// The unrolled layout, checked against the note's remembered client area.
void checkUnrolledLayout(frmNote* n) {
    // remembered() is a snapshot of what the note keeps. The layout can only be checked as
    // unrolled when mIsUp is clear and the client area in twips equals the remembered client size.
    // The per-widget placement is then left to checkLayoutApplied.
    const auto r = n->remembered();
    QVERIFY(!n->mIsUp);
    QCOMPARE(n->ScaleWidth(), double(r.clientWidth));
    QCOMPARE(n->ScaleHeight(), double(r.clientHeight));
    tbtest::checkLayoutApplied(n);
}

// The lines the text box shows, as laid out at its present width.
QStringList shownLines(QPlainTextEdit* box) {
    // Each visual line of each block is added in order, followed by an empty string that marks the
    // block's end. A block "ab cd" wrapped as "ab " and "cd" gives "ab ", "cd", "". An empty block
    // gives two empty strings.
    QStringList lines;
    QTextDocument* doc = box->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Asking for the bounding rectangle makes the layout lay the block out. Without it,
        // layout() may hold no lines yet for a block that was never shown, and the block would add
        // nothing.
        doc->documentLayout()->blockBoundingRect(b); // lays the block out
        const QTextLayout* l = b.layout();
        for (int i = 0; i < l->lineCount(); ++i)
            lines << b.text().mid(l->lineAt(i).textStart(), l->lineAt(i).textLength());
        lines << QString(); // the end of the block
    }
    return lines;
}

// Lines break after a space, except inside a word too long for a line.
void checkWrappedAtWords(QPlainTextEdit* box) {
    // More than eight entries, end markers included, is taken as proof that the text really wraps,
    // so the loop below has breaks to judge.
    const QStringList lines = shownLines(box);
    QVERIFY2(lines.size() > 8, "the text should take several lines");
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString& line = lines[i];
        // A line followed by an end marker is the last of its block and ends at no break. An empty
        // entry is itself a marker, so neither kind of pair is judged.
        if (line.isEmpty() || lines[i + 1].isEmpty()) continue; // a block's last line
        // A break is accepted after a space, or anywhere in a line with no space at all. That
        // second case is a word too long for the width, broken mid-word.
        QVERIFY2(line.endsWith(u' ') || !line.contains(u' '),
                 qPrintable(QStringLiteral("line %1 breaks inside a word: \"%2\" | \"%3\"")
                                .arg(i)
                                .arg(line, lines[i + 1])));
    }
}

// The offsets in `text` (CR LF counted as two) where the box shows a block
// that goes on the paragraph of the block before it, with no line end.
QList<int> joinsShown(QPlainTextEdit* box, const QString& text) {
    // The walk keeps at as the offset into text, where each CR LF counts as two. Each block adds
    // its length less one, dropping the block separator. Between blocks, a CR LF in the text is a
    // real line end and is skipped. Anything else is a join and is recorded. For "abcd" shown as
    // blocks "ab" and "cd", at is 2 after the first block, text.mid(2, 2) is "cd", and 2 is
    // recorded.
    QList<int> joins;
    int at = 0;
    QTextDocument* doc = box->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin()) {
            if (text.mid(at, 2) == QStringLiteral("\r\n"))
                at += 2;
            else
                joins << at;
        }
        at += b.length() - 1;
    }
    return joins;
}

// A plain QPlainTextEdit's text, with its line ends as the note saves them.
QString withCrLf(QPlainTextEdit* box) {
    // toRawText keeps no-break spaces and other characters as the document holds them; toPlainText
    // would turn them into plain spaces. Only the block separators are rewritten, which makes the
    // result comparable with the note box's Text().
    return box->document()->toRawText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

// The sentence is 45 characters ending in a space, so twelve of them make 540 characters of
// wrappable words ending in a space.
const QString kWords = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(12);

void checkGripInCorner(frmNote* n) {
    // The grip's right and bottom edges must fall exactly on the client area's edges, measured in
    // twips rather than pixels.
    QCOMPARE(n->Shangle1->Left() + n->Shangle1->Width(), n->ScaleWidth());
    QCOMPARE(n->Shangle1->Top() + n->Shangle1->Height(), n->ScaleHeight());
}

} // namespace

// Its notes stay out of the main window's collection: each test handles them
// one by one.
class TestNote : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT

  public:
    // The folder, main window and note helpers used by the slots are reached through the
    // NotesFolder base; nothing of its own needs building.
    TestNote() = default;

  private slots:
    void init() {
        // Runs before every test function and every data row, so each row starts from a freshly
        // opened notes folder.
        QVERIFY(openFolder());
        // Both cascade coordinates go back to zero, so the first new note of each test lands at
        // the first cascade place, (100, 240), whatever earlier tests opened.
        tb::lastNoteLeft = tb::lastNoteTop = 0;
    }

    // Runs after every row, even a failed one, so the next row never sees this row's notes or
    // files.
    void cleanup() { closeFolder(); }

    // ---- placement ------------------------------------------------------

    void cascade_data() {
        // One row is a sequence of notes opened in order. kNoFile means the note gets no file, and
        // any other entry is written first as that note's file.
        QTest::addColumn<QList<QByteArray>>("files");
        // Each expected place is a QPoint of (left, top) in twips. record() takes top first and
        // left second, so record(6000, 4500, ...) is expected at QPoint(4500, 6000).
        QTest::addColumn<QList<QPoint>>("places");
        const QByteArray placed = placedNote("p");
        const QByteArray placedUp = rolledUpNote("p");
        const QByteArray leftZero = record(9000, 0, 2000, 3000, "z", 10, 0, false, 3000);
        // Each new note steps 100 twips right and 240 down from the last place used: (100, 240),
        // then (200, 480).
        QTest::newRow("two new notes")
            << QList<QByteArray>{kNoFile, kNoFile} << QList<QPoint>{{100, 240}, {200, 480}};
        // A note opened at its saved place sets the cascade, so the next new note steps from
        // (1500, 3000) to (1600, 3240).
        QTest::newRow("after a placed note")
            << QList<QByteArray>{placed, kNoFile} << QList<QPoint>{{1500, 3000}, {1600, 3240}};
        QTest::newRow("after a note restored rolled up")
            << QList<QByteArray>{placedUp, kNoFile} << QList<QPoint>{{1500, 3000}, {1600, 3240}};
        // A saved left of 0 counts as no place at all. That note takes the first cascade place,
        // and the following new note steps from there, as if both were new.
        QTest::newRow("after a note saved at left 0")
            << QList<QByteArray>{leftZero, kNoFile} << QList<QPoint>{{100, 240}, {200, 480}};
        QTest::newRow("after an empty file")
            << QList<QByteArray>{QByteArray(""), kNoFile} << QList<QPoint>{{100, 240}, {200, 480}};
        // A placed note in the middle of new ones restarts the cascade from its own place, (4500,
        // 6000), and the notes after it step on from there.
        QTest::newRow("placed note in between")
            << QList<QByteArray>{kNoFile, record(6000, 4500, 2000, 3000, "q", 10, 0, false, 3000),
                                 kNoFile, kNoFile}
            << QList<QPoint>{{100, 240}, {4500, 6000}, {4600, 6240}, {4700, 6480}};
    }
    void cascade() {
        // Skipped: an empty file is a record that ends at once.
        tbtest::expectSkipped({62});
        QFETCH(QList<QByteArray>, files);
        QFETCH(QList<QPoint>, places);
        for (int i = 0; i < files.size(); ++i) {
            // Files are named n0.txt, n1.txt and so on, so every note in a row has its own file
            // and id.
            frmNote* note = openNote(QStringLiteral("n%1.txt").arg(i), files[i]);
            QVERIFY(note);
            QCOMPARE(note->Left(), double(places[i].x()));
            QCOMPARE(note->Top(), double(places[i].y()));
            // The shown place and the remembered place must agree. A later roll-up puts the strip
            // back at the remembered one.
            QCOMPARE(note->remembered().noteLeft, places[i].x());
            QCOMPARE(note->remembered().noteTop, places[i].y());
        }
    }

    void newNote() {
        // With no file behind it, the note keeps everything from its design: text, colour, a
        // 9.75-point font and a client area of 3060 by 2505 twips.
        frmNote* note = openNote(QStringLiteral("20240101123456.txt"));
        QVERIFY(note);
        QCOMPARE(note->txtNote->Text(), QStringLiteral("..."));
        QCOMPARE(note->txtNote->ForeColor(), kWindowText);
        QCOMPARE(note->txtNote->FontSize(), 9.75);
        QCOMPARE(note->ScaleWidth(), 3060.0);
        QCOMPARE(note->ScaleHeight(), 2505.0);
        // The window's pixel size is derived from its outer twips size, each axis converted on its
        // own.
        QCOMPARE(note->size(), QSize(px(note->Width()), pxY(note->Height())));
        const auto r = note->remembered();
        QCOMPARE(r.clientWidth, 3060);
        QCOMPARE(r.clientHeight, 2505);
        QCOMPARE(r.stripWidth, 3060);
        QVERIFY(!note->mIsUp);
        checkUnrolledLayout(note);
        // Showing the note writes nothing; its file comes with the unload.
        QVERIFY(!QFile::exists(filePath(idOf(note))));
        // The record reads top, left, client height, client width, quoted text, font size, colour,
        // roll state, strip width. The 9.75-point design font is written rounded to 10, and the
        // place is the first cascade place.
        QCOMPARE(unloadAndRead(note),
                 QByteArray("240,100,2505,3060,\"...\",10,-2147483640,#FALSE#,3060\r\n"));
        QVERIFY(!note->isVisible());
    }

    void fileThatDoesNotOpen_data() {
        // Both ways make opening the note's file fail: the file is absent, or a directory stands
        // under its name.
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder of that name") << true;
    }
    void fileThatDoesNotOpen() {
        // Skipped: a folder in the note's place cannot be written over.
        tbtest::expectSkipped({75});
        QFETCH(bool, folderInItsPlace);
        const QString id = QStringLiteral("odd.txt");
        // A directory made under the note's id inside the notes folder stands where the note's
        // file would be read and written.
        if (folderInItsPlace) QVERIFY(QDir(main_->notePath).mkdir(id));
        frmNote* note = openNote(id);
        QVERIFY(note);
        // The design text, colour and font stay.
        QCOMPARE(note->txtNote->Text(), QStringLiteral("..."));
        QCOMPARE(note->txtNote->ForeColor(), kWindowText);
        QCOMPARE(note->txtNote->FontSize(), 9.75);
        // With nothing read, the note takes the first cascade place, as any new note does.
        QCOMPARE(note->Left(), 100.0);
        QCOMPARE(note->Top(), 240.0);
        QVERIFY(!note->mIsUp);
        // A save that cannot open its file loses the note quietly.
        note->Unload();
        // The directory is still there and still a directory after the save. In the missing case
        // nothing checks whether a file appeared.
        QCOMPARE(QFileInfo(filePath(id)).isDir(), folderInItsPlace);
    }

    void noRememberedPlace_data() {
        // Each value is zero or negative, and the note treats every such left as no remembered
        // place.
        QTest::addColumn<int>("left");
        QTest::newRow("left 0") << 0;
        QTest::newRow("left -1") << -1;
        QTest::newRow("left -300") << -300;
    }
    void noRememberedPlace() {
        QFETCH(int, left);
        // Only the left marks the place as missing. The rest of the record — height 2000, text, 12
        // points, colour 255 — must still be read.
        QVERIFY(writeFile("p.txt", record(3000, left, 2000, 3000, "kept", 12, 255, false, 3000)));
        // The note is built here without the helper's showing step, so the state before the first
        // Resize can be checked; Show is called by hand below.
        frmNote* note = main_->openNoteFile(QStringLiteral("p.txt"), false);
        // The width is taken from the design size while loading; the height
        // only when the first Resize runs.
        QCOMPARE(note->remembered().clientWidth, 3060);
        QCOMPARE(note->remembered().clientHeight, 2000);
        note->Show();
        settle();
        // The saved top of 3000 is dropped along with the left, and the note goes to the first
        // cascade place.
        QCOMPARE(note->Left(), 100.0);
        QCOMPARE(note->Top(), 240.0);
        QCOMPARE(note->ScaleWidth(), 3060.0);
        QCOMPARE(note->ScaleHeight(), 2505.0);
        QCOMPARE(note->remembered().clientHeight, 2505);
        checkUnrolledLayout(note);
        QCOMPARE(note->txtNote->Text(), QStringLiteral("kept"));
        QCOMPARE(note->txtNote->FontSize(), 12.0);
        QCOMPARE(note->txtNote->ForeColor(), 255);
        // The saved record carries the cascade place and the design client size, but the file's
        // text, font and colour.
        QCOMPARE(unloadAndRead(note), record(240, 100, 2505, 3060, "kept", 12, 255, false, 3060));
    }

    void noRememberedPlaceRolledUp() {
        // No place, so no roll-up steps at load, but the first Resize still
        // makes it a strip; the label is never hidden.
        frmNote* note = openNote("s.txt", record(3000, 0, 2000, 3000, "strip", 10, 0, true, 4500));
        QVERIFY(note);
        QVERIFY(note->mIsUp);
        QCOMPARE(note->Left(), 100.0);
        QCOMPARE(note->Top(), 240.0);
        QCOMPARE(note->Width(), 3060.0);
        QCOMPARE(note->Height(), 240.0); // 10 points
        QCOMPARE(note->remembered().stripWidth, 3060);
        QVERIFY(!note->Label1->isHidden());
        // The client height of 2000 from the file comes back unchanged: only the strip's width is
        // written over.
        QCOMPARE(unloadAndRead(note), record(240, 100, 2000, 3060, "strip", 10, 0, true, 3060));
    }

    // Saved on a bigger screen than this one (800 x 600 here): shown where
    // it can be reached, rolled and unrolled there, and its own place kept.
    void placeOutOfReach() {
        // Top 16200 and left 28800 twips lie far outside the screen described above.
        const QByteArray file = record(16200, 28800, 2000, 3000, "far", 10, 0, false, 3000);
        frmNote* note = openNote("far.txt", file);
        QVERIFY(note);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The whole window, frame included, must sit inside the primary screen's available area.
        // On failure the message gives the pixel position it got.
        QVERIFY2(screen.contains(note->geometry()),
                 qPrintable(QStringLiteral("%1 %2").arg(note->x()).arg(note->y())));
        tbtest::checkRollKeepsPlace(note);
        // A failed compare inside a helper returns only from the helper. This test has to stop
        // itself, or the checks below would pile more failures on the first.
        if (QTest::currentTestFailed()) return;
        // The far-off place stays remembered even though the window is shown elsewhere, and the
        // file is written back byte for byte.
        QCOMPARE(note->remembered().noteLeft, 28800);
        QCOMPARE(note->remembered().noteTop, 16200);
        QCOMPARE(unloadAndRead(note), file);
    }

    // ---- reading and writing the note file ------------------------------

    void roundTrip_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        QTest::newRow("3000 x 2000") << 3000 << 2000 << 3000 << 2000;
        // A size that is not a whole number of pixels is kept to the twip, not snapped to the
        // pixel grid.
        QTest::newRow("off the pixel grid") << 3010 << 2010 << 3010 << 2010;
        QTest::newRow("large") << 9000 << 6000 << 9000 << 6000;
        QTest::newRow("at the minimum") << 720 << 240 << 720 << 240;
        // Below the minimum, the client area is raised to 720 by 240 twips, and that raised size
        // is what gets saved.
        QTest::newRow("below the minimum") << 600 << 200 << 720 << 240;
    }
    void roundTrip() {
        // Skipped: a text box lower than nothing refuses its size.
        tbtest::expectSkipped({380});
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        const QByteArray text = "round\r\ntrip, with a comma";
        // The file's strip width equals the note width. The text holds a CR LF and a comma, so the
        // field must be read as one quoted item.
        QVERIFY(
            writeFile("trip.txt", record(3000, 1500, height, width, text, 10, 0, false, width)));
        // Each pass reopens the file the last pass wrote, so four passes prove the record is
        // stable over repeated restarts, not just one.
        for (int restart = 0; restart < 4; ++restart) {
            // Resetting the cascade makes each pass open the note the same way. The place itself
            // comes from the file.
            tb::lastNoteLeft = tb::lastNoteTop = 0;
            frmNote* note = openNote(QStringLiteral("trip.txt"));
            QVERIFY(note);
            QCOMPARE(note->Left(), 1500.0);
            QCOMPARE(note->Top(), 3000.0);
            QCOMPARE(note->ScaleWidth(), double(expectedWidth));
            QCOMPARE(note->ScaleHeight(), double(expectedHeight));
            QCOMPARE(note->remembered().clientWidth, expectedWidth);
            QCOMPARE(note->remembered().clientHeight, expectedHeight);
            // An unrolled note saves its outer width as its strip width, so the expected record
            // takes that from the window instead of from the file.
            const int outer = qRound(note->Width());
            QCOMPARE(unloadAndRead(note),
                     record(3000, 1500, expectedHeight, expectedWidth, text, 10, 0, false, outer));
        }
    }

    void welcomeRecord_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("whole twips")
            << QByteArray("6000,9600,2550,3435,\"Hi\"\r\n") << 9600 << 6000;
        // An odd screen size in twips gives halves, which go to the even neighbour.
        QTest::newRow("halves") << QByteArray("7687.5,9602.5,2550,3435,\"Hi\"\r\n") << 9602 << 7688;
    }
    // With ties going to the even neighbour, 9602.5 becomes 9602 and 7687.5 becomes 7688.
    void welcomeRecord() {
        // Skipped: the welcome record ends after its text.
        tbtest::expectSkipped({62});
        QFETCH(QByteArray, file);
        QFETCH(int, left);
        QFETCH(int, top);
        frmNote* note = openNote(QStringLiteral("Hello.txt"), file);
        QVERIFY(note);
        QCOMPARE(note->Left(), double(left));
        QCOMPARE(note->Top(), double(top));
        QCOMPARE(note->ScaleWidth(), 3435.0);
        QCOMPARE(note->ScaleHeight(), 2550.0);
        QCOMPARE(note->txtNote->Text(), QStringLiteral("Hi"));
        // The short record sets colour 0, not the window-text colour a new note gets.
        QCOMPARE(note->txtNote->ForeColor(), 0);
        QCOMPARE(note->txtNote->FontSize(), 9.75);
        QCOMPARE(note->remembered().stripWidth, 3435);
        QVERIFY(!note->mIsUp);
        checkUnrolledLayout(note);
        const int outer = qRound(note->Width());
        // The design font is saved as 10. The record that comes back is a full nine-item one, with
        // the outer width as its strip width.
        QCOMPARE(unloadAndRead(note), record(top, left, 2550, 3435, "Hi", 10, 0, false, outer));
    }

    void welcomeNoteFromFirstRun() {
        // Skipped: the welcome record ends after its text.
        tbtest::expectSkipped({62});
        // initnote writes the first-run welcome note into the folder. It is then opened like any
        // other note file.
        main_->initnote();
        frmNote* note = openNote(QStringLiteral("Hello.txt"));
        QVERIFY(note);
        QCOMPARE(note->txtNote->Text(), tb::welcomeText());
        // The welcome note is centred by its corner: it sits at half the screen size in twips,
        // rounded with std::nearbyint as the record's halves are.
        QCOMPARE(note->Left(), std::nearbyint(tb::platform::screenWidthTwips() / 2));
        QCOMPARE(note->Top(), std::nearbyint(tb::platform::screenHeightTwips() / 2));
        QCOMPARE(note->ScaleWidth(), 3435.0);
        QCOMPARE(note->ScaleHeight(), 2550.0);
        QCOMPARE(note->txtNote->ForeColor(), 0);
        QVERIFY(!note->mIsUp);
    }

    void recordMissingValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<int>("colour");
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("outerWidth");
        // Each row leaves off more of the tail. Missing items take the defaults: colour 0, not
        // rolled up, and a strip as wide as the client area.
        QTest::newRow("six items")
            << QByteArray("3000,1500,2000,3000,\"t\",12\r\n") << 12.0 << 0 << false << 3000.0;
        QTest::newRow("seven items")
            << QByteArray("3000,1500,2000,3000,\"t\",12,255\r\n") << 12.0 << 255 << false << 3000.0;
        // No strip width: the strip takes the client width.
        QTest::newRow("eight items, rolled up")
            << QByteArray("3000,1500,2000,3000,\"t\",12,255,#TRUE#\r\n") << 12.0 << 255 << true
            << 3000.0;
        // A strip width of 0 is read as none given, so the rolled-up strip still takes the client
        // width of 3000.
        QTest::newRow("strip width 0, rolled up")
            << QByteArray("3000,1500,2000,3000,\"t\",12,255,#TRUE#,0\r\n") << 12.0 << 255 << true
            << 3000.0;
    }
    void recordMissingValues() {
        // Skipped: a record that ends early.
        tbtest::expectSkipped({62});
        QFETCH(QByteArray, file);
        QFETCH(double, fontSize);
        QFETCH(int, colour);
        QFETCH(bool, up);
        QFETCH(double, outerWidth);
        frmNote* note = openNote(QStringLiteral("short.txt"), file);
        QVERIFY(note);
        QCOMPARE(note->txtNote->Text(), QStringLiteral("t"));
        QCOMPARE(note->txtNote->FontSize(), fontSize);
        QCOMPARE(note->txtNote->ForeColor(), colour);
        QCOMPARE(note->mIsUp, up);
        QCOMPARE(note->Left(), 1500.0);
        // Rolled up or not, the outer width here is 3000: the client width for an unrolled note,
        // or the strip width taken from it.
        QCOMPARE(note->Width(), outerWidth);
        // The client size is always the one read from the file, even when the note shows as a
        // strip.
        QCOMPARE(note->remembered().clientWidth, 3000);
        QCOMPARE(note->remembered().clientHeight, 2000);
    }

    void emptyFile() {
        // Skipped: an empty file is a record that ends at once.
        tbtest::expectSkipped({62});
        frmNote* note = openNote(QStringLiteral("empty.txt"), QByteArray(""));
        QVERIFY(note);
        // The file opened, so what it did not hold is applied as read.
        QCOMPARE(note->txtNote->Text(), QString());
        QCOMPARE(note->txtNote->ForeColor(), 0);
        QCOMPARE(note->txtNote->FontSize(), 9.75);
        QCOMPARE(note->Left(), 100.0);
        QCOMPARE(note->Top(), 240.0);
        QCOMPARE(note->ScaleWidth(), 3060.0);
        QCOMPARE(note->ScaleHeight(), 2505.0);
        QCOMPARE(unloadAndRead(note), QByteArray("240,100,2505,3060,\"\",10,0,#FALSE#,3060\r\n"));
    }

    void fontSize_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<double>("shown");
        QTest::addColumn<int>("saved");
        // A stored size of zero or below shows the 9.75-point design font and is saved as 10.
        // Positive sizes are shown and saved as they are.
        QTest::newRow("zero") << 0 << 9.75 << 10;
        QTest::newRow("negative") << -4 << 9.75 << 10;
        QTest::newRow("twelve") << 12 << 12.0 << 12;
        QTest::newRow("seventy-two") << 72 << 72.0 << 72;
    }
    void fontSize() {
        QFETCH(int, stored);
        QFETCH(double, shown);
        QFETCH(int, saved);
        frmNote* note =
            openNote("f.txt", record(3000, 1500, 2000, 3000, "f", stored, 0, false, 3000));
        QVERIFY(note);
        QCOMPARE(note->txtNote->FontSize(), shown);
        const int outer = qRound(note->Width());
        QCOMPARE(unloadAndRead(note), record(3000, 1500, 2000, 3000, "f", saved, 0, false, outer));
    }

    void colour_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("black") << 0 << 0;
        QTest::newRow("red") << 255 << 255;
        QTest::newRow("white") << 0xFFFFFF << 0xFFFFFF;
        // The window-text value is taken as a system colour and kept as it is.
        QTest::newRow("window text") << kWindowText << kWindowText;
        // Neither a colour nor a system colour: the design colour stays and
        // the note still opens.
        QTest::newRow("not a colour") << 0x01000000 << kWindowText;
    }
    void colour() {
        // Skipped: a colour the text box refuses.
        tbtest::expectSkipped({380});
        QFETCH(int, stored);
        QFETCH(int, shown);
        frmNote* note =
            openNote("c.txt", record(3000, 1500, 2000, 3000, "c", 10, stored, false, 3000));
        QVERIFY(note);
        QCOMPARE(note->txtNote->ForeColor(), shown);
        QCOMPARE(note->txtNote->Text(), QStringLiteral("c"));
        QCOMPARE(note->Left(), 1500.0);
        // The saved colour is the shown one, so a refused value is lost at the first save.
        QCOMPARE(unloadAndRead(note), record(3000, 1500, 2000, 3000, "c", 10, shown, false, 3000));
    }

    void quoteTypedByTheUser() {
        frmNote* note = openNote(QStringLiteral("q.txt"));
        QVERIFY(note);
        // The text holds quotes, a comma and a CR LF: the characters the quoted text field has to
        // protect.
        const QString typed = QStringLiteral("say \"hi\", then\r\n\"leave\"");
        note->txtNote->SetText(typed);
        note->Unload();
        // The text survives a restart whole, and nothing after it shifts.
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        frmNote* again = openNote(QStringLiteral("q.txt"));
        QVERIFY(again);
        // The text comes back whole, and the font, colour and size after it are read right. That
        // shows no quote or comma shifted the fields that follow.
        QCOMPARE(again->txtNote->Text(), typed);
        QCOMPARE(again->txtNote->FontSize(), 10.0);
        QCOMPARE(again->txtNote->ForeColor(), kWindowText);
        QCOMPARE(again->remembered().clientWidth, 3060);
        QCOMPARE(again->remembered().clientHeight, 2505);
    }

    void movedByOtherMeans() {
        // Only a load or a drag updates the remembered place.
        frmNote* note = openNote("mv.txt", placedNote("mv"));
        QVERIFY(note);
        // Move sets the window's place but leaves the remembered place at the file's (1500, 3000).
        note->Move(4500, 6000);
        settle();
        QCOMPARE(note->Left(), 4500.0);
        QCOMPARE(note->remembered().noteLeft, 1500);
        QCOMPARE(note->remembered().noteTop, 3000);
        // Rolling up puts the strip back at the remembered place.
        note->Toggle();
        settle();
        QCOMPARE(note->Left(), 1500.0);
        QCOMPARE(note->Top(), 3000.0);
        note->Toggle();
        note->Move(4500, 6000);
        settle();
        // The save writes the remembered place too, so after the later move the file still matches
        // what was read.
        QCOMPARE(unloadAndRead(note), placedNote("mv"));
    }

    void deletedNote_data() {
        QTest::addColumn<bool>("hadFile");
        QTest::addColumn<bool>("fileRemoved");
        QTest::newRow("never saved") << false << false;
        QTest::newRow("file removed on delete") << true << true;
        QTest::newRow("file left alone") << true << false;
    }
    void deletedNote() {
        QFETCH(bool, hadFile);
        QFETCH(bool, fileRemoved);
        const QByteArray original = placedNote("old");
        // A note that had a file starts from placedNote("old"); one that never did starts with no
        // file at all.
        frmNote* note = openNote(QStringLiteral("gone.txt"), hadFile ? original : kNoFile);
        QVERIFY(note);
        if (fileRemoved) QVERIFY(QFile::remove(filePath("gone.txt")));
        note->txtNote->SetText(QStringLiteral("edited"));
        // Deleted: the folder lets go of it before the window unloads.
        main_->folder().forget(*main_->notes.keyOf(note));
        note->Unload();
        const QStringList left =
            QDir(main_->notePath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // A file the delete left alone keeps its original bytes. In every other case the folder is
        // empty, hidden entries included.
        if (hadFile && !fileRemoved) {
            QCOMPARE(left, QStringList{"gone.txt"});
            QCOMPARE(readFile("gone.txt"), original);
        } else {
            QCOMPARE(left, QStringList());
        }
    }

    void bytesKeptWhenUnedited_data() {
        QTest::addColumn<QByteArray>("text");
        // The literal is cut after \xb0, so the hex escape cannot swallow the letter C that
        // follows it.
        QTest::newRow("8-bit accents") << QByteArray("caf\xe9 at 20\xb0"
                                                     "C");
        // None of these bytes forms valid UTF-8. They must still come back byte for byte when the
        // text is not edited.
        QTest::newRow("bytes 0x80 to 0xff") << QByteArray("\x80\x81\x9f\xa0\xfe\xff");
        QTest::newRow("lone LF") << QByteArray("one\ntwo\nthree");
        QTest::newRow("lone CR") << QByteArray("one\rtwo");
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\nc\xe9\r\n\n");
    }
    void bytesKeptWhenUnedited() {
        QFETCH(QByteArray, text);
        const QByteArray file = placedNote(text);
        frmNote* note = openNote(QStringLiteral("bytes.txt"), file);
        QVERIFY(note);
        // Unedited text is written back exactly as it was read, lone CR, lone LF and 8-bit bytes
        // included.
        QCOMPARE(unloadAndRead(note), file);
    }

    void unusualCharactersTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no-break space") << QStringLiteral("10\u00a0km");
        QTest::newRow("tab and accents") << QStringLiteral("caf\u00e9\tna\u00efve");
    }
    void unusualCharactersTyped() {
        QFETCH(QString, typed);
        frmNote* note = openNote(QStringLiteral("typed.txt"));
        QVERIFY(note);
        note->txtNote->SetText(typed);
        // What the user typed is what the note holds and saves.
        QCOMPARE(note->txtNote->Text(), typed);
        // Written as UTF-8 on every system.
        QCOMPARE(unloadAndRead(note),
                 record(240, 100, 2505, 3060, typed.toUtf8(), 10, kWindowText, false, 3060));
    }

    // The text a box gives back right after it was given one, without
    // reading it out of the document, is the one it gives once it does; and
    // any change after shows.
    void textAsTheBoxHoldsIt_data() {
        QTest::addColumn<QString>("given");
        // Each row is text whose form could change once the document holds it: line ends,
        // separators, frame marks and special spaces.
        QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo\r\n");
        QTest::newRow("empty") << QString();
        QTest::newRow("lone LF") << QStringLiteral("one\ntwo");
        QTest::newRow("lone CR") << QStringLiteral("one\rtwo");
        QTest::newRow("CR at the end") << QStringLiteral("one\r\ntwo\r");
        QTest::newRow("line separator") << QStringLiteral("one\u2028two");
        QTest::newRow("paragraph separator") << QStringLiteral("one\u2029two\r\n");
        QTest::newRow("frame marks") << QStringLiteral("a\ufdd0b\ufdd1c");
        QTest::newRow("no-break space, tab") << QStringLiteral("10\u00a0km\tfar\r\n");
    }
    void textAsTheBoxHoldsIt() {
        QFETCH(QString, given);
        frmNote* note = openNote(QStringLiteral("given.txt"));
        QVERIFY(note);
        tb::platform::TextBox* box = note->txtNote;
        // Text() is read straight after SetText, before any edit, and is kept as the reference for
        // every later read.
        box->SetText(given);
        const QString right = box->Text();
        // A fresh cursor stands at position 0, so the inserted Z goes in front of the whole text.
        QTextCursor c(box->document());
        c.insertText(QStringLiteral("Z"));
        QCOMPARE(box->Text(), u'Z' + right);
        // Deleting the Z must restore exactly the reference text. A box that had rewritten line
        // ends or separators would now give something else.
        c.deletePreviousChar();
        QCOMPARE(box->Text(), right);
        // A change of format alone leaves the text as it was.
        c.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // Making the whole document bold changes formats only, so Text() must not change.
        c.mergeCharFormat(bold);
        QCOMPARE(box->Text(), right);
    }

    // A text of many lines, put into the note before the note first shows,
    // is laid out at the width the note shows it at, wrapped or rolled up.
    void textLaidOutAtTheWidthShown_data() {
        QTest::addColumn<bool>("rolled");
        QTest::newRow("unrolled") << false;
        QTest::newRow("rolled up") << true;
    }
    void textLaidOutAtTheWidthShown() {
        QFETCH(bool, rolled);
        // The first line is long enough to wrap. The 6000 short lines after it make a large
        // document whose layout at the wrong width would show.
        QByteArray text = "a first line of words, long enough to wrap more than once in a "
                          "note of the usual width and in its strip";
        for (int i = 0; i < 6000; ++i)
            text += "\r\nline " + QByteArray::number(i);
        frmNote* note =
            openNote(QStringLiteral("many.txt"), rolled ? rolledUpNote(text) : placedNote(text));
        QVERIFY(note);
        // The note has to be mapped and exposed before the viewport's width is the width it is
        // shown at.
        QVERIFY(QTest::qWaitForWindowExposed(note));
        tb::platform::TextBox* box = note->txtNote;
        (void)box->viewport()->grab();
        // Lines as wide as the box, less the document's margin each side.
        const qreal width = box->viewport()->width() - 2 * box->document()->documentMargin();
        const QTextLayout* first = box->document()->firstBlock().layout();
        QVERIFY(first->lineCount() > 1);
        for (int i = 0; i < first->lineCount(); ++i) {
            // Every line of the first block must span exactly the available width, and no line's
            // text may run past it.
            QCOMPARE(first->lineAt(i).width(), width);
            QVERIFY(first->lineAt(i).naturalTextWidth() <= width);
        }
        // The text is plain ASCII, so fromLatin1 rebuilds it as a QString exactly. Laying it out
        // must not alter it.
        QCOMPARE(box->Text(), QString::fromLatin1(text));
    }

    void editReplacingNoBreakSpace() {
        // The file holds a no-break space; the user turns it into a plain one.
        const QByteArray nbsp = QStringLiteral("\u00a0").toLocal8Bit();
        const QByteArray file =
            record(3000, 1500, 2000, 3000, "10" + nbsp + "km", 10, 0, false, 3000);
        frmNote* note = openNote(QStringLiteral("nbsp.txt"), file);
        QVERIFY(note);
        note->txtNote->SetText(QStringLiteral("10 km"));
        // Once edited, the text is written as shown, with the plain space in place of the no-break
        // one.
        QCOMPARE(unloadAndRead(note), placedNote("10 km"));
    }

    void editedTextWrittenAsShown() {
        const QByteArray file = placedNote("caf\xe9\nold");
        frmNote* note = openNote(QStringLiteral("edit.txt"), file);
        QVERIFY(note);
        note->txtNote->SetText(QStringLiteral("new\r\nlines\nhere"));
        // After an edit, every line end is written as CR LF, lone LFs included. The old 8-bit text
        // from the file is gone.
        QCOMPARE(unloadAndRead(note), placedNote("new\r\nlines\r\nhere"));
    }

    // ---- layout and minimum size ----------------------------------------

    void layout_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("new note") << kNoFile;
        QTest::newRow("3000 x 2000") << placedNote("l");
        QTest::newRow("off the pixel grid")
            << record(3000, 1500, 2010, 3010, "l", 10, 0, false, 3010);
        // A wide, low note of 6000 by 1200 twips checks that the text box follows both dimensions.
        QTest::newRow("wide and low") << record(3000, 1500, 1200, 6000, "l", 10, 0, false, 6000);
    }
    void layout() {
        QFETCH(QByteArray, file);
        frmNote* note = openNote(QStringLiteral("layout.txt"), file);
        QVERIFY(note);
        checkUnrolledLayout(note);
        if (QTest::currentTestFailed()) return;
        // The icon stays at the top-left corner with a fixed size of 240 by 240 twips.
        QCOMPARE(note->Image1->Left(), 0.0);
        QCOMPARE(note->Image1->Top(), 0.0);
        QCOMPARE(note->Image1->Width(), 240.0);
        QCOMPARE(note->Image1->Height(), 240.0);
        // The widgets stand where the twips say.
        const auto r = note->remembered();
        // The text box sits at (120, 360) twips and is 240 narrower and 480 lower than the client
        // area. For 3000 by 2000 that is 2760 by 1520 twips, each converted to pixels.
        QCOMPARE(note->txtNote->geometry(),
                 QRect(px(120), pxY(360), px(r.clientWidth - 240), pxY(r.clientHeight - 480)));
        QCOMPARE(note->size(), QSize(px(note->Width()), pxY(note->Height())));

        // A larger size lays the note out afresh.
        note->Move(note->Left(), note->Top(), note->Width() + 1500, note->Height() + 750);
        settle();
        // The remembered client area grows by exactly what the outer size grew by.
        QCOMPARE(note->remembered().clientWidth, r.clientWidth + 1500);
        QCOMPARE(note->remembered().clientHeight, r.clientHeight + 750);
        checkUnrolledLayout(note);
    }

    // What the user sees of the text: words wrap at their boundaries and a
    // word too long for a line breaks anywhere; a run of thousands of
    // characters with no break makes the box wrap anywhere (that is linear
    // time, where the word search is quadratic), and only while it is there.
    void wrapsAtWords_data() {
        QTest::addColumn<QByteArray>("file");
        // When a row gives text here, it is appended at the end and then cut back off, so only the
        // effect of its having been there remains.
        QTest::addColumn<QString>("pasted");  // then cut away again
        QTest::addColumn<QString>("setText"); // then shown instead
        const QByteArray words = kWords.toUtf8();
        const QByteArray longRun(5000, 'x');
        QTest::newRow("words") << placedNote(words) << QString() << QString();
        QTest::newRow("a word too long for a line")
            << placedNote(words + QByteArray(300, 'y') + " " + words) << QString() << QString();
        QTest::newRow("paragraphs") << placedNote(words + "\r\n\r\n" + words) << QString()
                                    << QString();
        QTest::newRow("long run replaced by words")
            << placedNote(longRun + " " + words) << QString() << kWords;
        QTest::newRow("long run pasted and cut away")
            << placedNote(words) << QString(5000, u'z') << QString();
    }
    void wrapsAtWords() {
        QFETCH(QByteArray, file);
        QFETCH(QString, pasted);
        QFETCH(QString, setText);
        frmNote* note = openNote(QStringLiteral("wrap.txt"), file);
        QVERIFY(note);
        tb::platform::TextBox* box = note->txtNote;
        if (!setText.isEmpty()) {
            box->SetText(setText);
            // Text() returns the given words exactly, so the words are really what is laid out.
            QCOMPARE(box->Text(), setText);
        }
        if (!pasted.isEmpty()) {
            const QString before = box->Text();
            QApplication::clipboard()->setText(pasted);
            box->moveCursor(QTextCursor::End);
            box->paste();
            // The paste adds the clipboard text at the end with nothing changed before it.
            QCOMPARE(box->Text(), before + pasted);
            QTextCursor c = box->textCursor();
            // The selection runs from the old end to the document end, covering exactly the pasted
            // run.
            c.setPosition(before.size());
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            QCOMPARE(box->Text(), before);
        }
        // Pending events are processed first, so the box has reacted to the latest text before the
        // lines are read.
        settle();
        checkWrappedAtWords(box);
    }

    // A paragraph of many KiB is shown as several blocks, so that a key in it
    // lays out only a few KiB. The text must come back exactly as it went in
    // and as it was typed, wherever the blocks meet: each edit at a join is
    // checked against a plain QPlainTextEdit holding the same text as one
    // paragraph, and so are undo and redo, copying and Find's selection.
    void longParagraphKeptAsTyped_data() {
        QTest::addColumn<QString>("text");
        // Forty repeats of the 540-character sentence make a paragraph of 21600 characters with
        // spaces.
        QTest::newRow("ASCII words") << kWords.repeated(40);
        QString letters(20000, u'a');
        // The letters cycle a to z over 20000 characters with no space at all.
        for (qsizetype i = 0; i < letters.size(); ++i)
            letters[i] = QChar(char16_t(u'a' + i % 26));
        QTest::newRow("letters without a space") << letters;
        // Odd offsets put a mark or a low surrogate where an even cut would go
        // (letters outside the basic plane: no break opportunity between them).
        QTest::newRow("combining marks") << u'x' + QStringLiteral("e\u0301").repeated(6300);
        // U+1D41A takes two UTF-16 units. After the leading x, every even offset falls between a
        // high and a low surrogate.
        QTest::newRow("surrogate pairs") << u'x' + QStringLiteral("\U0001D41A").repeated(6300);
        // Emoji only about the cut: laying out colour emoji is slow.
        QTest::newRow("emoji") << letters.left(8185) +
                                      QStringLiteral(
                                          "\U0001F600\U0001F469\u200D\U0001F469\u200D\U0001F467")
                                          .repeated(4) +
                                      letters.left(5000);
        // A real CR LF splits the text, so joins occur on both sides of a line end and must be
        // told apart from it.
        QTest::newRow("CR LF inside") << letters + QStringLiteral("\r\n") + kWords.repeated(40) +
                                             QStringLiteral("\r\n\r\nend");
    }
    void longParagraphKeptAsTyped() {
        QFETCH(QString, text);
        const QByteArray file = placedNote(text.toUtf8());
        frmNote* note = openNote(QStringLiteral("long.txt"), file);
        QVERIFY(note);
        tb::platform::TextBox* box = note->txtNote;
        // The box is checked first to hold the text unchanged after loading. Every later
        // comparison starts from this text.
        QCOMPARE(box->Text(), text);
        const QList<int> joins = joinsShown(box, text);
        // With no join shown, the edits below would test nothing about joins, so the row fails
        // here.
        QVERIFY2(!joins.isEmpty(), "the paragraph should be shown as several blocks");

        QPlainTextEdit plain;
        // Each case: where the caret stands (at the join: at the end of the
        // block before it or the start of the one after it) and what is done.
        struct Edit {
            const char* name;
            // The caret can stand at a join in two ways that share the same text offset: at the
            // end of the block before it, or at the start of the block after it.
            bool atEndOfBlock;
            std::function<void(QPlainTextEdit*)> act;
        };
        // The helper wraps one key press, with optional modifiers, as an action for either box.
        auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            return [k, m](QPlainTextEdit* w) { QTest::keyClick(w, k, m); };
        };
        const std::vector<Edit> edits = {
            {"typed after", false, [](QPlainTextEdit* w) { QTest::keyClicks(w, "Xy"); }},
            {"typed before", true, [](QPlainTextEdit* w) { QTest::keyClicks(w, "Xy"); }},
            {"backspace", false, key(Qt::Key_Backspace)},
            {"delete", true, key(Qt::Key_Delete)},
            {"backspace a word", false, key(Qt::Key_Backspace, Qt::ControlModifier)},
            {"delete a word", true, key(Qt::Key_Delete, Qt::ControlModifier)},
            {"enter after", false, key(Qt::Key_Return)},
            {"enter before", true, key(Qt::Key_Return)},
            {"left, then typed", false,
             [](QPlainTextEdit* w) {
                 QTest::keyClick(w, Qt::Key_Left);
                 QTest::keyClicks(w, "X");
             }},
            {"right, then typed", true,
             [](QPlainTextEdit* w) {
                 QTest::keyClick(w, Qt::Key_Right);
                 QTest::keyClicks(w, "X");
             }},
            {"two selected leftwards, then typed over", false,
             [](QPlainTextEdit* w) {
                 QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
                 QTest::keyClick(w, Qt::Key_Left, Qt::ShiftModifier);
                 QTest::keyClicks(w, "X");
             }},
            {"two selected rightwards, then deleted", true,
             [](QPlainTextEdit* w) {
                 QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
                 QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
                 QTest::keyClick(w, Qt::Key_Delete);
             }},
            {"line committed by an input method", false,
             [](QPlainTextEdit* w) {
                 QInputMethodEvent e;
                 e.setCommitString(QStringLiteral("P\nQ"));
                 QApplication::sendEvent(w, &e);
             }},
            {"pasted lines", false,
             [](QPlainTextEdit* w) {
                 // The pasted text holds an LF. Both boxes must split it into two lines at the
                 // join.
                 QApplication::clipboard()->setText(QStringLiteral("P\nQ"));
                 w->paste();
             }},
        };
        for (const int join : joins) {
            // The plain box holds each CR LF as a single paragraph separator. Its offset for the
            // join is therefore smaller by one for each CR LF before it: a join at 30 with one CR
            // LF before it is position 29 there.
            const int lineEnds = int(text.left(join).count(QStringLiteral("\r\n")));
            for (const Edit& edit : edits) {
                const QString what =
                    QStringLiteral("%1 at the join at %2").arg(edit.name).arg(join);
                // Both boxes start every edit from the same text, so no earlier edit or undo
                // carries over.
                box->SetText(text);
                plain.setPlainText(
                    QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                QTextCursor c(box->document());
                // The block that starts at the join, found by its place in the text.
                QTextBlock after = box->document()->begin();
                for (int at = 0; after.isValid(); after = after.next()) {
                    if (at == join && after != box->document()->begin()) break;
                    at += after.length() - 1;
                    if (after.next().isValid() && text.mid(at, 2) == QStringLiteral("\r\n"))
                        at += 2;
                }
                QVERIFY2(after.isValid(), qPrintable(what));
                // One less than the block's start is the end of the block before it, just ahead of
                // its separator.
                c.setPosition(edit.atEndOfBlock ? after.position() - 1 : after.position());
                box->setTextCursor(c);
                QTextCursor p = plain.textCursor();
                p.setPosition(join - lineEnds);
                plain.setTextCursor(p);
                // The same action runs on both boxes. The plain box, holding the text as one
                // paragraph, shows what the user should get.
                edit.act(box);
                edit.act(&plain);
                // The box's text must match the plain box's, with each of its paragraph ends
                // turned into CR LF.
                QVERIFY2(box->Text() == withCrLf(&plain), qPrintable(what));
                // Undo and redo must also act at the join exactly as they do in one paragraph.
                // That means one edit is undone as one step, not split into pieces.
                box->undo();
                plain.undo();
                QVERIFY2(box->Text() == withCrLf(&plain), qPrintable(what + " undone"));
                box->redo();
                plain.redo();
                QVERIFY2(box->Text() == withCrLf(&plain), qPrintable(what + " redone"));
            }

            // Find reads the text as the plain box does and selects across the join.
            box->SetText(text);
            plain.setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            // PlainText reads the text the way the plain box does, so Find's offsets mean the same
            // in both.
            QCOMPARE(box->PlainText(), plain.toPlainText());
            // Three characters before the join in plain-text offsets, so a six-character selection
            // takes three from each side.
            const int from = join - lineEnds - 3;
            box->Select(from, 6);
            QTextCursor p(plain.document());
            p.setPosition(from);
            p.setPosition(from + 6, QTextCursor::KeepAnchor);
            plain.setTextCursor(p);
            // The selection must match the plain box's, including the U+2029 that
            // QTextCursor::selectedText puts for a paragraph break.
            QCOMPARE(box->SelectedText(), p.selectedText());
            box->copy();
            // A copy puts the fragment's plain text on the clipboard, the same as copying from one
            // paragraph would.
            QCOMPARE(QApplication::clipboard()->text(), p.selection().toPlainText());
            // Cut and pasted back where it was: nothing changed.
            box->cut();
            box->paste();
            // Cutting across the join and pasting the same text back has to rebuild the original
            // exactly.
            QCOMPARE(box->Text(), text);
        }

        // The last edit at the last join is what the note saves.
        box->SetText(text);
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::End);
        box->setTextCursor(c);
        QTest::keyClicks(box, "Z");
        // Z is added at the end of the text, and the saved record must hold the whole text plus
        // that Z, encoded as UTF-8.
        QCOMPARE(unloadAndRead(note), placedNote((text + u'Z').toUtf8()));
    }

    // A long paragraph pasted is shown in blocks too, and comes back as pasted.
    void longParagraphPasted() {
        frmNote* note = openNote(QStringLiteral("paste.txt"), placedNote("before after"));
        QVERIFY(note);
        tb::platform::TextBox* box = note->txtNote;
        QString letters(20000, u'a');
        for (qsizetype i = 0; i < letters.size(); ++i)
            letters[i] = QChar(char16_t(u'a' + i % 26));
        // The pasted text is 10800 characters of words, then 20000 letters, then a CR LF and a
        // short line.
        const QString pasted = kWords.repeated(20) + letters + QStringLiteral("\r\nnext line");
        QPlainTextEdit plain;
        plain.setPlainText(QStringLiteral("before after"));
        // The box is a QPlainTextEdit, so both boxes can go through the same steps in one loop.
        for (QPlainTextEdit* w : {static_cast<QPlainTextEdit*>(box), &plain}) {
            QTextCursor c = w->textCursor();
            // Position 7 is just after "before ", so the paste goes between the two words.
            c.setPosition(7);
            w->setTextCursor(c);
            QApplication::clipboard()->setText(pasted);
            w->paste();
        }
        const QString expected = QStringLiteral("before ") + pasted + QStringLiteral("after");
        QCOMPARE(box->Text(), expected);
        QCOMPARE(withCrLf(&plain), expected);
        QVERIFY2(!joinsShown(box, expected).isEmpty(), "the pasted paragraph should be cut");
        // A single undo must take back the whole paste, however many blocks it was split into.
        box->undo();
        QCOMPARE(box->Text(), QStringLiteral("before after"));
        box->redo();
        QCOMPARE(box->Text(), expected);
        // Typing at the first join of the pasted text is typing in one paragraph.
        const int join = joinsShown(box, expected).first();
        box->Select(join, 0);
        QTextCursor p = plain.textCursor();
        p.setPosition(join);
        plain.setTextCursor(p);
        for (QPlainTextEdit* w : {static_cast<QPlainTextEdit*>(box), &plain}) {
            // A backspace and two characters typed at the join must give what the plain box gives
            // when typing inside one paragraph.
            QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, "Xy");
        }
        QCOMPARE(box->Text(), withCrLf(&plain));
        QCOMPARE(unloadAndRead(note), placedNote(withCrLf(&plain).toUtf8()));
    }

    void longParagraphSavedUnchanged() {
        // Text that is not edited saves byte for byte, with no CR LF added where the long
        // paragraph was split into blocks.
        const QByteArray file = placedNote(kWords.repeated(40).toUtf8() + "\r\nend");
        frmNote* note = openNote(QStringLiteral("long.txt"), file);
        QVERIFY(note);
        QCOMPARE(unloadAndRead(note), file);
    }

    void minimumSize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // When set, the size is applied in pixels through QWidget::resize, as the window system
        // would do; otherwise it is set in twips through Move.
        QTest::addColumn<bool>("byWindowSystem");
        // The note's outer size never goes below 720 by 240 twips.
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        // When set, the text box stays where it was because its new height would fall below zero.
        // Otherwise it is laid out again from the new client area.
        QTest::addColumn<bool>("textBoxKept");
        QTest::newRow("narrow and low") << 300 << 100 << false << 720 << 240 << true;
        QTest::newRow("narrow") << 300 << 1500 << false << 720 << 1500 << false;
        QTest::newRow("low") << 4000 << 100 << false << 4000 << 240 << true;
        // A client height of 480 leaves the text box exactly 0 high, which is still accepted.
        QTest::newRow("text box zero high") << 1200 << 480 << false << 1200 << 480 << false;
        // A client height of 479 would make the text box −1 high. That size is refused, so the box
        // keeps its old place and size while the window still shrinks.
        QTest::newRow("text box one under zero") << 1200 << 479 << false << 1200 << 479 << true;
        // A size given in pixels is clamped to the same 720 by 240 twips minimum.
        QTest::newRow("dragged narrow and low") << 150 << 75 << true << 720 << 240 << true;
        QTest::newRow("dragged narrow") << 300 << 1500 << true << 720 << 1500 << false;
    }
    void minimumSize() {
        // Skipped: a text box lower than nothing refuses its size.
        tbtest::expectSkipped({380});
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, byWindowSystem);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        QFETCH(bool, textBoxKept);
        frmNote* note = openNote("min.txt", placedNote("m"));
        QVERIFY(note);
        // The text box's place and size are taken before the resize, to check that they were kept
        // or moved.
        const QRectF textBefore(note->txtNote->Left(), note->txtNote->Top(), note->txtNote->Width(),
                                note->txtNote->Height());
        if (byWindowSystem)
            note->resize(px(width), pxY(height));
        else
            note->Move(note->Left(), note->Top(), width, height);
        settle();
        QCOMPARE(note->Width(), double(expectedWidth));
        QCOMPARE(note->Height(), double(expectedHeight));
        // Even the clamped size is what the window has in pixels, not only in twips.
        QCOMPARE(note->size(), QSize(px(expectedWidth), pxY(expectedHeight)));
        const auto r = note->remembered();
        QCOMPARE(double(r.clientWidth), note->ScaleWidth());
        QCOMPARE(double(r.clientHeight), note->ScaleHeight());
        const QRectF textAfter(note->txtNote->Left(), note->txtNote->Top(), note->txtNote->Width(),
                               note->txtNote->Height());
        if (textBoxKept)
            QCOMPARE(textAfter, textBefore);
        else
            QCOMPARE(textAfter, QRectF(120, 360, r.clientWidth - 240, r.clientHeight - 480));
        // The label's right edge follows the text box's right edge, whether the text box was moved
        // or kept.
        QCOMPARE(note->Label1->Left() + note->Label1->Width(),
                 note->txtNote->Left() + note->txtNote->Width());
        checkGripInCorner(note);
        const int outer = qRound(note->Width());
        // The saved client size is the clamped one, so the minimum sticks after a restart.
        QCOMPARE(unloadAndRead(note),
                 record(3000, 1500, r.clientHeight, r.clientWidth, "m", 10, 0, false, outer));
    }

    void sizeChangeWithinAPixel_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("newWidth");
        QTest::addColumn<int>("newHeight");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        // A change of five by two twips is smaller than a pixel, yet it is applied and saved to
        // the twip.
        QTest::newRow("a few twips larger") << 3000 << 2000 << 3005 << 2002 << 3005 << 2002;
        // Going below the minimum by a few twips still gets clamped, back to 720 by 240.
        QTest::newRow("under the minimum by a few twips") << 720 << 240 << 715 << 238 << 720 << 240;
    }
    void sizeChangeWithinAPixel() {
        // Sizes are twips; a change smaller than a pixel is a size change all the same.
        // Skipped: a text box lower than nothing refuses its size.
        tbtest::expectSkipped({380});
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, newWidth);
        QFETCH(int, newHeight);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        frmNote* note =
            openNote("sub.txt", record(3000, 1500, height, width, "s", 10, 0, false, width));
        QVERIFY(note);
        QCOMPARE(note->Width(), double(width));
        note->Move(note->Left(), note->Top(), newWidth, newHeight);
        settle();
        QCOMPARE(note->Width(), double(expectedWidth));
        QCOMPARE(note->Height(), double(expectedHeight));
        // The remembered client size follows the new size even when the pixel size did not change.
        QCOMPARE(note->remembered().clientWidth, qRound(note->ScaleWidth()));
        QCOMPARE(note->remembered().clientHeight, qRound(note->ScaleHeight()));
        checkGripInCorner(note);
        QCOMPARE(unloadAndRead(note), record(3000, 1500, expectedHeight, expectedWidth, "s", 10, 0,
                                             false, expectedWidth));
    }

    // ---- roll-up --------------------------------------------------------

    void rollUpNarrowStrip() {
        frmNote* note =
            openNote("narrow.txt", record(3000, 1500, 2000, 3000, "n", 0, 0, false, 600));
        QVERIFY(note);
        note->Toggle();
        settle();
        QVERIFY(note->mIsUp);
        // The strip is raised to the 720-twip minimum width. Its height of 234 comes from the
        // design font.
        QCOMPARE(note->Width(), 720.0);
        QCOMPARE(note->Height(), 234.0);
        QCOMPARE(note->remembered().stripWidth, 720);
        QCOMPARE(note->txtNote->Left(), 240.0);
        QCOMPARE(note->txtNote->Top(), 0.0);
        // On the narrowest strip, the text box is left zero wide and one strip high, just after
        // the icon.
        QCOMPARE(note->txtNote->Width(), 0.0);
        QCOMPARE(note->txtNote->Height(), 240.0);
        QCOMPARE(note->Shangle1->Left(), 480.0);
        QCOMPARE(note->Shangle1->Top(), 0.0);
        // The label is hidden while the note is rolled up.
        QVERIFY(note->Label1->isHidden());
    }

    void rollUpAndDown_data() {
        QTest::addColumn<QByteArray>("file");
        // The strip's height follows the font: 234 twips for the 9.75-point design font, 240 for
        // 10 points and 288 for 12.
        QTest::addColumn<double>("stripHeight");
        QTest::newRow("new note") << kNoFile << 234.0;
        QTest::newRow("3000 x 2000") << placedNote("r") << 240.0;
        QTest::newRow("off the pixel grid")
            << record(3000, 1500, 2010, 3010, "r", 12, 0, false, 3010) << 288.0;
        // A strip width of 9000, wider than the note, is used as it stands when rolling up.
        QTest::newRow("strip wider than the note")
            << record(3000, 1500, 2000, 3000, "r", 0, 0, false, 9000) << 234.0;
        QTest::newRow("restored rolled up") << rolledUpNote("r") << 240.0;
    }
    void rollUpAndDown() {
        QFETCH(QByteArray, file);
        QFETCH(double, stripHeight);
        frmNote* note = openNote(QStringLiteral("roll.txt"), file);
        QVERIFY(note);
        // The note is unrolled first, so that before holds the unrolled state even for the row
        // restored rolled up.
        if (note->mIsUp) note->Toggle();
        settle();
        const auto before = note->remembered();
        // Five round trips are made, so a drift of a twip per roll would show.
        for (int i = 0; i < 5; ++i) {
            note->Toggle();
            settle();
            const auto mid = note->remembered();
            QVERIFY(note->mIsUp);
            // Each roll-up takes the remembered strip width and place, and leaves the remembered
            // client area untouched.
            QCOMPARE(note->Width(), double(before.stripWidth));
            QCOMPARE(note->Height(), stripHeight);
            QCOMPARE(note->Left(), double(before.noteLeft));
            QCOMPARE(note->Top(), double(before.noteTop));
            QCOMPARE(mid.clientWidth, before.clientWidth);
            QCOMPARE(mid.clientHeight, before.clientHeight);
            note->Toggle();
            settle();
            const auto after = note->remembered();
            QCOMPARE(after.clientWidth, before.clientWidth);
            QCOMPARE(after.clientHeight, before.clientHeight);
            // Unrolling brings back exactly the client area and place held before the roll-up.
            QCOMPARE(note->ScaleWidth(), double(before.clientWidth));
            QCOMPARE(note->ScaleHeight(), double(before.clientHeight));
            QCOMPARE(note->Left(), double(before.noteLeft));
            QCOMPARE(note->Top(), double(before.noteTop));
            checkUnrolledLayout(note);
            if (QTest::currentTestFailed()) return;
        }
    }

    void stripHeight_data() {
        QTest::addColumn<int>("font");
        QTest::addColumn<double>("height");
        // The heights follow 24 twips per point. For the design font that is 9.75 × 24 = 234; for
        // 20 points it is 480.
        QTest::newRow("design font") << 0 << 234.0;
        QTest::newRow("design font as saved") << 10 << 240.0;
        QTest::newRow("12 points") << 12 << 288.0;
        QTest::newRow("20 points") << 20 << 480.0;
    }
    void stripHeight() {
        QFETCH(int, font);
        QFETCH(double, height);
        // A note restored rolled up and one rolled up by Toggle must end with the same strip
        // height for the same font.
        frmNote* restored =
            openNote("up.txt", record(3000, 1500, 2000, 3000, "u", font, 0, true, 4500));
        QVERIFY(restored);
        QCOMPARE(restored->Height(), height);
        frmNote* toggled =
            openNote("down.txt", record(6000, 1500, 2000, 3000, "d", font, 0, false, 3000));
        QVERIFY(toggled);
        toggled->Toggle();
        settle();
        QCOMPARE(toggled->Height(), height);
    }

    void fontChangeOnStrip() {
        frmNote* note = openNote("fs.txt", record(3000, 1500, 2000, 3000, "fs", 0, 0, true, 4500));
        QVERIFY(note);
        QCOMPARE(note->Height(), 234.0);
        // The strip keeps its height until its next Resize.
        note->txtNote->SetFontSize(12);
        // Changing the font alone does not resize the strip.
        QCOMPARE(note->Height(), 234.0);
        // The width change brings a Resize, and that resize takes the strip height from the
        // 12-point font: 288 twips.
        note->SetWidth(5000);
        settle();
        QCOMPARE(note->Height(), 288.0);
        QCOMPARE(note->remembered().stripWidth, 5000);
    }

    void gripAfterToggle() {
        frmNote* note = openNote("g.txt", record(3000, 1500, 2000, 3000, "g", 10, 0, false, 4500));
        QVERIFY(note);
        note->Toggle();
        settle();
        // Toggling uses the file's strip width of 4500, not the client width.
        QCOMPARE(note->Width(), 4500.0);
        QCOMPARE(note->remembered().stripWidth, 4500);
        tbtest::checkLayoutApplied(note);
        // On the strip, the grip sits at the top.
        QCOMPARE(note->Shangle1->Top(), 0.0);
    }

    void rolledUpResize_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("byWindowSystem");
        QTest::addColumn<int>("expectedWidth");
        // The height asked for is ignored while rolled up, and only the width is taken.
        QTest::newRow("wider and higher") << 6000 << 2000 << false << 6000;
        QTest::newRow("too narrow") << 300 << 100 << false << 720;
        QTest::newRow("dragged wider") << 6000 << 1500 << true << 6000;
        // A drag in pixels to a narrow, low size still gives a strip of 720 by 234 twips.
        QTest::newRow("dragged too narrow") << 300 << 30 << true << 720;
    }
    void rolledUpResize() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, byWindowSystem);
        QFETCH(int, expectedWidth);
        frmNote* note = openNote("w.txt", record(3000, 1500, 2000, 3000, "w", 0, 0, false, 4500));
        QVERIFY(note);
        note->Toggle();
        settle();
        if (byWindowSystem)
            note->resize(px(width), pxY(height));
        else
            note->Move(note->Left(), note->Top(), width, height);
        settle();
        // Only the width changes; the strip keeps its height.
        QCOMPARE(note->Width(), double(expectedWidth));
        QCOMPARE(note->Height(), 234.0);
        QCOMPARE(note->remembered().stripWidth, expectedWidth);
        tbtest::checkLayoutApplied(note);
        checkGripInCorner(note);
        // Resizing the strip leaves the remembered client area as the file gave it, ready for
        // unrolling.
        QCOMPARE(note->remembered().clientWidth, 3000);
        QCOMPARE(note->remembered().clientHeight, 2000);
    }

    void restoredRolledUp() {
        const QByteArray text = "first line\r\nsecond line";
        frmNote* note = openNote("ru.txt", record(3000, 1500, 2000, 3000, text, 0, 0, true, 4500));
        QVERIFY(note);
        QVERIFY(note->mIsUp);
        QCOMPARE(note->Left(), 1500.0);
        QCOMPARE(note->Top(), 3000.0);
        QCOMPARE(note->Width(), 4500.0);
        QCOMPARE(note->Height(), 234.0);
        QCOMPARE(note->remembered().stripWidth, 4500);
        // The showing's Resize puts the grip in the corner.
        checkGripInCorner(note);
        QVERIFY(note->Label1->isHidden());
        tbtest::checkLayoutApplied(note);
        // While rolled up, the tooltip shows the whole text, line end included, because the box
        // itself is one line high.
        QCOMPARE(note->txtNote->ToolTipText(), QString::fromLatin1(text));
        QCOMPARE(note->remembered().clientWidth, 3000);
        QCOMPARE(note->remembered().clientHeight, 2000);

        note->Toggle();
        settle();
        // Unrolling takes the client size from the file, 3000 by 2000, not the strip's.
        QCOMPARE(note->ScaleWidth(), 3000.0);
        QCOMPARE(note->ScaleHeight(), 2000.0);
        checkUnrolledLayout(note);
    }

    void saveRollState_data() {
        QTest::addColumn<bool>("storedUp");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<int>("widenTo");
        QTest::addColumn<bool>("savedUp");
        // The strip width expected in the saved file: 4500 from the file while rolled up, the
        // widened width when widened, and the 3000-twip outer width once unrolled.
        QTest::addColumn<int>("savedStrip");
        QTest::newRow("unrolled") << false << 0 << 0 << false << 3000;
        QTest::newRow("rolled up") << false << 1 << 0 << true << 4500;
        QTest::newRow("rolled up and widened") << false << 1 << 6000 << true << 6000;
        QTest::newRow("rolled up and down") << false << 2 << 0 << false << 3000;
        QTest::newRow("restored rolled up") << true << 0 << 0 << true << 4500;
        QTest::newRow("restored rolled up, unrolled") << true << 1 << 0 << false << 3000;
    }
    void saveRollState() {
        QFETCH(bool, storedUp);
        QFETCH(int, toggles);
        QFETCH(int, widenTo);
        QFETCH(bool, savedUp);
        QFETCH(int, savedStrip);
        frmNote* note =
            openNote("rs.txt", record(3000, 1500, 2000, 3000, "rs", 10, 0, storedUp, 4500));
        QVERIFY(note);
        // Toggles alternate, so an even count ends in the state the note was restored in.
        for (int i = 0; i < toggles; ++i)
            note->Toggle();
        // SetWidth on the rolled-up strip changes the strip width, and that width is what gets
        // saved.
        if (widenTo) note->SetWidth(widenTo);
        settle();
        const QByteArray saved = record(3000, 1500, 2000, 3000, "rs", 10, 0, savedUp, savedStrip);
        QCOMPARE(unloadAndRead(note), saved);

        // And the next start brings the same state back.
        tb::lastNoteLeft = tb::lastNoteTop = 0;
        frmNote* again = openNote(QStringLiteral("rs.txt"));
        QVERIFY(again);
        QCOMPARE(again->mIsUp, savedUp);
        if (savedUp) {
            QCOMPARE(again->Width(), double(savedStrip));
            // Rolled up, the strip comes back at the saved width and at the height of the saved
            // 10-point font.
            QCOMPARE(again->Height(), 240.0); // 10 points
        } else {
            QCOMPARE(again->ScaleWidth(), 3000.0);
            QCOMPARE(again->ScaleHeight(), 2000.0);
        }
        // Saving the reopened note must give the same bytes again, so the roll state is stable
        // across restarts.
        QCOMPARE(unloadAndRead(again), saved);
    }

    void toolTipFollowsRollUpOnly() {
        frmNote* note = openNote("tip.txt", placedNote("alpha\r\nbeta"));
        QVERIFY(note);
        note->Toggle();
        // Rolling up copies the current text into the tooltip.
        QCOMPARE(note->txtNote->ToolTipText(), note->txtNote->Text());
        QCOMPARE(note->txtNote->ToolTipText(), QStringLiteral("alpha\r\nbeta"));
        note->Toggle();
        QCOMPARE(note->txtNote->ToolTipText(), QStringLiteral("alpha\r\nbeta"));
        note->txtNote->SetText(QStringLiteral("gamma"));
        settle();
        // Neither unrolling nor editing updates the tooltip. It keeps the text from the last
        // roll-up until the next one.
        QCOMPARE(note->txtNote->ToolTipText(), QStringLiteral("alpha\r\nbeta"));
        note->Toggle();
        QCOMPARE(note->txtNote->ToolTipText(), QStringLiteral("gamma"));
    }
};

// QTEST_MAIN builds the application object and runs each private slot, once per row of its _data
// slot, with init and cleanup around each run.
QTEST_MAIN(TestNote)
#include "test_note.moc"
