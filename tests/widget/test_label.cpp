// A label sized to its caption, on the offscreen platform: the program
// keeps the sizes it has measured, and each label must still come out the
// size a label measured afresh has, whatever captions and fonts came before.
#include <QtTest>

#include <QFont>
#include <QLabel>
#include <QWidget>

#include "platform/forms.h"

using tb::platform::Label;

namespace {

// What a plain label measured from scratch comes to.
QSize measuredAfresh(const QFont& font, const QString& caption) {
    QWidget parent;
    QLabel label(&parent);
    label.setWordWrap(false);
    label.setTextFormat(Qt::PlainText);
    label.setFont(font);
    label.setText(caption);
    label.adjustSize();
    return label.size();
}

QFont fontOf(double points, bool underline) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setUnderline(underline);
    return f;
}

} // namespace

class TestLabel : public QObject {
    Q_OBJECT

  private slots:
    // Captions and fonts in turns that share one or the other: a size
    // measured for one caption or font must never be given to another.
    void sizedToCaption() {
        struct Step {
            QString caption;
            double points;
            bool underline;
        };
        const Step steps[] = {
            {QStringLiteral("click for cool stuff"), 8.25, true},
            {QStringLiteral("click for cool stuff"), 8.25, true},
            {QStringLiteral("click for cool stuff"), 14, true},
            {QStringLiteral("Visit Larkspur Softworks"), 8.25, true},
            {QStringLiteral("click for cool stuff"), 8.25, false},
            {QStringLiteral("W"), 8.25, true},
            {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 8.25, true},
            {QString(), 8.25, true},
            {QStringLiteral("click for cool stuff"), 8.25, true},
        };
        QWidget parent;
        Label shared(&parent);
        for (const Step& s : steps) {
            const QFont font = fontOf(s.points, s.underline);
            const QSize expected = measuredAfresh(font, s.caption);
            // A new label, as each note has, and one label given caption
            // after caption, as a note's is when it loads.
            Label fresh(&parent);
            fresh.setFont(font);
            fresh.SetCaption(s.caption);
            QCOMPARE(fresh.size(), expected);
            shared.setFont(font);
            shared.SetCaption(s.caption);
            QCOMPARE(shared.size(), expected);
            QCOMPARE(shared.Caption(), s.caption);
        }
    }
};

QTEST_MAIN(TestLabel)
#include "test_label.moc"
