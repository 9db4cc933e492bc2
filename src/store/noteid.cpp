/*
 * Turns a day count into a new note's file name, stepping it a second later while that name is
 * taken.
 */
#include "store/noteid.h"

#include <QLocale>
#include <charconv>

namespace tb::store {

QString noteIdFor(double dayCount) {
    char buf[64];
    // to_chars ignores the C locale; the locale's separator goes in below.
    const auto r = std::to_chars(buf, buf + sizeof buf, dayCount, std::chars_format::general, 15);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    const qsizetype dot = s.indexOf(u'.');
    if (dot >= 0) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // Only the '.' is swapped: 45000.5 becomes "45000,5" where the locale uses a comma.
    s.replace(u'.', QLocale::system().decimalPoint());
    return s + QStringLiteral(".txt");
}

QString freeNoteId(double dayCount, const std::function<bool(const QString&)>& taken) {
    QString id = noteIdFor(dayCount);
    // Bounded: after 100000 taken ids the last one tried is returned.
    for (int tries = 0; tries < 100000 && taken(id); ++tries) {
        dayCount += 1.0 / 86400;
        id = noteIdFor(dayCount);
    }
    return id;
}

} // namespace tb::store
