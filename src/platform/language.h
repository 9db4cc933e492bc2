// The user's language: the program's own texts and Qt's (the text box's
// context menu and the like) in the first of the user's languages that has
// a translation; English, as the texts are written, when none has.
#pragma once

#include <QLocale>
#include <QString>

namespace tb::platform {

// Installs the translations for `locale` (the system's by default: on Linux
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG; on Windows the display language)
// and lays windows out right to left for a right-to-left language. Returns
// the language the program's own texts are in ("en" when untranslated).
QString useUserLanguage(const QLocale& locale = QLocale::system());

// The folder (a resource path) the program's own translations are read from.
inline constexpr const char* kTranslationsFolder = ":/i18n";

} // namespace tb::platform
