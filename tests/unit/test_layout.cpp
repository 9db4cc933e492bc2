// Where a note's parts go, from its client size and font size.
#include <QtTest>

#include "notes/layout.h"

using namespace tb::layout;

// Box and Point must be registered as metatypes so they can be test data columns and be read back
// with QFETCH and QTEST.
Q_DECLARE_METATYPE(tb::layout::Box)
Q_DECLARE_METATYPE(tb::layout::Point)

namespace QTest {
// With these toString specializations, a failed QCOMPARE or QTEST prints the Box or Point values.
// QtTest frees the qstrdup copy.
template <> char* toString(const Box& b) {
    return qstrdup(QStringLiteral("(%1, %2, %3, %4)")
                       .arg(b.left)
                       .arg(b.top)
                       .arg(b.width)
                       .arg(b.height)
                       .toUtf8()
                       .constData());
}
template <> char* toString(const Point& p) {
    return qstrdup(QStringLiteral("(%1, %2)").arg(p.x).arg(p.y).toUtf8().constData());
}
} // namespace QTest

class TestLayout : public QObject {
    Q_OBJECT

  private slots:
    // In the rows that are not strips, the text box spans width − 240 by height − 480 from (120,
    // 360). For 3060 × 2505 that gives 2820 × 2025. The label's left is width − 120 − 1245, so
    // 1695. The grip is at (width − 240, height − 240).
    void layout_data() {
        QTest::addColumn<bool>("up");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("font");
        QTest::addColumn<Box>("text");
        QTest::addColumn<double>("labelLeft");
        QTest::addColumn<Point>("grip");
        QTest::addColumn<Point>("gripOnRoll");
        QTest::addColumn<double>("minHeight");
        QTest::addColumn<double>("maxHeight");
        // Label 1245 twips wide in every row.
        QTest::newRow("design size")
            << false << 3060.0 << 2505.0 << 9.75 << Box{120, 360, 2820, 2025} << 1695.0
            << Point{2820, 2265} << Point{2820, 0} << 240.0 << -1.0;
        // A 720 × 240 note leaves 240 − 360 − 120 = −240 for the text height. This row expects
        // that value as it is, not raised to zero.
        QTest::newRow("smallest note: text box below zero high")
            << false << 720.0 << 240.0 << 10.0 << Box{120, 360, 480, -240} << -645.0
            << Point{480, 0} << Point{480, 0} << 240.0 << -1.0;
        // The text box follows the whole-twip client area, half to even;
        // the grip follows the window's exact corner.
        QTest::newRow("half twips")
            << false << 3060.5 << 2505.5 << 10.0 << Box{120, 360, 2820, 2026} << 1695.0
            << Point{2820.5, 2265.5} << Point{2820.5, 0} << 240.0 << -1.0;
        // In the strip rows, the text box is {240, 0, width − 720, 240} and the label's left is
        // width − 480 − 1245. For 4500 that gives 3780 and 2775. The minimum and maximum height
        // both equal the strip height for the font.
        QTest::newRow("strip, 10 points")
            << true << 4500.0 << 240.0 << 10.0 << Box{240, 0, 3780, 240} << 2775.0 << Point{4260, 0}
            << Point{4260, 0} << 240.0 << 240.0;
        // The grip stays at height − 240, here 192 − 240 = −48. When rolled, it is at y 0 instead.
        QTest::newRow("strip, 8 points: lower than the grip")
            << true << 4500.0 << 192.0 << 8.0 << Box{240, 0, 3780, 240} << 2775.0
            << Point{4260, -48} << Point{4260, 0} << 192.0 << 192.0;
        // Here width − 720 is 720 − 720, so the text box is 0 wide. The label's left is 720 − 1725
        // = −1005.
        QTest::newRow("strip, 24 points")
            << true << 720.0 << 576.0 << 24.0 << Box{240, 0, 0, 240} << -1005.0 << Point{480, 336}
            << Point{480, 0} << 576.0 << 576.0;
    }
    void layout() {
        QFETCH(bool, up);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, font);
        // Each row uses a label 1245 wide. The label is expected to be shown only when the note is
        // not up.
        const NoteLayout l = noteLayout({up, width, height, font, 1245});
        QTEST(l.text, "text");
        QTEST(l.labelLeft, "labelLeft");
        QCOMPARE(l.labelShown, !up);
        QTEST(l.grip, "grip");
        QTEST(l.gripOnRoll, "gripOnRoll");
        // The width limits are the same for every row: at least 720 and no upper limit.
        QCOMPARE(l.minWidth, 720.0);
        QCOMPARE(l.maxWidth, kNoLimit);
        QTEST(l.minHeight, "minHeight");
        QTEST(l.maxHeight, "maxHeight");
    }

    void placeInReach_data() {
        QTest::addColumn<Box>("note");
        QTest::addColumn<QList<Box>>("areas");
        QTest::addColumn<Point>("shown");
        // A 1024 x 768 screen with a 28 px panel at the bottom; a second,
        // 1280 x 1024, to its right.
        const Box small{0, 0, 1024, 740};
        const Box second{1024, 0, 1280, 1024};
        const QList<Box> one{small}, two{small, second};
        // In these rows, screen areas are the usable parts, so the first screen ends at 740 above
        // its 28 px panel. A note is kept where it is when its top-left 64 × 24 corner lies inside
        // one area.
        QTest::newRow("in reach") << Box{100, 100, 204, 167} << one << Point{100, 100};
        QTest::newRow("partly off the right edge, '?' and strip in reach")
            << Box{950, 100, 204, 167} << one << Point{950, 100};
        // If the note is moved, it goes wholly inside the area: 1024 − 204 = 820 and 740 − 167 =
        // 573.
        QTest::newRow("saved on a bigger screen")
            << Box{1920, 1080, 204, 167} << one << Point{820, 573};
        QTest::newRow("top above the screen") << Box{100, -10, 204, 167} << one << Point{100, 0};
        QTest::newRow("'?' under the panel") << Box{100, 730, 204, 167} << one << Point{100, 573};
        QTest::newRow("left of the screen") << Box{-300, 100, 204, 167} << one << Point{0, 100};
        QTest::newRow("on the second screen")
            << Box{1500, 900, 204, 167} << two << Point{1500, 900};
        // The note is pulled back onto the second screen: 1024 + 1280 − 204 = 2100 and 1024 − 167
        // = 857.
        QTest::newRow("past the second screen")
            << Box{2400, 900, 204, 167} << two << Point{2100, 857};
        QTest::newRow("'?' and strip across both screens")
            << Box{1000, 100, 204, 167} << two << Point{1000, 100};
        QTest::newRow("strip across the screens, partly below the first")
            << Box{1000, 730, 204, 167} << two << Point{820, 573};
        QTest::newRow("mirrored screens") << Box{100, 100, 204, 167} << QList<Box>{small, small}
                                          << Point{100, 100};
        QTest::newRow("second screen gone") << Box{1500, 900, 204, 167} << one << Point{820, 573};
        // Only the x that is out of reach changes: 1024 − 300 = 724. The y of 100 already fits.
        QTest::newRow("a strip") << Box{1920, 100, 300, 16} << one << Point{724, 100};
        // With no areas to place it in, the note keeps its position.
        QTest::newRow("no screen at all")
            << Box{5000, 5000, 204, 167} << QList<Box>{} << Point{5000, 5000};
    }
    void placeInReach() {
        QFETCH(Box, note);
        QFETCH(QList<Box>, areas);
        // The last argument is the part of the note, 64 × 24 from its top-left, that must stay on
        // a screen.
        QTEST(tb::layout::placeInReach(note, std::vector<Box>(areas.begin(), areas.end()),
                                       Point{64, 24}),
              "shown");
    }

    // These rows show 24 twips per point: 8 × 24 = 192 and 9.75 × 24 = 234.
    void stripHeightFollowsTheFont_data() {
        QTest::addColumn<double>("font");
        QTest::addColumn<double>("height");
        QTest::newRow("8") << 8.0 << 192.0;
        QTest::newRow("9.75, the design font") << 9.75 << 234.0;
        QTest::newRow("24") << 24.0 << 576.0;
    }
    void stripHeightFollowsTheFont() {
        QFETCH(double, font);
        QTEST(stripHeight(font), "height");
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
