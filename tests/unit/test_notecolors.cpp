// The note colours: readable on every note, named apart in the menu, and the
// '?' drawn on each note's own ground.
#include <QtTest>
#include <cmath>

#include "notes/notecolors.h"
#include "notes/notepictures.h"

using tb::NoteColor;
using tb::NotePalette;

Q_DECLARE_METATYPE(QRgb)

namespace {

// WCAG 2 relative luminance: sRGB channels linearised, then weighted.
double luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestNoteColors : public QObject {
    Q_OBJECT
  private slots:
    void contrastIsMeasuredRightly() {
        // Known values: the extremes, and the ratios published for grays.
        QCOMPARE(std::round(contrast(0xFFFFFF, 0x000000) * 100) / 100, 21.0);
        QCOMPARE(contrast(0x123456, 0x123456), 1.0);
        QCOMPARE(std::round(contrast(0x767676, 0xFFFFFF) * 100) / 100, 4.54);
        QCOMPARE(std::round(contrast(0x777777, 0xFFFFFF) * 100) / 100, 4.48);
    }

    void readable_data() {
        QTest::addColumn<QRgb>("fore");
        QTest::addColumn<QRgb>("back");
        QTest::addColumn<double>("least");
        for (const NotePalette& p : tb::notePalettes()) {
            const QByteArray name = QByteArray(p.menuCaption).replace("&", "");
            QTest::addRow("%s: default text on the text box", name.constData())
                << p.defaultText << p.textBox << 4.5;
            QTest::addRow("%s: default text on the background", name.constData())
                << p.defaultText << p.background << 4.5;
            QTest::addRow("%s: link on the background", name.constData())
                << p.link << p.background << 4.5;
            // The hover lasts while the pointer rests on the label; the yellow
            // note's bright red (3.8:1) is the look notes always had. 3:1 is
            // the floor for large text.
            QTest::addRow("%s: link under the pointer", name.constData())
                << p.linkHover << p.background << 3.0;
        }
    }
    void readable() {
        QFETCH(QRgb, fore);
        QFETCH(QRgb, back);
        QFETCH(double, least);
        const double ratio = contrast(fore, back);
        QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                .arg(fore, 6, 16, QLatin1Char('0'))
                                                .arg(back, 6, 16, QLatin1Char('0'))
                                                .arg(ratio, 0, 'f', 2)));
    }

    void table() {
        const auto all = tb::notePalettes();
        QCOMPARE(int(all.size()), tb::kNoteColorCount);
        // Yellow, the default, first and as notes have always looked.
        const NotePalette& y = all.front();
        QCOMPARE(y.color, NoteColor{});
        QCOMPARE(y.background, QRgb(0xFFFF80));
        QCOMPARE(y.textBox, QRgb(0xFFFFC0));
        QCOMPARE(y.questionGround, QRgb(0xFFFF80));
        QCOMPARE(y.grip, QRgb(0xFFFFC0));
        QCOMPARE(y.link, QRgb(0x0000FF));
        QCOMPARE(y.linkHover, QRgb(0xFF0000));
        // As the label takes them: blue and red in the controls' own order.
        QCOMPARE(tb::oleColor(y.link), 0xFF0000);
        QCOMPARE(tb::oleColor(y.linkHover), 0x0000FF);
        QCOMPARE(tb::oleColor(0x8AB4F8), 0xF8B48A);

        QSet<int> colors;
        QSet<QChar> keys;
        for (const NotePalette& p : all) {
            colors.insert(int(p.color));
            QCOMPARE(&tb::notePalette(p.color), &p);
            // One access key each, none shared within the submenu.
            const QString caption = QString::fromUtf8(p.menuCaption);
            QCOMPARE(caption.count(QLatin1Char('&')), 1);
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            QVERIFY(amp + 1 < caption.size());
            const QChar key = caption.at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(caption));
            keys.insert(key);
        }
        QCOMPARE(colors.size(), tb::kNoteColorCount);
        // One of them is dark: light text on a dark ground.
        QVERIFY(std::any_of(all.begin(), all.end(), [](const NotePalette& p) {
            return luminance(p.background) < 0.1 && luminance(p.defaultText) > 0.5;
        }));
    }

    void questionMarkOnEachGround() {
        for (const qreal dpr : {1.0, 2.0}) {
            for (const NotePalette& p : tb::notePalettes()) {
                const QImage img = tb::questionMarkPicture(dpr, QColor(p.questionGround)).toImage();
                QCOMPARE(img.size(), QSize(16, 16) * dpr);
                QCOMPARE(img.pixel(0, 0), QColor(p.questionGround).rgb());
                QCOMPARE(img.pixel(img.width() - 1, img.height() - 1),
                         QColor(p.questionGround).rgb());
            }
        }
        // The yellow note's picture is the one drawn without a ground given.
        QCOMPARE(
            tb::questionMarkPicture(1, QColor(tb::notePalette(NoteColor::Yellow).questionGround))
                .toImage(),
            tb::questionMarkPicture(1).toImage());
    }
};

QTEST_MAIN(TestNoteColors)
#include "test_notecolors.moc"
