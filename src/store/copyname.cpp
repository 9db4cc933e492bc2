#include "store/copyname.h"

#include "platform/clock.h"
#include "store/fs.h"

namespace tb::store {

namespace {

// The name's stem cut, a whole character at a time, until stem + tail fits;
// when no stem can, "note" stands for it, and a tail that does not fit even
// then loses its extension for ".txt".
QString fitted(const QString& stem, const QString& tail, const QString& extension) {
    if (fs::nameFits(stem + tail + extension)) return stem + tail + extension;
    qsizetype cut = stem.size();
    while (cut > 0) {
        --cut;
        // Never half a surrogate pair.
        if (cut > 0 && stem[cut].isLowSurrogate() && stem[cut - 1].isHighSurrogate()) --cut;
        // Trailing spaces would read as part of the addition.
        qsizetype end = cut;
        while (end > 0 && stem[end - 1] == u' ')
            --end;
        if (end > 0 && fs::nameFits(stem.left(end) + tail + extension))
            return stem.left(end) + tail + extension;
    }
    const QString fallback = QStringLiteral("note");
    if (fs::nameFits(fallback + tail + extension)) return fallback + tail + extension;
    return fallback + tail + QStringLiteral(".txt");
}

void split(const QString& name, QString& stem, QString& extension) {
    const qsizetype dot = name.lastIndexOf(u'.');
    stem = dot > 0 ? name.left(dot) : name;
    extension = dot > 0 ? name.mid(dot) : QString();
}

} // namespace

bool nameFits(const QString& name) {
    return fs::nameFits(name);
}

QString conflictName(const QString& noteFileName, const QDateTime& when,
                     const std::function<bool(const QString&)>& taken, const QString& why) {
    QString stem, extension;
    split(noteFileName, stem, extension);
    const QString stamp = why + u' ' + when.toString(u"yyyy-MM-dd HH.mm");
    QString name = fitted(stem, QStringLiteral(" (") + stamp + u')', extension);
    for (int n = 2; taken && taken(name); ++n)
        name = fitted(stem, QStringLiteral(" (") + stamp + u' ' + QString::number(n) + u')',
                      extension);
    return name;
}

QString conflictName(const QString& noteFileName,
                     const std::function<bool(const QString&)>& taken) {
    return conflictName(noteFileName, platform::currentDateTime(), taken);
}

QString numberedName(const QString& copyName, int n) {
    QString stem, extension;
    split(copyName, stem, extension);
    const qsizetype open = stem.lastIndexOf(QStringLiteral(" ("));
    const QString number = u' ' + QString::number(n);
    if (open < 0 || !stem.endsWith(u')')) return fitted(stem, number, extension);
    const QString inside = stem.mid(open, stem.size() - open - 1); // " (unsaved …"
    return fitted(stem.left(open), inside + number + u')', extension);
}

} // namespace tb::store
