// What a note file's bytes mean as text, and how a note file is told from
// any other text file in the folder.
#include <QtTest>

#include "store/notetext.h"

using namespace tb::store;

namespace {
std::string raw(const QByteArray& b) {
    return b.toStdString();
}
} // namespace

class TestNoteText : public QObject {
    Q_OBJECT
  private slots:
    // Every row decodes to one reading for the whole input. Bytes that are valid UTF-8 throughout
    // are read as UTF-8. Otherwise each byte goes through the Windows-1252 table, and the five
    // bytes it leaves undefined become the C1 code point of the same number.
    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f"
                                             "e caf\xc3\xa9 \xe2\x82\xac")
                               << QStringLiteral(u"Größe café €");
        QTest::newRow("Windows-1252") << QByteArray("Gr\xf6\xdf"
                                                    "e caf\xe9 \x80")
                                      << QStringLiteral(u"Größe café €");
        QTest::newRow("Windows-1252 umlaut u") << QByteArray("Gr\xfc\xdf"
                                                             "e")
                                               << QStringLiteral(u"Grüße");
        QTest::newRow("the code page's quotes and dashes")
            << QByteArray("\x93quoted\x94 \x96 \x85")
            << QStringLiteral(u"\u201Cquoted\u201D \u2013 \u2026");
        QTest::newRow("bytes the code page leaves undefined")
            << QByteArray("\x81\x8d\x8f\x90\x9d")
            << QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D");
        // One stray byte makes the whole text the code page's, not a mix.
        QTest::newRow("UTF-8 with one stray byte")
            << QByteArray("caf\xc3\xa9 \xff") << QStringLiteral(u"caf\u00C3\u00A9 \u00FF");
        QTest::newRow("overlong form is no UTF-8")
            << QByteArray("\xc0\xaf") << QStringLiteral(u"\u00C0\u00AF");
        // UTF-8 rules out surrogates, so the code page reads these bytes, and \x80 becomes the
        // euro sign U+20AC.
        QTest::newRow("encoded surrogate is no UTF-8")
            << QByteArray("\xed\xa0\x80") << QStringLiteral(u"\u00ED\u00A0\u20AC");
        // The two bytes still missing their third fall back to the code page: \xe2 becomes U+00E2
        // and \x82 becomes U+201A.
        QTest::newRow("cut-off sequence is no UTF-8")
            << QByteArray("ab\xe2\x82") << QStringLiteral(u"ab\u00E2\u201A");
        // A four-byte sequence decodes to one code point outside the BMP, stored as a surrogate
        // pair.
        QTest::newRow("four-byte UTF-8")
            << QByteArray("\xf0\x9f\x93\x8c") << QString::fromUcs4(U"\U0001F4CC");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeNoteText(raw(bytes)), text);
    }

    // Output is UTF-8 however the text was read, so a file read through the code page comes back
    // as UTF-8 once saved.
    void textIsWrittenAsUtf8() {
        QCOMPARE(QByteArray::fromStdString(encodeNoteText(QStringLiteral(u"Größe €"))),
                 QByteArray("Gr\xc3\xb6\xc3\x9f"
                            "e \xe2\x82\xac"));
    }

    // The 256 bytes include ones that are not valid UTF-8, such as \xff, so the whole input goes
    // through the code page.
    void everyByteSurvives() {
        // A file from the older program holding every byte value: read, edited
        // here (text added at both ends), written as UTF-8 and read again, it
        // still has one distinct character per original byte, in order.
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        const QString read = decodeNoteText(all);
        // Every code-page character lies in the BMP, so each byte yields exactly one QChar.
        QCOMPARE(read.size(), 256);
        QSet<QChar> distinct(read.begin(), read.end());
        // Only 0x80 to 0x9F are not checked one by one. A distinct count of 256 shows that none of
        // them collides with another byte.
        QCOMPARE(distinct.size(), 256);
        for (int b = 0; b < 128; ++b)
            QCOMPARE(read[b].unicode(), char16_t(b));
        for (int b = 0xA0; b < 256; ++b)
            QCOMPARE(read[b].unicode(), char16_t(b));

        // The check mark has no code-page byte, so the saved bytes must be UTF-8. Because they are
        // valid UTF-8, the reread decodes them as UTF-8.
        const QString edited = QStringLiteral(u"added ") + read + QStringLiteral(u" ✓");
        const std::string saved = encodeNoteText(edited);
        const QString reread = decodeNoteText(saved);
        QCOMPARE(reread, edited);
        // The prefix "added " is 6 characters, so the original 256 follow it unchanged.
        QCOMPARE(reread.mid(6, 256), read);
        // Saved once more unchanged, the bytes are the same: nothing drifts.
        QCOMPARE(encodeNoteText(reread), saved);
    }

    // Only one complete EF BB BF at offset 0 is removed. A second mark, a partial mark, or a mark
    // later in the input stays as it is.
    void byteOrderMark_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("mark") << QByteArray("\xef\xbb\xbf"
                                            "1,2")
                              << QByteArray("1,2");
        QTest::newRow("none") << QByteArray("1,2") << QByteArray("1,2");
        QTest::newRow("only the mark") << QByteArray("\xef\xbb\xbf") << QByteArray();
        QTest::newRow("only one mark goes")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx") << QByteArray("\xef\xbb\xbfx");
        QTest::newRow("part of a mark stays") << QByteArray("\xef\xbbx") << QByteArray("\xef\xbbx");
        QTest::newRow("mark not at the start")
            << QByteArray("x\xef\xbb\xbf") << QByteArray("x\xef\xbb\xbf");
    }
    void byteOrderMark() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, rest);
        // The result is a view into this string, so the string is kept in a named local that
        // outlives the view.
        const std::string in = raw(bytes);
        const std::string_view out = skipByteOrderMark(in);
        QCOMPARE(QByteArray(out.data(), qsizetype(out.size())), rest);
    }

    // Only a NUL byte makes text unshowable. Control bytes, DEL and 0xFF pass. UTF-16 fails
    // because of its zero high bytes.
    void showable_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("showable");
        QTest::newRow("text") << QByteArray("hello\r\n") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("control characters") << QByteArray("\x01\x1b\x7f\xff") << true;
        QTest::newRow("NUL in the middle") << QByteArray("ab\0cd", 5) << false;
        QTest::newRow("NUL at the end") << QByteArray("abcd\0", 5) << false;
        QTest::newRow("UTF-16") << QByteArray("\xff\xfeh\0i\0", 6) << false;
    }
    void showable() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, showable);
        QCOMPARE(isShowableText(raw(bytes)), showable);
    }

    // A record needs four comma-separated plain decimal numbers and then an item that starts with
    // a double quote. Nothing after that quote is checked. A leading byte-order mark is skipped
    // first.
    void noteRecord_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("record");
        QTest::newRow("as the program writes it")
            << QByteArray("3000,1500,2000,3000,\"x\",10,0,#FALSE#,3000\r\n") << true;
        QTest::newRow("fractional twips")
            << QByteArray("1234.5,99.25,2000,3000,\"x\",10,0,#FALSE#,3000\r\n") << true;
        // Around a number, spaces and tabs are allowed, as are a sign, a leading fraction point
        // and an exponent with digits.
        QTest::newRow("signs, blanks, exponent")
            << QByteArray(" -240 , +1.5E3,2e2\t,.5,\"x\"") << true;
        QTest::newRow("after a byte-order mark")
            << QByteArray("\xef\xbb\xbf"
                          "3000,1500,2000,3000,\"x\",10,0,#FALSE#,3000\r\n")
            << true;
        QTest::newRow("only the first five items") << QByteArray("1,2,3,4,\"") << true;
        // Empty items are accepted as zero, so four commas before the quote still match.
        QTest::newRow("empty items read as zero") << QByteArray(",,,,\"x\"") << true;
        QTest::newRow("prose with a quote") << QByteArray("He said \"hi\", then left.") << false;
        // "3 apples" is not a number, so this prose fails on its first item.
        QTest::newRow("prose with numbers")
            << QByteArray("3 apples, 4 pears, 5 plums, 6 figs, \"fruit\"") << false;
        QTest::newRow("fifth item not quoted") << QByteArray("1,2,3,4,x,\"y\"") << false;
        QTest::newRow("only four items") << QByteArray("1,2,3,4\r\n") << false;
        QTest::newRow("quote in the fourth place") << QByteArray("1,2,3,\"x\",5") << false;
        QTest::newRow("thousands separator") << QByteArray("1 000,2,3,4,\"x\"") << false;
        QTest::newRow("hexadecimal") << QByteArray("0x10,2,3,4,\"x\"") << false;
        QTest::newRow("comma as decimal separator") << QByteArray("1,5;2,3,4,\"x\"") << false;
        QTest::newRow("exponent without digits") << QByteArray("1e,2,3,4,\"x\"") << false;
        QTest::newRow("infinity") << QByteArray("inf,2,3,4,\"x\"") << false;
        // With no bytes, or only a mark, there is no fifth quoted item.
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("only a mark") << QByteArray("\xef\xbb\xbf") << false;
    }
    void noteRecord() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, record);
        QCOMPARE(looksLikeNoteRecord(raw(bytes)), record);
    }
};

// The runner needs no GUI, so only a core application is created.
QTEST_GUILESS_MAIN(TestNoteText)
#include "test_notetext.moc"
