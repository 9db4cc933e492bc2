// The language the program takes from the system, as the program takes it
// at start: run once per case by the test set-up, with the user's language
// settings in the environment (on Linux LANGUAGE, under Wine the display
// language Wine takes from LC_ALL) and the language expected in
// TB_EXPECT_LANGUAGE. The tray menu then reads in that language.
#include <QtTest>

#include <QMenu>

#include "app/commands.h"
#include "platform/language.h"

#include "notefixture.h"

class TestSystemLanguage : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT
    std::unique_ptr<tb::platform::Form> keepAlive_;

  private slots:
    void initTestCase() { keepAlive_ = tbtest::keepProgramAlive(); }

    void trayMenuInTheUsersLanguage() {
        const QString expected = qEnvironmentVariable("TB_EXPECT_LANGUAGE");
        QVERIFY2(!expected.isEmpty(), "TB_EXPECT_LANGUAGE names the language expected");
        QCOMPARE(tb::platform::useUserLanguage(), expected);

        tb::trayMode = true;
        QVERIFY(openFolder());
        start({});
        QMenu menu;
        QVERIFY(tb::platform::fillMenu(menu, main_->trayMenu));
        QStringList shown, english;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator()) continue;
            shown << a->text();
        }
        for (const tb::CommandInfo& c : tb::commandTable())
            if (c.trayCaption) english << QString::fromLatin1(c.trayCaption);
        QCOMPARE(shown.size(), english.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // In the language expected: English only when English is.
            QCOMPARE(shown[i] == english[i], expected == u"en");
        }
        main_->Unload();
        closeFolder();
    }
};

QTEST_MAIN(TestSystemLanguage)
#include "test_system_language.moc"
