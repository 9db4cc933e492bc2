#include "platform/language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tb::platform {

namespace {

QTranslator* ownTranslator = nullptr;
QTranslator* qtTranslator = nullptr;

// The first of the locale's languages with a file; English counts (its
// file is empty), so a user who puts English first gets English.
QTranslator* loaded(const QLocale& locale, const QString& name, const QStringList& folders) {
    for (const QString& folder : folders) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(locale, name, QStringLiteral("_"), folder)) return t;
        delete t;
    }
    return nullptr;
}

void drop(QTranslator*& t) {
    if (!t) return;
    QCoreApplication::removeTranslator(t);
    delete t;
    t = nullptr;
}

} // namespace

QString useUserLanguage(const QLocale& locale) {
    drop(ownTranslator);
    drop(qtTranslator);
    const QString folder = QString::fromLatin1(kTranslationsFolder);
    ownTranslator = loaded(locale, QStringLiteral("tackbloom"), {folder});
    if (ownTranslator) QCoreApplication::installTranslator(ownTranslator);
    // Qt's own from the system's Qt where it has them (Debian ships them
    // apart), else from those built into the program (Windows).
    qtTranslator = loaded(
        locale, QStringLiteral("qtbase"),
        {QLibraryInfo::path(QLibraryInfo::TranslationsPath), folder + QStringLiteral("/qt")});
    if (qtTranslator) QCoreApplication::installTranslator(qtTranslator);
    // Menus and windows follow the user's first language's direction, also
    // where only Qt's texts are translated into it.
    const QStringList languages = locale.uiLanguages();
    const QLocale first = languages.isEmpty() ? locale : QLocale(languages.first());
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(first.textDirection());
    if (!ownTranslator) return QStringLiteral("en");
    // "…/tackbloom_pt_BR.qm" is in "pt_BR".
    const QString base = QFileInfo(ownTranslator->filePath()).completeBaseName();
    return base.mid(base.indexOf(u'_') + 1);
}

} // namespace tb::platform
