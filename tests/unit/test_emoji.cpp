// Which parts of a text are emoji, and what stays with each.
#include <QtTest>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "platform/emoji.h"
#include "platform/forms.h"

using tb::platform::emojiRuns;
using tb::platform::TextRun;
using Runs = std::vector<TextRun>;
// Declared as a metatype so that a vector of TextRun can be a data column.
Q_DECLARE_METATYPE(Runs)

// Where the box's text is drawn in the colour emoji font `family`:
// "START+LENGTH" ranges in each block, blocks apart by '|'.
QString emojiRangesOf(const tb::platform::TextBox& box, const QString& family) {
    // Collects, for each block, the format ranges whose font families are exactly the given
    // family; a block with none adds an empty item, so "|2+2|" means three blocks with the emoji
    // only in the second.
    QStringList blocks;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next()) {
        QStringList r;
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            if (f.format.fontFamilies().toStringList() == QStringList{family})
                r << QStringLiteral("%1+%2").arg(f.start).arg(f.length);
        blocks << r.join(u' ');
    }
    return blocks.join(u'|');
}

class TestEmoji : public QObject {
    Q_OBJECT

  private slots:
    void runs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Runs>("runs");
        QTest::newRow("plain text") << u"Buy milk, 2 × 3 ©"_qs << Runs{};
        // Runs count UTF-16 units: the smiley is a surrogate pair, so it starts at 3 with length
        // 2.
        QTest::newRow("a smiley") << u"hi \U0001F600!"_qs << Runs{{3, 2}};
        // The text variation selector FE0E turns the smiley into text, so no run.
        QTest::newRow("a smiley asked as text") << u"\U0001F600\uFE0E"_qs << Runs{};
        QTest::newRow("heart, text by default") << u"\u2764"_qs << Runs{};
        // The emoji selector FE0F is kept in the run: heart plus selector gives {2,2}.
        QTest::newRow("heart asked as emoji") << u"I \u2764\uFE0F it"_qs << Runs{{2, 2}};
        QTest::newRow("watch, emoji by default") << u"\u231A"_qs << Runs{{0, 1}};
        // The skin tone modifier stays with its emoji: two surrogate pairs give length 4.
        QTest::newRow("thumbs up, medium skin tone") << u"\U0001F44D\U0001F3FD ok"_qs << Runs{{0, 4}};
        // Joined by zero width joiners, 2+1+2+1+2 = 8 units form one run; the full stop stays out.
        QTest::newRow("family joined") << u"\U0001F468\u200D\U0001F469\u200D\U0001F467."_qs
                                       << Runs{{0, 8}};
        // A joiner before plain text is not kept: the run is the man alone, {0,2}.
        QTest::newRow("a joiner to plain text ends the run") << u"\U0001F468\u200Dx"_qs
                                                             << Runs{{0, 2}};
        QTest::newRow("flag: two regional indicators") << u"\U0001F1EB\U0001F1F7"_qs
                                                       << Runs{{0, 4}};
        // Digit, FE0F and keycap mark give 3 units; digits and signs alone are plain text.
        QTest::newRow("keycap one") << u"1\uFE0F\u20E3 2"_qs << Runs{{0, 3}};
        QTest::newRow("a digit alone") << u"1 2 # *"_qs << Runs{};
        // The black flag, five tags and the cancel tag are seven surrogate pairs: 14 units.
        QTest::newRow("subdivision flag with tags")
            << u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F"_qs
            << Runs{{0, 14}};
        // Emoji side by side join into one run {0,4}; the space splits off {5,2}.
        QTest::newRow("two side by side, one apart")
            << u"\U0001F600\U0001F601 \U0001F602"_qs << Runs{{0, 4}, {5, 2}};
        // A lone high surrogate forms no emoji and no run.
        QTest::newRow("a lone surrogate") << QString(QChar(0xD83D)) + u"a"_qs << Runs{};
        QTest::newRow("variation selector at the end") << u"\u2764"_qs + QChar(0xFE0F)
                                                       << Runs{{0, 2}};
    }
    void runs() {
        QFETCH(QString, text);
        QFETCH(Runs, runs);
        const Runs got = emojiRuns(text);
        QStringList seen;
        for (const TextRun& r : got)
            seen << QStringLiteral("%1+%2").arg(r.start).arg(r.length);
        // The failure message shows the runs as found, in the same "START+LENGTH" form.
        QVERIFY2(got == runs, qPrintable(seen.join(u' ')));
    }

    // The text box gives the emoji the colour font as the text changes, and
    // the text it hands back is untouched.
    void textBoxFollowsTheText() {
        const QString family = tb::platform::colourEmojiFamily();
        // Both box tests need a colour emoji family and skip without one.
        if (family.isEmpty()) QSKIP("no colour emoji font installed (fonts-noto-color-emoji)");
        tb::platform::TextBox box(nullptr);
        auto emojiRanges = [&box, &family] { return emojiRangesOf(box, family); };
        const QString text = u"ok 👍🏽"_qs;
        // "ok " is 3 units and the thumb with its tone 4, hence 3+4.
        box.SetText(text);
        QCOMPARE(emojiRanges(), QStringLiteral("3+4"));
        QTextCursor c(box.document());
        c.insertText(QStringLiteral("so "));
        QCOMPARE(emojiRanges(), QStringLiteral("6+4"));
        c.movePosition(QTextCursor::End);
        // The heart and FE0F right after the thumb join its range: 4+2 = 6 units.
        c.insertText(u"❤️"_qs);
        QCOMPARE(emojiRanges(), QStringLiteral("6+6"));
        // Text gives back the typed text unchanged, whatever fonts the layout uses.
        QCOMPARE(box.Text(), u"so ok 👍🏽❤️"_qs);
        box.SetText(QStringLiteral("none left"));
        QCOMPARE(emojiRanges(), QString());
    }

    // Over many lines: a line split, joined, cleared of its emoji and given
    // it back by undo has the colour font exactly where its emoji are.
    void textBoxFollowsLinesSplitAndJoined() {
        const QString family = tb::platform::colourEmojiFamily();
        if (family.isEmpty()) QSKIP("no colour emoji font installed (fonts-noto-color-emoji)");
        tb::platform::TextBox box(nullptr);
        auto emojiRanges = [&box, &family] { return emojiRangesOf(box, family); };
        auto cursorAt = [&box](int position) {
            QTextCursor c(box.document());
            c.setPosition(position);
            return c;
        };
        // Each \r\n starts a new block, and Text gives \r\n back between blocks.
        box.SetText(u"plain\r\nb 👍\r\nlast"_qs);
        QCOMPARE(emojiRanges(), QStringLiteral("|2+2|"));
        // Blocks are "plain" at 0 to 4, a separator at 5, then "b " at 6 and 7, so 8 is the emoji,
        // now at the start of its own block.
        cursorAt(8).insertBlock(); // "b " | "👍"
        QCOMPARE(emojiRanges(), QStringLiteral("||0+2|"));
        // Position 9 starts the new block; deleting the character before it removes the separator.
        cursorAt(9).deletePreviousChar(); // joined again
        QCOMPARE(emojiRanges(), QStringLiteral("|2+2|"));
        cursorAt(2).insertBlock(); // "pl" | "ain"
        QCOMPARE(emojiRanges(), QStringLiteral("||2+2|"));
        // After the split at 2, "b " starts at 7, so the emoji's two units are 9 and 10.
        QTextCursor emoji = cursorAt(9);
        emoji.setPosition(11, QTextCursor::KeepAnchor);
        QCOMPARE(emoji.selectedText(), u"👍"_qs);
        emoji.removeSelectedText();
        QCOMPARE(emojiRanges(), QStringLiteral("|||"));
        box.document()->undo();
        QCOMPARE(emojiRanges(), QStringLiteral("||2+2|"));
        // Position 11 is now the separator after the emoji; deleting it leaves three blocks with
        // the emoji still at 2+2.
        cursorAt(11).deleteChar(); // the emoji's line joined to the last
        QCOMPARE(emojiRanges(), QStringLiteral("||2+2"));
        QCOMPARE(box.Text(), u"pl\r\nain\r\nb 👍last"_qs);
    }
};

QTEST_MAIN(TestEmoji)
#include "test_emoji.moc"
