// The note file's bytes: what is written, and what reading makes of them.
#include <QtTest>

#include "store/noterecord.h"

using tb::NoteColor;
using tb::NoteFields;

// Registering these types lets QTest data columns hold them and QFETCH take them out again.
Q_DECLARE_METATYPE(NoteFields)
Q_DECLARE_METATYPE(NoteColor)

namespace {

// The arguments follow the record's nine items in file order. The complete-record rows compare
// against the settings this leaves at their defaults, so those must equal what a read sets when
// nothing follows the ninth item: yellow, not on top, no unknown items.
NoteFields fields(int top, int left, int h, int w, std::string text, int font, int colour, bool up,
                  int strip) {
    NoteFields f;
    f.noteTop = top;
    f.noteLeft = left;
    f.clientHeight = h;
    f.clientWidth = w;
    f.text = std::move(text);
    f.fontSize = font;
    f.foreColor = colour;
    f.isUp = up;
    f.stripWidth = strip;
    return f;
}

// Values no read would produce, to see which destinations a read left alone.
NoteFields sentinel() {
    // Purple and onTop true differ from what a nine-item record with nothing after it reads as, so
    // a read that skips the optional settings fails compare.
    NoteFields f = fields(-11, -12, -13, -14, "untouched", -15, -16, true, -17);
    f.color = NoteColor::Purple;
    f.onTop = true;
    f.unknownItems = {"\"left alone\""};
    return f;
}

// A record broken off before its ninth item leaves the settings after it as
// they were.
NoteFields withSentinelSettings(NoteFields f) {
    // Only the three settings after the ninth item are copied; the caller passes sentinel values
    // itself for any of the nine items the record lacks.
    const NoteFields s = sentinel();
    f.color = s.color;
    f.onTop = s.onTop;
    f.unknownItems = s.unknownItems;
    return f;
}

// The explicit size keeps embedded zero bytes that a pointer-only constructor would cut at.
QByteArrayList byteLists(const std::vector<std::string>& items) {
    QByteArrayList list;
    for (const std::string& i : items)
        list << QByteArray(i.data(), qsizetype(i.size()));
    return list;
}

// anyTextRoundTrips' text begins with a zero byte, so the size must be given here too.
QByteArray bytes(const std::string& s) {
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Fields are compared one at a time so that a failure names the field that differs.
void compare(const NoteFields& actual, const NoteFields& expected) {
    QCOMPARE(actual.noteTop, expected.noteTop);
    QCOMPARE(actual.noteLeft, expected.noteLeft);
    QCOMPARE(actual.clientHeight, expected.clientHeight);
    QCOMPARE(actual.clientWidth, expected.clientWidth);
    QCOMPARE(bytes(actual.text), bytes(expected.text));
    QCOMPARE(actual.fontSize, expected.fontSize);
    QCOMPARE(actual.foreColor, expected.foreColor);
    QCOMPARE(actual.isUp, expected.isUp);
    QCOMPARE(actual.stripWidth, expected.stripWidth);
    QCOMPARE(int(actual.color), int(expected.color));
    QCOMPARE(actual.onTop, expected.onTop);
    QCOMPARE(byteLists(actual.unknownItems), byteLists(expected.unknownItems));
}

} // namespace

class TestNoteRecord : public QObject {
    Q_OBJECT
  private slots:
    // Each row pairs fields with the exact bytes written: nine comma-separated items, text in
    // double quotes, Booleans as #TRUE# or #FALSE#, CR LF at the end.
    void write_data() {
        QTest::addColumn<NoteFields>("note");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("fresh note at the first cascade place")
            << fields(240, 100, 2505, 3060, "...", 10, -2147483640, false, 3060)
            << QByteArray("240,100,2505,3060,\"...\",10,-2147483640,#FALSE#,3060\r\n");
        // Line breaks are not escaped; only the closing quote ends the text, so a reader must
        // track quotes rather than split on line ends.
        QTest::newRow("three lines keep their CR LF inside the quotes")
            << fields(240, 100, 2505, 3060, "one\r\ntwo\r\nthree", 10, 0, false, 3060)
            << QByteArray("240,100,2505,3060,\"one\r\ntwo\r\nthree\",10,0,#FALSE#,3060\r\n");
        QTest::newRow("empty text is two quotes")
            << fields(1, 2, 3, 4, "", 12, 255, false, 4)
            << QByteArray("1,2,3,4,\"\",12,255,#FALSE#,4\r\n");
        QTest::newRow("negative left, rolled up")
            << fields(500, -300, 2000, 3000, "x", 8, 16711680, true, 720)
            << QByteArray("500,-300,2000,3000,\"x\",8,16711680,#TRUE#,720\r\n");
        QTest::newRow("commas stay inside the text")
            << fields(0, 0, 0, 0, "a,b,,c", 0, 0, false, 0)
            << QByteArray("0,0,0,0,\"a,b,,c\",0,0,#FALSE#,0\r\n");
        // Each quote in the text is written as two, and a read turns each pair back into one.
        QTest::newRow("a quote in the text is doubled")
            << fields(0, 0, 0, 0, "say \"hi\"", 0, 0, false, 0)
            << QByteArray("0,0,0,0,\"say \"\"hi\"\"\",0,0,#FALSE#,0\r\n");
        // The minimum is spelled -2147483647 - 1 because the literal 2147483648 does not fit in an
        // int.
        QTest::newRow("extremes of 32 bits")
            << fields(2147483647, -2147483647 - 1, 0, 0, "", 0, 0, false, 0)
            << QByteArray("2147483647,-2147483648,0,0,\"\",0,0,#FALSE#,0\r\n");
    }
    void write() {
        QFETCH(NoteFields, note);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes(tb::writeNoteRecord(note)), expected);
        // And what is written reads back as the same note.
        NoteFields back = sentinel();
        // Starting from the sentinel shows that the read sets every field, the three optional
        // settings included, even though what is written here ends after its ninth item.
        QCOMPARE(tb::readNoteRecord(tb::writeNoteRecord(note), back), 9);
        compare(back, note);
    }

    // Each row gives the file's bytes, the item count readNoteRecord returns, and the fields
    // expected afterwards.
    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("items");
        QTest::addColumn<NoteFields>("expected");
        const NoteFields s = sentinel();
        QTest::newRow("complete record")
            << QByteArray("240,100,2505,3060,\"...\",10,-2147483640,#FALSE#,3060\r\n") << 9
            << fields(240, 100, 2505, 3060, "...", 10, -2147483640, false, 3060);
        // The file ends after the text, so the read stops at five items, and items six to nine and
        // the optional settings keep their sentinel values.
        QTest::newRow("welcome record: five items, the rest left alone")
            << QByteArray("6000,9600,2550,3435,\"Hi\r\n\r\nthere\"\r\n") << 5
            << withSentinelSettings(fields(6000, 9600, 2550, 3435, "Hi\r\n\r\nthere", s.fontSize,
                                           s.foreColor, s.isUp, s.stripWidth));
        // Fractions are rounded to the nearest whole number, halves to the even one: 7200.5 →
        // 7200, 7201.5 → 7202, -2.5 → -2, 9.5 → 10, 4800.5 → 4800.
        QTest::newRow("halves round to even")
            << QByteArray("7200.5,7201.5,-2.5,6000.5,\"\",9.5,0,#TRUE#,4800.5\r\n") << 9
            << fields(7200, 7202, -2, 6000, "", 10, 0, true, 4800);
        QTest::newRow("negative values")
            << QByteArray("-1,-300,5,6,\"t\",12,-2147483640,#FALSE#,7\r\n") << 9
            << fields(-1, -300, 5, 6, "t", 12, -2147483640, false, 7);
        // An unreadable number gives 0 for that item alone and still counts, so nine items are
        // read.
        QTest::newRow("a word where a number belongs reads as 0 and the read goes on")
            << QByteArray("abc,100,2505,3060,\"kept\",big,255,#FALSE#,3060\r\n") << 9
            << fields(0, 100, 2505, 3060, "kept", 0, 255, false, 3060);
        // 2147483648 is one above the int maximum and -2147483649 one below the minimum; these,
        // 1e300 and 99999999999 all become 0, not the nearest limit.
        QTest::newRow("numbers beyond 32 bits read as 0")
            << QByteArray("2147483648,-2147483649,1e300,4,\"x\",5,6,#TRUE#,99999999999\r\n") << 9
            << fields(0, 0, 0, 4, "x", 5, 6, true, 0);
        QTest::newRow("a Boolean in neither form reads as false")
            << QByteArray("1,2,3,4,\"x\",5,6,yes,7\r\n") << 9
            << fields(1, 2, 3, 4, "x", 5, 6, false, 7);
        QTest::newRow("doubled quotes read as one")
            << QByteArray("1,2,3,4,\"say \"\"hi\"\"\",5,6,#FALSE#,7\r\n") << 9
            << fields(1, 2, 3, 4, "say \"hi\"", 5, 6, false, 7);
        // Without a closing quote, the text takes every remaining byte, commas and CR LF included;
        // five items are read and the rest stay as they were.
        QTest::newRow("text without a closing quote runs to the end of the file")
            << QByteArray("1,2,3,4,\"open text, with\r\nlines") << 5
            << withSentinelSettings(fields(1, 2, 3, 4, "open text, with\r\nlines", s.fontSize,
                                           s.foreColor, s.isUp, s.stripWidth));
        // Nothing is read from an empty file, so every field keeps its sentinel value.
        QTest::newRow("empty file reads nothing") << QByteArray() << 0 << s;
        // The record stops right after the seventh item with no line end, so seven items are read
        // and isUp, stripWidth and the settings are left alone.
        QTest::newRow("record broken off after the colour")
            << QByteArray("1,2,3,4,\"x\",5,6") << 7
            << withSentinelSettings(fields(1, 2, 3, 4, "x", 5, 6, s.isUp, s.stripWidth));
        // Blanks around numbers are skipped, and a bare LF ends the record just as CR LF does.
        QTest::newRow("spaces around numbers and LF line ends")
            << QByteArray(" 1 , 2,3,4,\"x\",5,6,#TRUE#,7\n") << 9
            << fields(1, 2, 3, 4, "x", 5, 6, true, 7);
        // Text bytes are kept as they stand, with no re-encoding: the two-byte sequence and the
        // lone 0xff both come back unchanged.
        QTest::newRow("high bytes of the 8-bit encoding pass through")
            << QByteArray("1,2,3,4,\"caf\xc3\xa9 \xff\",5,6,#FALSE#,7\r\n") << 9
            << fields(1, 2, 3, 4, "caf\xc3\xa9 \xff", 5, 6, false, 7);
    }
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(int, items);
        QFETCH(NoteFields, expected);
        // Starting from the sentinel lets each row's expected fields show which destinations the
        // read must leave alone.
        NoteFields f = sentinel();
        QCOMPARE(tb::readNoteRecord(std::string_view(file.constData(), file.size()), f), items);
        compare(f, expected);
    }

    // The settings after the ninth item: what is read from them, and what a
    // rewrite of the note makes of them.
    void optionalItems_data() {
        QTest::addColumn<QByteArray>("after"); // what follows the ninth item
        QTest::addColumn<NoteColor>("color");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QByteArrayList>("unknown");
        QTest::addColumn<QByteArray>("rewritten"); // what follows it when written
        // Yellow is what the folder reads when no colour is given, so several rows expect it.
        const NoteColor Y = NoteColor::Yellow;
        // A line end right after the ninth item gives the defaults, and a rewrite puts nothing
        // between the ninth item and the line end.
        QTest::newRow("none: yellow, not on top, today's nine items")
            << QByteArray("\r\n") << Y << false << QByteArrayList() << QByteArray("\r\n");
        QTest::newRow("colour") << QByteArray(",\"color=dark\"\r\n") << NoteColor::Dark << false
                                << QByteArrayList() << QByteArray(",\"color=dark\"\r\n");
        QTest::newRow("on top") << QByteArray(",\"ontop=1\"\r\n") << Y << true << QByteArrayList()
                                << QByteArray(",\"ontop=1\"\r\n");
        // The colour item is always written before ontop, and both before any unknown items,
        // whatever order they were read in.
        QTest::newRow("both, in either order, written colour first")
            << QByteArray(",\"ontop=1\",\"color=blue\"\r\n") << NoteColor::Blue << true
            << QByteArrayList() << QByteArray(",\"color=blue\",\"ontop=1\"\r\n");
        // A setting equal to its default is dropped on rewrite, so both items vanish.
        QTest::newRow("defaults given outright are not written")
            << QByteArray(",\"color=yellow\",\"ontop=0\"\r\n") << Y << false << QByteArrayList()
            << QByteArray("\r\n");
        // An unrecognised item is kept as its raw bytes, quotes included, and written after the
        // known ones.
        QTest::newRow("an unknown eleventh item survives")
            << QByteArray(",\"color=green\",\"shade=0.5\"\r\n") << NoteColor::Green << false
            << QByteArrayList{"\"shade=0.5\""} << QByteArray(",\"color=green\",\"shade=0.5\"\r\n");
        // The unquoted 17 and #TRUE# are unknown as well, and the unknown items keep their
        // relative order.
        QTest::newRow("unknown before known: known written first, unknown kept in order")
            << QByteArray(",\"b=2\",17,\"ontop=1\",#TRUE#\r\n") << Y << true
            << QByteArrayList{"\"b=2\"", "17", "#TRUE#"}
            << QByteArray(",\"ontop=1\",\"b=2\",17,#TRUE#\r\n");
        // Unknown items are kept byte for byte: doubled quotes are not collapsed, CR LF inside
        // quotes stays, and text after a closing quote stays with its item.
        QTest::newRow("unknown items keep their bytes: doubled quotes, line ends, high bytes")
            << QByteArray(",\"say \"\"hi\"\"\r\nthere\",caf\xc3\xa9 x,\"t\" tail\r\n") << Y << false
            << QByteArrayList{"\"say \"\"hi\"\"\r\nthere\"", "caf\xc3\xa9 x", "\"t\" tail"}
            << QByteArray(",\"say \"\"hi\"\"\r\nthere\",caf\xc3\xa9 x,\"t\" tail\r\n");
        // A known name with an unreadable value (chartreuse, yes, nothing, or no "=") sets
        // nothing, and the whole item is kept as unknown so that a rewrite loses none of it.
        QTest::newRow("values this version cannot read are kept, never lost")
            << QByteArray(",\"color=chartreuse\",\"ontop=yes\",\"color=\",\"ontop\"\r\n") << Y
            << false
            << QByteArrayList{"\"color=chartreuse\"", "\"ontop=yes\"", "\"color=\"", "\"ontop\""}
            << QByteArray(",\"color=chartreuse\",\"ontop=yes\",\"color=\",\"ontop\"\r\n");
        // "Color" is not color, an unquoted color=dark is not read, and the blank inside "ontop=1
        // " makes that value unreadable; all three are kept.
        QTest::newRow("a name is case-sensitive and counts only quoted")
            << QByteArray(",\"Color=dark\",color=dark,\"ontop=1 \"\r\n") << Y << false
            << QByteArrayList{"\"Color=dark\"", "color=dark", "\"ontop=1 \""}
            << QByteArray(",\"Color=dark\",color=dark,\"ontop=1 \"\r\n");
        // teal cannot be read and is kept, pink sets the colour, and the rewrite puts the known
        // pink first.
        QTest::newRow("an unreadable value before a readable one: both kept, known first")
            << QByteArray(",\"color=teal\",\"color=pink\"\r\n") << NoteColor::Pink << false
            << QByteArrayList{"\"color=teal\""} << QByteArray(",\"color=pink\",\"color=teal\"\r\n");
        // The first readable value of each name wins, and later readable ones are dropped rather
        // than kept: yellow wins and, being the default, is not written; ontop=1 wins over
        // ontop=0.
        QTest::newRow("given twice: the first readable counts")
            << QByteArray(",\"color=yellow\",\"color=dark\",\"ontop=1\",\"ontop=0\"\r\n") << Y
            << true << QByteArrayList() << QByteArray(",\"ontop=1\"\r\n");
        // Empty or blank items between commas are dropped, but "" is an item and is kept.
        QTest::newRow("empty items between commas hold nothing")
            << QByteArray(",,\"color=gray\",, ,\"\"\r\n") << NoteColor::Gray << false
            << QByteArrayList{"\"\""} << QByteArray(",\"color=gray\",\"\"\r\n");
        // Blanks around items are trimmed, and the first line end ends the record, so the quoted x
        // on the next line is ignored.
        QTest::newRow("blanks around the items; the next line is no part of the record")
            << QByteArray(" , \"ontop=1\" \r\n  \"x\"  \r\n\r\n") << Y << true
            << QByteArrayList() << QByteArray(",\"ontop=1\"\r\n");
        QTest::newRow("a second record after the line end is no part of the first")
            << QByteArray("\r\n1,2,3,4,\"two\",5,6,#FALSE#,7,\"color=dark\"\r\n") << Y << false
            << QByteArrayList() << QByteArray("\r\n");
        // A trailing comma at the end of the file adds no item, and the rewrite ends with CR LF.
        QTest::newRow("cut after a separator")
            << QByteArray(",\"color=purple\",") << NoteColor::Purple << false << QByteArrayList()
            << QByteArray(",\"color=purple\"\r\n");
        // An unclosed quote at the end of the file leaves the item as its bytes, and the rewrite
        // adds the line end after them.
        QTest::newRow("cut inside an unknown item: kept as it stands")
            << QByteArray(",\"color=pink\",\"fut") << NoteColor::Pink << false
            << QByteArrayList{"\"fut"} << QByteArray(",\"color=pink\",\"fut\r\n");
        // The unclosed item runs to the end of the file, taking the comma and the inner CR LF, but
        // the trailing blank and the final line end are trimmed from it.
        QTest::newRow("an unclosed item with a line end keeps no line end")
            << QByteArray(",\"a,\"\"b\r\nc \r\n") << Y << false << QByteArrayList{"\"a,\"\"b\r\nc"}
            << QByteArray(",\"a,\"\"b\r\nc\r\n");
    }
    void optionalItems() {
        QFETCH(QByteArray, after);
        QFETCH(NoteColor, color);
        QFETCH(bool, onTop);
        QFETCH(QByteArrayList, unknown);
        QFETCH(QByteArray, rewritten);
        // Every row puts its tail after the same nine items, so only the optional settings differ
        // between rows.
        const QByteArray nine("1,2,3,4,\"x\",5,6,#FALSE#,7");
        const QByteArray file = nine + after;
        const std::string_view data(file.constData(), file.size());
        // Every tail in these rows, odd or cut short, must still give the record its expected
        // shape.
        QVERIFY(tb::hasNoteRecordShape(data));

        NoteFields expected = fields(1, 2, 3, 4, "x", 5, 6, false, 7);
        expected.color = color;
        expected.onTop = onTop;
        for (const QByteArray& u : unknown)
            expected.unknownItems.emplace_back(u.toStdString());
        NoteFields f = sentinel();
        // The count stays 9 however many items follow, so items after the ninth are not counted.
        QCOMPARE(tb::readNoteRecord(data, f), 9);
        compare(f, expected);

        // The rewrite is checked byte for byte and then read again, so a second rewrite would give
        // the same bytes.
        const std::string again = tb::writeNoteRecord(f);
        QCOMPARE(bytes(again), nine + rewritten);
        // And the rewrite reads as the same note.
        NoteFields back = sentinel();
        QCOMPARE(tb::readNoteRecord(again, back), 9);
        compare(back, expected);
    }

    void everyColorRoundTrips() {
        // Each colour from 0 to kNoteColorCount - 1 must be written as ,"color=<token>", except
        // yellow, the default, which adds nothing, and each must read back as the same colour.
        for (int i = 0; i < tb::kNoteColorCount; ++i) {
            const auto color = static_cast<NoteColor>(i);
            NoteFields f = fields(1, 2, 3, 4, "x", 5, 6, true, 7);
            f.color = color;
            const std::string rec = tb::writeNoteRecord(f);
            const std::string nine = "1,2,3,4,\"x\",5,6,#TRUE#,7";
            const std::string item = std::string(",\"color=") + tb::noteColorToken(color) + "\"";
            QCOMPARE(bytes(rec), bytes(nine + (color == NoteColor::Yellow ? "" : item) + "\r\n"));
            NoteFields back = sentinel();
            QCOMPARE(tb::readNoteRecord(rec, back), 9);
            compare(back, f);
        }
        // Token lookup is case-sensitive and rejects an empty token.
        QVERIFY(!tb::noteColorFromToken("").has_value());
        QVERIFY(!tb::noteColorFromToken("Dark").has_value());
    }

    void sameSettings() {
        const NoteFields a = fields(1, 2, 3, 4, "x", 5, 6, false, 7);
        NoteFields b = fields(9, 9, 9, 9, "other text", 9, 9, true, 9);
        // a and b differ in all nine items, yet their colour, onTop and unknown items match.
        QVERIFY(tb::sameSettings(a, b)); // only the settings after the ninth count
        NoteFields c = b;
        c.color = NoteColor::Dark;
        QVERIFY(!tb::sameSettings(a, c));
        c = b;
        c.onTop = true;
        QVERIFY(!tb::sameSettings(a, c));
        c = b;
        c.unknownItems = {"\"later=1\""};
        QVERIFY(!tb::sameSettings(a, c));
        NoteFields d = c;
        d.unknownItems = {"\"later=2\""};
        // Unknown items are compared by their bytes, not only by whether there are any.
        QVERIFY(!tb::sameSettings(c, d));
    }

    // A float is written in its shortest form of at most seven significant digits, with no
    // trailing ".0" on whole numbers.
    void singles_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 6000.0f << "6000";
        QTest::newRow("half") << 4800.5f << "4800.5";
        // 12001 / 2 is 6000.5, which a float holds exactly.
        QTest::newRow("odd screen height halved") << 12001.0f / 2 << "6000.5";
        QTest::newRow("zero") << 0.0f << "0";
        // 0.1f is not exact in binary, but seven significant digits are too few to show the
        // difference.
        QTest::newRow("fraction") << 0.1f << "0.1";
        QTest::newRow("negative") << -7.25f << "-7.25";
        // 1234567.8 needs eight digits, so it rounds to 1234568.
        QTest::newRow("seven digits at most") << 1234567.8f << "1234568";
    }
    void singles() {
        QFETCH(float, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(tb::formatSingle(value)), expected);
    }

    void welcomeRecord() {
        // The writer puts items in call order, writes singles in the form formatSingle gives,
        // quotes the text, and finish ends the record with CR LF.
        const std::string rec = tb::RecordWriter()
                                    .single(6000.5f)
                                    .single(9600.0f)
                                    .integer(2550)
                                    .integer(3435)
                                    .text("Hello")
                                    .finish();
        QCOMPARE(bytes(rec), QByteArray("6000.5,9600,2550,3435,\"Hello\"\r\n"));
        NoteFields f = sentinel();
        // Only five items were written, so five are read and the rest keep their sentinel values.
        QCOMPARE(tb::readNoteRecord(rec, f), 5);
        QCOMPARE(f.noteTop, 6000); // the half goes to the even neighbour
        QCOMPARE(f.noteLeft, 9600);
    }

    void anyTextRoundTrips() {
        // Every byte value, quotes and line breaks included, comes back.
        std::string all;
        // One text holds all 256 byte values, zero, quote, CR and LF among them.
        for (int i = 0; i < 256; ++i)
            all += static_cast<char>(i);
        // The short texts are edge cases: quotes only, which double to six, a lone quote, quotes
        // beside line ends, and commas around a line break.
        for (const std::string& text : {all, std::string("\"\"\""), std::string("\""),
                                        std::string("a\"\r\n\"b"), std::string(",\r\n,")}) {
            NoteFields f = fields(1, 2, 3, 4, text, 5, 6, true, 7);
            NoteFields back = sentinel();
            QCOMPARE(tb::readNoteRecord(tb::writeNoteRecord(f), back), 9);
            compare(back, f);
        }
    }
};

QTEST_APPLESS_MAIN(TestNoteRecord)
#include "test_noterecord.moc"
