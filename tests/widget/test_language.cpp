// The program in the user's language: every text a user reads goes through
// translation (a translation that marks every text leaves none unmarked),
// each shipped translation is complete with its placeholders, plural forms
// and access keys intact, the language is chosen from the user's, the
// welcome note is written in it without a character lost, and a
// right-to-left language turns the menus while a note keeps its own layout.
#include <QtTest>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTranslator>
#include <QXmlStreamReader>

#include "app/commands.h"
#include "find/findwindow.h"
#include "platform/language.h"
#include "platform/notify.h"
#include "store/noterecord.h"
#include "store/notetext.h"
#include "store/savehooks.h"

#include "notefixture.h"

using tb::frmNote;
using tbtest::placedNote;
using tbtest::settle;

namespace {

const QStringList kShipped = {u"de"_qs, u"fr"_qs, u"es"_qs, u"pt_BR"_qs, u"it"_qs,
                              u"pl"_qs, u"ru"_qs, u"ja"_qs, u"zh_CN"_qs};

// The texts of a menu and of its submenus, one list per menu.
void collectMenus(QMenu* menu, QList<QList<QAction*>>& out) {
    QList<QAction*> items;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        items << a;
        if (a->menu()) collectMenus(a->menu(), out);
    }
    out << items;
}

// What a user may read of a window and its controls.
QStringList textsOf(QWidget* window) {
    QStringList out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->isWindow()) out << w->windowTitle();
        out << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->placeholderText();
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
    }
    out.removeAll(QString());
    return out;
}

// A menu item's access key, lower case; none when it has none.
QString accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text.mid(i + 1, 1).toLower();
    }
    return {};
}

// The placeholders of a text, sorted: %1 to %9 and %n.
QStringList placeholders(const QString& text) {
    static const QRegularExpression mark(QStringLiteral("%[1-9n]"));
    QStringList out;
    for (const QRegularExpressionMatch& m : mark.globalMatch(text))
        out << m.captured();
    out.sort();
    return out;
}

struct Message {
    QString context, source;
    bool numerus = false, unfinished = false;
    QStringList translations; // one, or one per plural form
};

QList<Message> readTs(const QString& path, QString* language) {
    QList<Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    QXmlStreamReader xml(&f);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == u"TS") {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == u"name") {
            context = xml.readElementText();
        } else if (name == u"message") {
            out << Message{
                context, {}, xml.attributes().value(QLatin1String("numerus")) == u"yes", false, {}};
        } else if (name == u"source") {
            out.last().source = xml.readElementText();
        } else if (name == u"translation") {
            out.last().unfinished = xml.attributes().value(QLatin1String("type")) == u"unfinished";
            if (!out.last().numerus) out.last().translations << xml.readElementText();
        } else if (name == u"numerusform") {
            out.last().translations << xml.readElementText();
        }
    }
    if (xml.hasError()) out.clear();
    return out;
}

QString tsPath(const QString& language) {
    return QStringLiteral(TB_TRANSLATIONS_DIR "/tackbloom_%1.ts").arg(language);
}

// Plural forms by Qt's rules for each shipped language.
int pluralForms(const QString& language) {
    if (language == u"ja" || language == u"zh_CN") return 1;
    if (language == u"pl" || language == u"ru") return 3;
    return 2;
}

} // namespace

class TestLanguage : public QObject, public tbtest::NotesFolder<> {
    Q_OBJECT
    std::unique_ptr<tb::platform::Form> keepAlive_;
    QTranslator pseudo_;

    // The tray menu as the user gets it.
    std::unique_ptr<QMenu> trayMenu() const {
        auto menu = std::make_unique<QMenu>();
        if (!tb::platform::fillMenu(*menu, main_->trayMenu)) return nullptr;
        return menu;
    }

  private slots:
    void initTestCase() { keepAlive_ = tbtest::keepProgramAlive(); }
    void init() {
        tb::trayMode = true;
        tb::lastNoteLeft = tb::lastNoteTop = 0;
    }
    void cleanup() {
        if (main_) closeFolder();
        QCoreApplication::removeTranslator(&pseudo_);
        tb::platform::useUserLanguage(QLocale(QLocale::English));
        tb::store::savehooks::failPutInPlace.clear();
        tb::platform::tellUserHook = nullptr;
    }

    // Every text of the menus, the notes, the Find window, the tray's tip
    // and the messages comes out of the marking translation marked: a text
    // that does not go through translation, or is missing from the
    // translations, shows unmarked.
    void everyTextGoesThroughTranslation() {
        QVERIFY(pseudo_.load(QStringLiteral(TB_PSEUDO_QM)));
        QCoreApplication::installTranslator(&pseudo_);
        auto marked = [](const QString& text) {
            return text.startsWith(u'⟦') && text.endsWith(u'⟧');
        };
        QStringList unmarked;
        auto check = [&](const QString& where, const QStringList& texts) {
            for (const QString& t : texts)
                if (!marked(t)) unmarked << where + QStringLiteral(": ") + t;
        };

        QVERIFY(openFolder());
        start({{u"a.txt"_qs, placedNote("first line\r\nmore")},
               {u"b.txt"_qs, tbtest::rolledUpNote("rolled")}});
        frmNote* note = main_->noteNamed(u"a.txt"_qs);
        QVERIFY(note);

        // The menus; the font sizes are numbers.
        QList<QList<QAction*>> menus;
        std::unique_ptr<QMenu> tray = trayMenu();
        QVERIFY(tray);
        collectMenus(tray.get(), menus);
        collectMenus(main_->mnuNote, menus);
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        for (const auto& menu : menus)
            for (QAction* a : menu)
                if (!number.match(a->text()).hasMatch()) check(u"menu"_qs, {a->text()});

        // A note, with a save that fails: its warning, the tray's tip and the
        // message the user is given.
        QStringList told;
        tb::platform::tellUserHook = [&](const QString& title, const QString& text) {
            told << title << text;
        };
        tb::store::savehooks::failPutInPlace = u"refused"_qs;
        tbtest::expectSkipped({75});
        note->txtNote->SetText(u"first line\r\nchanged"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!note->saveFailure().isEmpty(), 5000);
        check(u"note"_qs, textsOf(note));
        QVERIFY(!told.isEmpty());
        check(u"message"_qs, told);
        const QString tip = main_->windowTitle();
        QVERIFY2(tip.startsWith(tb::defaultTrayTip()), qPrintable(tip));
        // The tip begins with the vendor's address and the program's name,
        // which no language changes.
        check(u"tray tip"_qs, {tip.mid(tb::defaultTrayTip().size())});
        tb::store::savehooks::failPutInPlace.clear();

        // The Find window, and the words that say what state a note is in.
        main_->runCommand(tb::Command::FindNote);
        settle();
        tb::FindWindow* find = main_->findWindow();
        QVERIFY(find && find->isVisible());
        check(u"Find Note"_qs, textsOf(find));
        auto* list = find->findChild<QListView*>();
        QVERIFY(list);
        bool stateSeen = false;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString states =
                list->model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
            if (states.isEmpty()) continue;
            stateSeen = true;
            for (const QString& word : states.split(u", "_qs))
                check(u"note state"_qs, {word});
        }
        QVERIFY(stateSeen);

        // The welcome note, paragraph by paragraph.
        check(u"welcome"_qs, tb::welcomeText().split(u"\r\n\r\n"_qs));

        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(u'\n')));
        main_->Unload();
    }

    // Each translation: complete, with the English one's messages, its
    // placeholders and its plural forms.
    void translationComplete_data() {
        QTest::addColumn<QString>("language");
        for (const QString& l : kShipped)
            QTest::newRow(qPrintable(l)) << l;
    }
    void translationComplete() {
        QFETCH(QString, language);
        QString english, declared;
        const QList<Message> source = readTs(tsPath(u"en"_qs), &english);
        const QList<Message> translated = readTs(tsPath(language), &declared);
        QVERIFY(!source.isEmpty());
        QCOMPARE(declared, language);
        auto keys = [](const QList<Message>& ms) {
            QStringList k;
            for (const Message& m : ms)
                k << m.context + u'|' + m.source;
            k.sort();
            return k;
        };
        QCOMPARE(keys(translated), keys(source));
        QStringList faults;
        for (const Message& m : translated) {
            const QString where = m.context + QStringLiteral(": ") + m.source;
            if (m.unfinished) faults << where + QStringLiteral(" is not translated");
            if (m.numerus && m.translations.size() != pluralForms(language))
                faults << where + QStringLiteral(": ") + QString::number(m.translations.size()) +
                              QStringLiteral(" plural forms");
            for (const QString& t : m.translations) {
                if (t.trimmed().isEmpty()) faults << where + QStringLiteral(" is empty");
                if (placeholders(t) != placeholders(m.source))
                    faults << where + QStringLiteral(": placeholders of \"") + t + u'"';
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // In every language each menu keeps an access key on every item that has
    // one in English, none used twice in a menu, and every item is in that
    // language; Qt's own texts (the text box's context menu) follow.
    void menusInEachLanguage_data() { translationComplete_data(); }
    void menusInEachLanguage() {
        QFETCH(QString, language);
        QVERIFY(openFolder());
        start({});
        std::unique_ptr<QMenu> tray = trayMenu();
        QVERIFY(tray);
        QList<QList<QAction*>> englishMenus;
        collectMenus(tray.get(), englishMenus);
        collectMenus(main_->mnuNote, englishMenus);
        QList<QStringList> english;
        for (const auto& menu : englishMenus) {
            QStringList texts;
            for (QAction* a : menu)
                texts << a->text();
            english << texts;
        }
        main_->Unload();
        closeFolder();

        QCOMPARE(tb::platform::useUserLanguage(QLocale(language)), language);
        QVERIFY2(QCoreApplication::translate("QLineEdit", "&Undo") != u"&Undo"_qs,
                 "Qt's own texts are not translated");
        QVERIFY(openFolder());
        start({});
        tray = trayMenu();
        QVERIFY(tray);
        QList<QList<QAction*>> menus;
        collectMenus(tray.get(), menus);
        collectMenus(main_->mnuNote, menus);
        QCOMPARE(menus.size(), english.size());
        QStringList faults;
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        for (qsizetype m = 0; m < menus.size(); ++m) {
            QSet<QString> keys;
            QCOMPARE(menus[m].size(), english[m].size());
            for (qsizetype i = 0; i < menus[m].size(); ++i) {
                const QString text = menus[m][i]->text();
                const QString was = english[m][i];
                if (number.match(was).hasMatch()) continue;
                if (text == was) faults << u"not translated: "_qs + was;
                const QString key = accessKey(text);
                if (accessKey(was).isEmpty() != key.isEmpty())
                    faults << text + QStringLiteral(": access key ") +
                                  (key.isEmpty() ? QStringLiteral("lost")
                                                 : QStringLiteral("added"));
                if (key.isEmpty()) continue;
                if (keys.contains(key))
                    faults << text + QStringLiteral(": access key used twice in its menu");
                keys << key;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        main_->Unload();
    }

    // The user's languages in order: the first with a translation wins,
    // English among them (it needs none); none of them: English.
    void languageChosen_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("German of Germany") << "de_DE"
                                           << "de";
        QTest::newRow("German of Switzerland") << "de_CH"
                                               << "de";
        QTest::newRow("Brazilian Portuguese") << "pt_BR"
                                              << "pt_BR";
        QTest::newRow("Simplified Chinese") << "zh_CN"
                                            << "zh_CN";
        QTest::newRow("Japanese") << "ja_JP"
                                  << "ja";
        QTest::newRow("English of Britain") << "en_GB"
                                            << "en";
        QTest::newRow("Swedish, not shipped") << "sv_SE"
                                              << "en";
    }
    void languageChosen() {
        QFETCH(QString, locale);
        QFETCH(QString, chosen);
        QCOMPARE(tb::platform::useUserLanguage(QLocale(locale)), chosen);
        const QString add = QCoreApplication::translate("Tray", "&Add Note");
        QCOMPARE(add == u"&Add Note"_qs, chosen == u"en");
    }

    // The welcome note of a first start is in the user's language, and its
    // file holds that text exactly.
    void welcomeNoteInEachLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        for (const QString& l : kShipped)
            QTest::newRow(qPrintable(l)) << l;
    }
    void welcomeNoteInEachLanguage() {
        QFETCH(QString, language);
        tb::platform::useUserLanguage(QLocale(language));
        const QString welcome = tb::welcomeText();
        QVERIFY(welcome.contains(u"Tackbloom"_qs));
        if (language == u"en")
            QVERIFY(welcome.startsWith(u"Enjoy your Tackbloom"_qs));
        else
            QVERIFY2(!welcome.startsWith(u"Enjoy your"_qs), qPrintable(welcome));
        QVERIFY(openFolder());
        main_->initnote();
        const QByteArray bytes = readFile(u"Hello.txt"_qs);
        tb::NoteFields fields;
        QVERIFY(tb::readNoteRecord(bytes.toStdString(), fields) > 0);
        QCOMPARE(tb::store::decodeNoteText(fields.text), welcome);
        closeFolder();
    }

    // A right-to-left language turns the menus and the Find window; a note
    // keeps its layout (the '?' at the top left), and text written right to
    // left runs right to left in it.
    void rightToLeft() {
        tb::platform::useUserLanguage(QLocale(u"ar_EG"_qs));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(openFolder());
        start({{u"ar.txt"_qs, placedNote("x")}, {u"en.txt"_qs, placedNote("hello")}});
        std::unique_ptr<QMenu> tray = trayMenu();
        QVERIFY(tray);
        QCOMPARE(tray->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(main_->mnuNote->layoutDirection(), Qt::RightToLeft);
        for (const QString& name : {u"ar.txt"_qs, u"en.txt"_qs}) {
            frmNote* note = main_->noteNamed(name);
            QVERIFY(note);
            QCOMPARE(note->layoutDirection(), Qt::LeftToRight);
            QVERIFY2(note->Image1->x() < note->width() / 2, "the '?' left the top left");
        }
        frmNote* arabic = main_->noteNamed(u"ar.txt"_qs);
        arabic->txtNote->SetText(u"مرحبا بالعالم\r\nhello"_qs);
        QTextDocument* doc = arabic->txtNote->document();
        QCOMPARE(doc->firstBlock().textDirection(), Qt::RightToLeft);
        QCOMPARE(doc->lastBlock().textDirection(), Qt::LeftToRight);
        QCOMPARE(main_->noteNamed(u"en.txt"_qs)->txtNote->document()->firstBlock().textDirection(),
                 Qt::LeftToRight);
        main_->Unload();

        tb::platform::useUserLanguage(QLocale(QLocale::German));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
