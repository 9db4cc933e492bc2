// Finding a note among many, in-process: the search index over N notes
// (a few of them about 1 MiB) and the list narrowing key by key as a word is
// typed.
//
//   bench_search [NOTES] [BIG] [RUNS]
//
// NOTES (default 1000) notes of a few lines each, BIG (default 4) of them
// about 1 MiB of lines of words with an accented word now and then; RUNS
// (default 7) rounds of each measurement. Prints KEY=VALUE lines, times in
// milliseconds (QElapsedTimer, monotonic), medians over the runs:
//   index_ms           every note given to the index (each text folded once)
//   restate_ms         every note given again with only its states changed
//   key_WORD_median_ms, key_WORD_max_ms
//                      one key of WORD typed: the query extended by a letter
//                      and the matching notes listed with their snippets;
//                      median and worst over all keys of all runs
//   full_WORD_ms       the whole word searched afresh (no narrowing)
// and the same through the Find Note window:
//   window_feed_ms     every note given to the closed window
//   window_open_ms     the window opened (empty field: every note listed)
//                      until its list has painted
//   window_key_WORD_median_ms, window_key_WORD_max_ms
//                      one key typed in its field until the list has
//                      repainted
// Any Qt platform will do; QT_QPA_PLATFORM=offscreen needs no X server.
// Words: "meeting" (in every big note, early), "cafe" (finds "café", in some
// notes), "zanzibar" (nowhere: each key looks through everything).
// Not a test: nothing here passes or fails.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "find/findwindow.h"
#include "store/search.h"

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double ms(const QElapsedTimer& t) {
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// Lines of about 60 characters of words; every 50th word accented.
QString words(qsizetype size, unsigned seed) {
    static const char16_t* const list[] = {u"milk", u"eggs",    u"call", u"Anna",     u"about", u"the",
                                           u"big",  u"meeting", u"on",   u"Tuesday,", u"9:30",  u"notes"};
    QString t;
    t.reserve(size + 80);
    qsizetype line = 0;
    unsigned k = seed;
    while (t.size() < size) {
        k = k * 1103515245u + 12345u;
        const QString w = (k >> 8) % 50 == 0 ? QStringLiteral(u"café")
                                              : QString::fromUtf16(list[(k >> 16) % 12]);
        t += w;
        line += w.size() + 1;
        if (line >= 60) {
            t += QLatin1String("\r\n");
            line = 0;
        } else {
            t += u' ';
        }
    }
    t.truncate(size);
    return t;
}

std::vector<tb::store::SearchEntry> makeNotes(int count, int big) {
    std::vector<tb::store::SearchEntry> notes;
    for (int i = 0; i < count; ++i) {
        tb::store::SearchEntry e;
        e.key = i;
        e.text = QStringLiteral("Note %1\r\n").arg(i) + words(i < big ? (qsizetype(1) << 20) : 200, i);
        e.modified = i * 1000;
        notes.push_back(std::move(e));
    }
    return notes;
}

// Paints the list as it stands, whether or not the window system shows it.
void paintList(tb::FindWindow& window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    (void)window.findChild<QListView*>()->viewport()->grab();
}

void typeKey(QWidget* field, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field, &release);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int big = argc > 2 ? std::atoi(argv[2]) : 4;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    const std::vector<tb::store::SearchEntry> notes = makeNotes(count, big);

    // The fold table is made once per process, on first use: not counted.
    (void)tb::store::foldForSearch(u"warm up");

    std::vector<double> index, restate;
    tb::store::NoteSearch search;
    for (int r = 0; r < runs; ++r) {
        search.clear();
        QElapsedTimer t;
        t.start();
        for (const auto& e : notes) search.update(e);
        index.push_back(ms(t));
        t.restart();
        for (auto e : notes) {
            e.states = tb::store::NoteState::Hidden;
            search.update(e);
        }
        restate.push_back(ms(t));
    }
    std::printf("notes=%d\nbig_notes=%d\nruns=%d\n", count, big, runs);
    std::printf("index_ms=%.2f\nrestate_ms=%.2f\n", median(index), median(restate));

    for (const QString& word : {QStringLiteral("meeting"), QStringLiteral("cafe"), QStringLiteral("zanzibar")}) {
        std::vector<double> keys, full;
        std::size_t found = 0;
        for (int r = 0; r < runs; ++r) {
            (void)search.find(QString()); // the window opens with an empty field
            for (qsizetype n = 1; n <= word.size(); ++n) {
                QElapsedTimer t;
                t.start();
                found = search.find(word.left(n)).size();
                keys.push_back(ms(t));
            }
            (void)search.find(QStringLiteral("\u2603")); // forget the narrowing
            QElapsedTimer t;
            t.start();
            const auto hits = search.find(word);
            full.push_back(ms(t));
            if (hits.size() != static_cast<qsizetype>(found)) std::printf("narrowing_differs=1\n");
        }
        const QByteArray w = word.toUtf8();
        std::printf("key_%s_median_ms=%.3f\nkey_%s_max_ms=%.3f\nfull_%s_ms=%.3f\nfound_%s=%zu\n",
                    w.constData(), median(keys), w.constData(), *std::max_element(keys.begin(), keys.end()),
                    w.constData(), median(full), w.constData(), found);
    }

    std::vector<double> feed, open;
    std::vector<std::vector<double>> typed(3);
    const QString words[] = {QStringLiteral("meeting"), QStringLiteral("cafe"), QStringLiteral("zanzibar")};
    for (int r = 0; r < runs; ++r) {
        tb::FindWindow window;
        QElapsedTimer t;
        t.start();
        for (const auto& e : notes) window.updateEntry(e);
        feed.push_back(ms(t));
        t.restart();
        window.open();
        paintList(window);
        open.push_back(ms(t));
        auto* field = window.findChild<QLineEdit*>();
        for (int k = 0; k < 3; ++k) {
            window.open();
            paintList(window);
            for (QChar c : words[k]) {
                t.restart();
                typeKey(field, c);
                paintList(window);
                typed[k].push_back(ms(t));
            }
        }
    }
    std::printf("window_feed_ms=%.2f\nwindow_open_ms=%.2f\n", median(feed), median(open));
    for (int k = 0; k < 3; ++k) {
        const QByteArray w = words[k].toUtf8();
        std::printf("window_key_%s_median_ms=%.3f\nwindow_key_%s_max_ms=%.3f\n", w.constData(),
                    median(typed[k]), w.constData(), *std::max_element(typed[k].begin(), typed[k].end()));
    }
    return 0;
}
