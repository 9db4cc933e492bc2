#include "store/folderkey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tb::store {

namespace {

// The folder's path with every link resolved. A folder not made yet gets its
// nearest existing ancestor's canonical path plus the rest of its own, which
// is what canonicalFilePath() will give once it exists.
QString canonicalFolder(const QString& folder) {
    QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    QStringList missing;
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) break; // the root, which always exists
        missing.prepend(info.fileName());
        info = QFileInfo(parent);
    }
    QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const QString& part : missing)
        path += (path.endsWith(u'/') ? QString() : QStringLiteral("/")) + part;
    return path;
}

} // namespace

QString notesFolderKey(const QString& notesFolder) {
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalFolder(notesFolder).toUtf8(), QCryptographicHash::Sha1)
            .toHex());
}

} // namespace tb::store
