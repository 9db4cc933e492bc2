// Where a note's parts go, from its client size and font size.
#include <QtTest>

#include "notes/layout.h"

using namespace tb::layout;

Q_DECLARE_METATYPE(tb::layout::Box)
Q_DECLARE_METATYPE(tb::layout::Point)

namespace QTest {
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
        QTest::newRow("smallest note: text box below zero high")
            << false << 720.0 << 240.0 << 10.0 << Box{120, 360, 480, -240} << -645.0
            << Point{480, 0} << Point{480, 0} << 240.0 << -1.0;
        // The text box follows the whole-twip client area, half to even;
        // the grip follows the window's exact corner.
        QTest::newRow("half twips")
            << false << 3060.5 << 2505.5 << 10.0 << Box{120, 360, 2820, 2026} << 1695.0
            << Point{2820.5, 2265.5} << Point{2820.5, 0} << 240.0 << -1.0;
        QTest::newRow("strip, 10 points")
            << true << 4500.0 << 240.0 << 10.0 << Box{240, 0, 3780, 240} << 2775.0 << Point{4260, 0}
            << Point{4260, 0} << 240.0 << 240.0;
        QTest::newRow("strip, 8 points: lower than the grip")
            << true << 4500.0 << 192.0 << 8.0 << Box{240, 0, 3780, 240} << 2775.0
            << Point{4260, -48} << Point{4260, 0} << 192.0 << 192.0;
        QTest::newRow("strip, 24 points")
            << true << 720.0 << 576.0 << 24.0 << Box{240, 0, 0, 240} << -1005.0 << Point{480, 336}
            << Point{480, 0} << 576.0 << 576.0;
    }
    void layout() {
        QFETCH(bool, up);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, font);
        const NoteLayout l = noteLayout({up, width, height, font, 1245});
        QTEST(l.text, "text");
        QTEST(l.labelLeft, "labelLeft");
        QCOMPARE(l.labelShown, !up);
        QTEST(l.grip, "grip");
        QTEST(l.gripOnRoll, "gripOnRoll");
        QCOMPARE(l.minWidth, 720.0);
        QCOMPARE(l.maxWidth, kNoLimit);
        QTEST(l.minHeight, "minHeight");
        QTEST(l.maxHeight, "maxHeight");
    }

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
