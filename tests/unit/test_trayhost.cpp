// The place a StatusNotifierItem host passes with a click, as Qt's item
// reports it on its tray logging category just before it emits activated():
// taken once, only while fresh, and kept off standard error.
#include <QtTest>

#include <QLoggingCategory>

#include "platform/trayhost.h"

namespace {
QStringList g_printed;
void recordPrinted(QtMsgType, const QMessageLogContext& context, const QString& text) {
    g_printed << QStringLiteral("%1: %2").arg(QString::fromLatin1(context.category), text);
}
} // namespace

// Made before the watch starts, as Qt makes its own.
Q_LOGGING_CATEGORY(lcHostTray, "qt.qpa.tray")
Q_LOGGING_CATEGORY(lcOther, "tackbloom.test")

class TestTrayHost : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        qInstallMessageHandler(recordPrinted);
        QVERIFY(!lcHostTray().isDebugEnabled());
        tb::platform::watchTrayHostClicks();
        tb::platform::watchTrayHostClicks(); // once is once
    }

    void init() {
        tb::platform::takeTrayHostClick();
        g_printed.clear();
    }

    // What Qt's item logs for Activate, ContextMenu and SecondaryActivate:
    // the two numbers; anything else on the category is no place.
    void logged_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("isPlace");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("a place") << "555 400" << true << QPoint(555, 400);
        QTest::newRow("left of the first screen") << "-20 7" << true << QPoint(-20, 7);
        QTest::newRow("a scroll") << "3 \"vertical\"" << false << QPoint();
        QTest::newRow("other words") << "registered 1 2" << false << QPoint();
        QTest::newRow("one number") << "12" << false << QPoint();
    }
    void logged() {
        QFETCH(QString, message);
        QFETCH(bool, isPlace);
        QFETCH(QPoint, place);
        QVERIFY(lcHostTray().isDebugEnabled());
        qCDebug(lcHostTray).noquote() << message;
        const std::optional<QPoint> taken = tb::platform::takeTrayHostClick();
        QCOMPARE(taken.has_value(), isPlace);
        if (isPlace) QCOMPARE(*taken, place);
        // Once: the next click may come from a tray that passes no place.
        QCOMPARE(tb::platform::takeTrayHostClick(), std::nullopt);
        // Switched on for the program's sake, not printed.
        QCOMPARE(g_printed, QStringList());
    }

    // Other categories print as before.
    void othersPrinted() {
        qCWarning(lcOther) << 1 << 2;
        QCOMPARE(g_printed, QStringList{"tackbloom.test: 1 2"});
        QCOMPARE(tb::platform::takeTrayHostClick(), std::nullopt);
    }

    // A place not taken by the click it came with is not given to a later
    // one.
    void stale() {
        qCDebug(lcHostTray) << 10 << 20;
        QTest::qWait(2200);
        QCOMPARE(tb::platform::takeTrayHostClick(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestTrayHost)
#include "test_trayhost.moc"
