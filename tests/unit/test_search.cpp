// Finding notes: what matches what (case, accents, decomposed letters,
// characters outside the BMP), where the match is in the note's own text and
// in the snippet, the order of the list, and the index kept up to date.
#include <QtTest>

#include "store/search.h"

using namespace tb::store;

namespace {

SearchEntry note(int key, const QString& text, std::int64_t modified = 0, NoteStates states = {}) {
    SearchEntry e;
    e.key = key;
    e.text = text;
    e.modified = modified;
    e.states = states;
    return e;
}

SearchEntry binaryFile(int key, const QString& name, std::int64_t modified = 0) {
    SearchEntry e;
    e.key = key;
    e.binary = true;
    e.name = name;
    e.modified = modified;
    return e;
}

QList<int> keysOf(const QList<SearchHit>& hits) {
    QList<int> keys;
    for (const SearchHit& h : hits) keys << h.key;
    return keys;
}

// No half of a surrogate pair at either end, nor alone anywhere.
bool wholeCharacters(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && (i + 1 == s.size() || !s[i + 1].isLowSurrogate())) return false;
        if (s[i].isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate())) return false;
    }
    return true;
}

QString repeated(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

const QString kPin = QString::fromUcs4(U"\U0001F4CC"); // 📌, two UTF-16 units

} // namespace

class TestSearch : public QObject {
    Q_OBJECT
  private slots:
    // Where the first match is in the note's own text: start and length, or
    // -1 when nothing matches.
    void match_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");

        QTest::newRow("accent in the text") << u"Un café noir"_qs << u"cafe"_qs << 3 << 4;
        QTest::newRow("accent in the query") << u"Un cafe noir"_qs << u"café"_qs << 3 << 4;
        QTest::newRow("capitals with accent") << u"UN CAFÉ"_qs << u"cafe"_qs << 3 << 4;
        QTest::newRow("query in capitals") << u"un café"_qs << u"CAFE"_qs << 3 << 4;
        // The combining accent after the match is part of it: selecting the
        // match selects the whole letter.
        QTest::newRow("decomposed text") << u"cafe\u0301 au lait"_qs << u"cafe"_qs << 0 << 5;
        QTest::newRow("decomposed query") << u"le café"_qs << u"cafe\u0301"_qs << 3 << 4;
        QTest::newRow("both decomposed") << u"e\u0301te\u0301 x"_qs << u"e\u0301te\u0301"_qs << 0 << 5;
        // Offsets after letters that fold shorter still land exactly.
        QTest::newRow("after decomposed letters")
            << u"cafe\u0301 the\u0301 noir"_qs << u"noir"_qs << 11 << 4;
        QTest::newRow("after letters that fold longer") << u"Straße, Maß, ﬁn: noir"_qs << u"noir"_qs << 17 << 4;
        QTest::newRow("two accents on one letter") << u"Vie\u0323\u0302t"_qs << u"viet"_qs << 0 << 6;
        QTest::newRow("sharp s as ss") << u"Straße"_qs << u"strasse"_qs << 0 << 6;
        QTest::newRow("ss as sharp s") << u"STRASSE"_qs << u"straße"_qs << 0 << 7;
        QTest::newRow("capital sharp s") << u"STRAẞE"_qs << u"strasse"_qs << 0 << 6;
        // Each prefix of what is typed finds what the whole finds.
        QTest::newRow("on the way to ss") << u"aß"_qs << u"as"_qs << 0 << 2;
        QTest::newRow("not from inside a sharp s") << u"ßa"_qs << u"sa"_qs << -1 << 0;
        QTest::newRow("ligature") << u"ﬁnd it"_qs << u"find"_qs << 0 << 3;
        QTest::newRow("not from inside a ligature") << u"ﬁnd"_qs << u"ind"_qs << -1 << 0;
        QTest::newRow("on the way through a ligature") << u"ﬁnd"_qs << u"f"_qs << 0 << 1;
        QTest::newRow("full-width letters") << u"ＴＯＫＹＯ"_qs << u"tokyo"_qs << 0 << 5;
        QTest::newRow("Greek with breathing and final sigma")
            << u"ἈΘῆΝΑΣ"_qs << u"αθηνας"_qs << 0 << 6;
        QTest::newRow("Cyrillic capitals") << u"ПРИВЕТ мир"_qs << u"привет"_qs << 0 << 6;
        QTest::newRow("Hangul syllable") << u"한국어"_qs << u"국"_qs << 1 << 1;
        QTest::newRow("kana") << u"東京タワー"_qs << u"タワー"_qs << 2 << 3;
        // A mark that makes another letter in its script is not an accent.
        QTest::newRow("Japanese voiced mark counts") << u"か"_qs << u"が"_qs << -1 << 0;
        QTest::newRow("on the way to a voiced kana") << u"がき"_qs << u"か"_qs << 0 << 1;
        QTest::newRow("nor inside a voiced kana") << u"がき"_qs << u"\u3099き"_qs << -1 << 0;
        QTest::newRow("emoji before the match") << (kPin + u" café"_qs) << u"cafe"_qs << 3 << 4;
        QTest::newRow("emoji in the match") << (u"a"_qs + kPin + u"b"_qs) << (kPin + u"B"_qs) << 1 << 3;
        QTest::newRow("emoji after the match") << (u"café"_qs + kPin) << u"cafe"_qs << 0 << 4;
        QTest::newRow("at the start") << u"cafe au lait"_qs << u"cafe"_qs << 0 << 4;
        QTest::newRow("at the end") << u"au lait CAFÉ"_qs << u"cafe"_qs << 8 << 4;
        QTest::newRow("at the end, decomposed") << u"un cafe\u0301"_qs << u"cafe"_qs << 3 << 5;
        QTest::newRow("on a later line") << u"one\r\ntwo café"_qs << u"cafe"_qs << 9 << 4;
        QTest::newRow("the first of two") << u"café, CAFE"_qs << u"cafe"_qs << 0 << 4;
        QTest::newRow("a space in the query") << u"au  lait au lait"_qs << u"au lait"_qs << 9 << 7;
        QTest::newRow("no match") << u"tea"_qs << u"cafe"_qs << -1 << 0;
        QTest::newRow("longer than the text") << u"caf"_qs << u"cafe"_qs << -1 << 0;
    }
    void match() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(int, start);
        QFETCH(int, length);
        NoteSearch search;
        search.update(note(1, text));
        const QList<SearchHit> hits = search.find(query);
        if (start < 0) {
            QVERIFY2(hits.isEmpty(), qPrintable(hits.value(0).snippet));
            return;
        }
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].matchStart, start);
        QCOMPARE(hits[0].matchLength, length);
        // The same letters, whatever their form, in the snippet.
        const SearchHit& h = hits[0];
        QVERIFY(h.snippetStart >= 0);
        QCOMPARE(foldForSearch(QStringView(h.snippet).mid(h.snippetStart, h.snippetLength)),
                 foldForSearch(QStringView(text).mid(start, length)));
    }

    // The snippet: about 60 characters, the match inside, on one line, cut
    // between words where it can and never inside a character.
    void snippet_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("snippet");

        QTest::newRow("short text whole, line breaks as spaces")
            << u"first\r\n\r\nsecond café\n\tthird"_qs << u"second"_qs
            << u"first second café third"_qs;
        QTest::newRow("long text cut between words")
            << u"The quick brown fox jumps over the lazy dog and then the café opens its doors "
               "to the early morning crowd who want coffee"_qs
            << u"cafe"_qs << u"…dog and then the café opens its doors to the early morning…"_qs;
        QTest::newRow("match at the very start")
            << (u"cafe "_qs + repeated(u"word "_qs, 30)) << u"cafe"_qs
            << (u"cafe "_qs + repeated(u"word "_qs, 10) + u"word…"_qs);
        QTest::newRow("match at the very end")
            << (repeated(u"word "_qs, 30) + u"cafe"_qs) << u"cafe"_qs
            << (u"…"_qs + repeated(u"word "_qs, 11) + u"cafe"_qs);
        // One line of letters, no space to cut at: cut by length.
        QTest::newRow("no spaces") << repeated(u"abcdefghij"_qs, 20) << u"j"_qs
                                   << u"abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij…"_qs;
    }
    void snippet() {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, snippet);
        NoteSearch search;
        search.update(note(1, text));
        const QList<SearchHit> hits = search.find(query);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].snippet, snippet);
        QCOMPARE(foldForSearch(QStringView(hits[0].snippet).mid(hits[0].snippetStart, hits[0].snippetLength)),
                 foldForSearch(query));
    }

    // Wherever the match sits among characters of two units (emoji) or of
    // many (a family: emoji joined by U+200D), the snippet's ends fall
    // between characters and the match's place in it is exact.
    void snippetKeepsCharactersWhole_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("pin") << kPin;
        QTest::newRow("family") << QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QTest::newRow("letter with accents") << u"e\u0301\u0302"_qs;
    }
    void snippetKeepsCharactersWhole() {
        QFETCH(QString, unit);
        NoteSearch search;
        for (int shift = 0; shift < 8; ++shift) {
            const QString before = repeated(u"x"_qs, shift) + repeated(unit, 40);
            const QString text = before + u"café"_qs + repeated(unit, 40);
            search.update(note(1, text));
            const QList<SearchHit> hits = search.find(u"cafe"_qs);
            QCOMPARE(hits.size(), 1);
            const SearchHit& h = hits[0];
            QCOMPARE(h.matchStart, before.size());
            QVERIFY2(wholeCharacters(h.snippet), qPrintable(h.snippet));
            QCOMPARE(h.snippet.mid(h.snippetStart, h.snippetLength), u"café"_qs);
            // Inside the ellipses, whole units only.
            const QString inner = h.snippet.mid(1, h.snippet.size() - 2);
            QVERIFY2(inner.startsWith(unit) || inner.startsWith(u"x"_qs), qPrintable(h.snippet));
            QVERIFY2(inner.endsWith(unit), qPrintable(h.snippet));
            QVERIFY(h.snippet.size() <= 60 + unit.size() * 2 + 2);
        }
    }

    void firstLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("plain") << u"Shopping\r\nmilk"_qs << u"Shopping"_qs;
        QTest::newRow("blank lines and spaces first") << u"\r\n  \r\n  To do  \r\nmilk"_qs << u"To do"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("long, cut between words")
            << (repeated(u"word "_qs, 20) + u"\nnext"_qs) << (repeated(u"word "_qs, 11) + u"word…"_qs);
    }
    void firstLine() {
        QFETCH(QString, text);
        QFETCH(QString, firstLine);
        NoteSearch search;
        search.update(note(1, text));
        const QList<SearchHit> hits = search.find(QString());
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].firstLine, firstLine);
    }

    // An empty field lists every note, newest change first (ties by key);
    // with a query, notes matched in their first line come before the others.
    void order() {
        NoteSearch search;
        search.update(note(1, u"Groceries\nmilk, coffee"_qs, 300));
        search.update(note(2, u"Coffee beans\nfrom the shop"_qs, 100));
        search.update(note(3, u"Call Anna"_qs, 500));
        search.update(binaryFile(4, u"coffee.png"_qs, 200));
        search.update(note(5, u"Notes\nbuy coffee"_qs, 300));
        QCOMPARE(keysOf(search.find(QString())), (QList<int>{3, 1, 5, 4, 2}));
        QCOMPARE(keysOf(search.find(u"  "_qs)), (QList<int>{3, 1, 5, 4, 2}));
        QCOMPARE(keysOf(search.find(u"coffee"_qs)), (QList<int>{4, 2, 1, 5}));
        // The empty field shows what follows the first line.
        const QList<SearchHit> all = search.find(QString());
        QCOMPARE(all[1].snippet, u"milk, coffee"_qs);
        QCOMPARE(all[1].matchStart, -1);
    }

    // Files that are not text: listed and matched by name, never by bytes,
    // with nothing to select in them.
    void binaryByName() {
        NoteSearch search;
        SearchEntry photo = binaryFile(7, u"Photo de l'été.PNG"_qs);
        photo.text = u"ete hidden bytes"_qs; // whatever comes with it is not searched
        search.update(photo);
        QList<SearchHit> hits = search.find(u"ETE"_qs);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].firstLine, u"Photo de l'été.PNG"_qs);
        QVERIFY(hits[0].binary);
        QCOMPARE(hits[0].matchStart, -1);
        QCOMPARE(hits[0].snippet.mid(hits[0].snippetStart, hits[0].snippetLength), u"été"_qs);
        QVERIFY(search.find(u"hidden"_qs).isEmpty());
        QCOMPARE(search.find(u".png"_qs).size(), 1);
    }

    // The index follows changes; a change of states alone keeps the fold.
    void updateAndRemove() {
        NoteSearch search;
        search.update(note(1, u"café"_qs, 1));
        search.update(note(2, u"thé"_qs, 2));
        QCOMPARE(keysOf(search.find(u"cafe"_qs)), QList<int>{1});
        search.update(note(2, u"thé au café"_qs, 3, NoteState::Hidden));
        QCOMPARE(keysOf(search.find(u"cafe"_qs)), (QList<int>{2, 1}));
        search.update(note(1, u"café"_qs, 1, NoteState::RolledUp | NoteState::NotSaved));
        QList<SearchHit> hits = search.find(u"cafe"_qs);
        QCOMPARE(hits[1].states, NoteState::RolledUp | NoteState::NotSaved);
        QCOMPARE(hits[0].states, NoteStates(NoteState::Hidden));
        search.update(note(1, u"tea"_qs, 1));
        QCOMPARE(keysOf(search.find(u"cafe"_qs)), QList<int>{2});
        search.remove(2);
        QVERIFY(search.find(u"cafe"_qs).isEmpty());
        QCOMPARE(search.size(), 1);
        QVERIFY(!search.contains(2));
        // The first line follows the text.
        QCOMPARE(search.find(QString()).value(0).firstLine, u"tea"_qs);
    }

    // Typing a word key by key, with notes changing between keys, gives what
    // a fresh search gives for each prefix: narrowing never loses a note.
    void narrowingAgreesWithFullSearch() {
        const QList<SearchEntry> notes = {
            note(1, u"Straße"_qs, 1),        note(2, u"ß"_qs, 2),
            note(3, u"class notes"_qs, 3),   note(4, u"assessment"_qs, 4),
            note(5, u"STRASSE 5"_qs, 5),     binaryFile(6, u"strasse.jpg"_qs, 6),
            note(7, u"nothing here"_qs, 7),
        };
        NoteSearch typed;
        for (const SearchEntry& e : notes) typed.update(e);
        const QString word = u"strasse"_qs;
        // The note holding only "ß" stays from "s" to "ss".
        QCOMPARE(keysOf(typed.find(u"s"_qs)), (QList<int>{6, 5, 4, 3, 2, 1}));
        QCOMPARE(keysOf(typed.find(u"ss"_qs)), (QList<int>{6, 5, 4, 3, 2, 1}));
        QCOMPARE(keysOf(typed.find(u"ssa"_qs)), QList<int>{});
        for (int n = 1; n <= word.size(); ++n) {
            const QString query = word.left(n);
            if (n == 4) typed.update(note(8, u"Strasbourg"_qs, 8)); // added while typing
            if (n == 5) typed.remove(1);
            NoteSearch fresh;
            for (const SearchEntry& e : notes)
                if (e.key != 1 || n < 5) fresh.update(e);
            if (n >= 4) fresh.update(note(8, u"Strasbourg"_qs, 8));
            QCOMPARE(keysOf(typed.find(query)), keysOf(fresh.find(query)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSearch)
#include "test_search.moc"
