// The vendor page reaches the desktop's browser: a double-click on the tray
// icon, arriving as the icon's callback message, and a click on a note's
// link both end in a real browser start. A stub browser records what it got.
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "platform/user32.h"
#include "tray/systray.h"

using namespace tb::platform;

namespace {

class TrayMain : public tb::frmMain {
  protected:
    void OnLoad() override { MakeTray(); }
};

QByteArray waitForFile(const QString& path) {
    QFile f(path);
    for (int i = 0; i < 100 && !f.exists(); ++i)
        QTest::qWait(50);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed();
}

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString record_;
    TrayMain* main_ = nullptr;

  private slots:
    void initTestCase() {
        if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            QSKIP("xdg-open is installed: the desktop, not $BROWSER, picks the browser here");
        // The stub browser writes the address it was asked to open.
        record_ = dir_.filePath(QStringLiteral("opened"));
        const QString stub = dir_.filePath(QStringLiteral("browser"));
        QFile f(stub);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" > '%1'\n").arg(record_).toUtf8());
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        qputenv("BROWSER", stub.toUtf8());
        tb::trayMode = true;
        main_ = new TrayMain;
        main_->notePath = dir_.path();
        main_->Load();
    }

    void init() { QFile::remove(record_); }

    void doubleClickOnTheIconOpensTheHomePage_data() {
        QTest::addColumn<int>("mouseMessage");
        QTest::newRow("left double-click") << int(WM_LBUTTONDBLCLK);
        QTest::newRow("right double-click") << int(WM_RBUTTONDBLCLK);
    }
    void doubleClickOnTheIconOpensTheHomePage() {
        QFETCH(int, mouseMessage);
        // As the tray delivers it: the callback message with the icon id and
        // the mouse message.
        PostMessageA(hwndOf(main_), tb::TRAY_CALLBACK_MESSAGE, 0, mouseMessage);
        QCOMPARE(waitForFile(record_), QByteArray("http://www.larkspursoft.example/home.html?fn"));
    }

    void middlePressOpensNothing() {
        PostMessageA(hwndOf(main_), tb::TRAY_CALLBACK_MESSAGE, 0, WM_MBUTTONDOWN);
        QTest::qWait(500);
        QVERIFY(!QFile::exists(record_));
    }

    void noteLinkOpensTheHomePage() {
        tb::frmNote* note = main_->openNoteFile(QStringLiteral("link.txt"));
        QTest::mouseClick(note->Label1, Qt::LeftButton);
        QCOMPARE(waitForFile(record_), QByteArray("http://www.larkspursoft.example/home.html?fn"));
    }
};

QTEST_MAIN(TestBrowser)
#include "test_browser.moc"
