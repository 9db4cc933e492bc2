// How a note of one shape opens and takes keys, in-process: one note file in
// a fresh folder, opened as the program opens its notes.
//
//   bench_bignote SHAPE [KEYS] [BYTES]
//   bench_bignote SHAPE --write FILE [BYTES]   writes the note file only
//
// SHAPE is one of
//   ordinary  a few words on a few lines
//   oneline   BYTES of letters on one line, with no space at all
//   lines     BYTES of short lines of words (about 60 characters each)
//   words     BYTES of long words (8 to 80 letters) with spaces, one line
// KEYS (default 50) letters are typed where the caret is after opening (the
// start of the text), then as many in the middle of the text (put there as
// Find Note puts the caret on a match) and as many at its end. BYTES defaults
// to 1 MiB.
//
// Prints KEY=VALUE lines, times in milliseconds (QElapsedTimer, monotonic):
//   load_ms      Load: the file read, decoded and put into the text box
//   show_ms      showing the window until the window system shows it
//   paint_ms     a paint of the whole note (QWidget::grab)
//   open_ms      the three together: from the note's load to its first paint
//   key_start_median_ms, key_start_max_ms   one key at the start of the text:
//                the key press delivered, posted events run and the text box
//                painted (QWidget::grab of its viewport)
//   key_middle_median_ms, key_middle_max_ms the same in the middle
//   key_end_median_ms, key_end_max_ms       the same at the end of the text
//   save_ms      the note saved (the typed text written as a record)
//   saved_ok     1 when the saved file holds the text as typed
// Any platform will do; bench/bignote.sh runs it on a private Xvfb desktop
// (xcb) and on the offscreen platform.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "store/noterecord.h"

namespace {

std::string ordinaryText() {
    return "Shopping\r\nmilk\r\neggs\r\nA few words to remember.";
}

// Letters only, so that no character is a break opportunity.
std::string oneLine(std::size_t size) {
    std::string t(size, 'a');
    for (std::size_t i = 0; i < size; ++i)
        t[i] = static_cast<char>('a' + i % 26);
    return t;
}

std::string shortLines(std::size_t size) {
    static const char* const words[] = {"milk", "eggs",    "call", "Anna",     "about", "the",
                                        "big",  "meeting", "on",   "Tuesday,", "9:30"};
    std::string t;
    std::size_t k = 0, line = 0;
    while (t.size() < size) {
        const std::string w = words[k++ % (sizeof words / sizeof *words)];
        t += w;
        line += w.size() + 1;
        if (line >= 60) {
            t += "\r\n";
            line = 0;
        } else {
            t += ' ';
        }
    }
    t.resize(size);
    return t;
}

std::string longWords(std::size_t size) {
    std::string t;
    unsigned seed = 12345;
    while (t.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t len = 8 + (seed >> 16) % 73;
        for (std::size_t i = 0; i < len; ++i)
            t += static_cast<char>('a' + (i + seed) % 26);
        t += ' ';
    }
    t.resize(size);
    return t;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// One key at the caret, until the text box shows it.
double typeOne(tb::frmNote* note, char letter) {
    QElapsedTimer t;
    t.start();
    QTest::keyClick(note->txtNote, letter);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Painted whether or not the window system shows the window yet.
    const QPixmap shown = note->txtNote->viewport()->grab();
    return shown.isNull() ? -1 : ms(t);
}

} // namespace

int main(int argc, char** argv) {
    const std::string shape = argc > 1 ? argv[1] : "ordinary";
    const bool writeOnly = argc > 3 && std::string(argv[2]) == "--write";
    const int keys = argc > 2 && !writeOnly ? std::atoi(argv[2]) : 50;
    const int bytesArg = writeOnly ? 4 : 3;
    const std::size_t bytes =
        argc > bytesArg ? std::strtoull(argv[bytesArg], nullptr, 10) : std::size_t(1) << 20;

    std::string text;
    if (shape == "ordinary")
        text = ordinaryText();
    else if (shape == "oneline")
        text = oneLine(bytes);
    else if (shape == "lines")
        text = shortLines(bytes);
    else if (shape == "words")
        text = longWords(bytes);
    else {
        std::fprintf(stderr, "unknown shape: %s\n", shape.c_str());
        return 2;
    }

    tb::NoteFields f;
    f.noteTop = 1500;
    f.noteLeft = 1500;
    f.clientHeight = 2505;
    f.clientWidth = 3060;
    f.text = text;
    f.fontSize = 10;
    f.foreColor = -2147483640;
    f.stripWidth = 3060;
    const std::string record = tb::writeNoteRecord(f);
    auto write = [&record](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.write(record.data(), static_cast<qint64>(record.size())) ==
                   static_cast<qint64>(record.size());
    };
    if (writeOnly) return write(QString::fromLocal8Bit(argv[3])) ? 0 : 1;

    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString id = QStringLiteral("big.txt");
    if (!dir.isValid() || !write(dir.path() + u'/' + id)) return 1;

    tb::frmMain main;
    main.notePath = dir.path();
    // The program ends when its last form unloads; this one never does.
    tb::platform::Form keeper;
    keeper.Load();

    QElapsedTimer all, step;
    all.start();
    step.start();
    tb::frmNote* note = main.openNoteFile(id, false);
    const double loadMs = ms(step);
    step.restart();
    note->Show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    (void)QTest::qWaitForWindowExposed(note, 5000);
    const double showMs = ms(step);
    step.restart();
    (void)note->grab();
    const double paintMs = ms(step);
    const double openMs = ms(all);
    // A user's first key comes some time after the note shows: BENCH_PAUSE_MS
    // lets the program have that time first (0: type at once).
    const int pauseMs = qEnvironmentVariableIntValue("BENCH_PAUSE_MS");
    if (pauseMs > 0) QTest::qWait(pauseMs);

    std::vector<double> atStart, atMiddle, atEnd;
    for (int i = 0; i < keys; ++i)
        atStart.push_back(typeOne(note, static_cast<char>('A' + i % 26)));
    // The middle of the file's text, not inside a line end; the caret goes
    // there by the program's own way of showing a place in the text, which
    // counts a line end as one character.
    std::size_t mid = text.size() / 2;
    if (mid > 0 && text[mid - 1] == '\r') --mid;
    const auto lineEnds = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(mid), '\n'));
    note->bringForward(note->screen()->availableGeometry(),
                       static_cast<int>(static_cast<std::size_t>(keys) + mid - lineEnds), 0);
    QCoreApplication::processEvents();
    for (int i = 0; i < keys; ++i)
        atMiddle.push_back(typeOne(note, static_cast<char>('A' + i % 26)));
    QTextCursor c = note->txtNote->textCursor();
    c.movePosition(QTextCursor::End);
    note->txtNote->setTextCursor(c);
    QCoreApplication::processEvents();
    for (int i = 0; i < keys; ++i)
        atEnd.push_back(typeOne(note, static_cast<char>('A' + i % 26)));

    step.restart();
    note->SaveSettings();
    const double saveMs = ms(step);

    // What was typed, where it was typed, and nothing else changed.
    std::string typed;
    for (int i = 0; i < keys; ++i)
        typed += static_cast<char>('A' + i % 26);
    tb::NoteFields saved;
    QFile file(dir.path() + QStringLiteral("/big.txt"));
    const QByteArray back = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    tb::readNoteRecord(std::string_view(back.constData(), static_cast<std::size_t>(back.size())),
                       saved);
    const bool savedOk =
        saved.text == typed + text.substr(0, mid) + typed + text.substr(mid) + typed;

    std::printf("shape=%s\nbytes=%zu\nplatform=%s\n", shape.c_str(), text.size(),
                qPrintable(QGuiApplication::platformName()));
    std::printf("load_ms=%.1f\nshow_ms=%.1f\npaint_ms=%.1f\nopen_ms=%.1f\npause_ms=%d\n", loadMs,
                showMs, paintMs, openMs, pauseMs);
    std::printf("key_start_median_ms=%.2f\nkey_start_max_ms=%.2f\n", median(atStart),
                atStart.empty() ? -1 : *std::max_element(atStart.begin(), atStart.end()));
    std::printf("key_middle_median_ms=%.2f\nkey_middle_max_ms=%.2f\n", median(atMiddle),
                atMiddle.empty() ? -1 : *std::max_element(atMiddle.begin(), atMiddle.end()));
    std::printf("key_end_median_ms=%.2f\nkey_end_max_ms=%.2f\n", median(atEnd),
                atEnd.empty() ? -1 : *std::max_element(atEnd.begin(), atEnd.end()));
    std::printf("save_ms=%.1f\nsaved_ok=%d\n", saveMs, savedOk ? 1 : 0);
    note->Unload();
    return savedOk ? 0 : 1;
}
