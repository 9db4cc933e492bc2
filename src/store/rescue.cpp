/*
 * Keeps unsaved note bytes in a rescue folder per notes folder and moves them back later.
 * rescueNote writes them under an unused conflict-style name. restoreRescued saves each rescued
 * .txt into the notes folder under a free name, and deletes the rescued copy only after that save
 * succeeds.
 */
#include "store/rescue.h"

#include <QDir>
#include <QFile>

#include "platform/statedir.h"
#include "store/copyname.h"
#include "store/files.h"
#include "store/folderkey.h"
#include "store/saving.h"

namespace tb::store {

namespace {

// Made private to the user: unsaved notes are as private as the notes.
bool makePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path)) return false;
    QFile::setPermissions(platform::userStateDirectory(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

QString rescueFolder(const QString& notesFolder) {
    return platform::userStateDirectory() + QStringLiteral("/unsaved/") +
           notesFolderKey(notesFolder);
}

QString rescueNote(const QString& notesFolder, const QString& noteName, const std::string& bytes,
                   const QDateTime& when) {
    const QString folder = rescueFolder(notesFolder);
    if (!makePrivateFolder(folder)) return {};
    const QString name = conflictName(
        noteName, when, [&folder](const QString& n) { return fileExists(folder + u'/' + n); },
        QStringLiteral("unsaved"));
    const QString path = folder + u'/' + name;
    // Because the save is checked against there being no file, it never replaces one; any outcome
    // but Saved gives an empty path.
    if (saveOver(path, std::nullopt, bytes).kind != SaveOutcome::Saved) return {};
    return path;
}

Restored restoreRescued(const QString& notesFolder) {
    Restored r;
    const QString folder = rescueFolder(notesFolder);
    DirListing listing;
    QStringList names;
    // The listing is read in full before any file is moved or removed.
    for (QString n = listing.First(folder + QStringLiteral("/*.txt")); !n.isEmpty(); n = listing.Next())
        names << n;
    for (const QString& name : names) {
        const QString from = folder + u'/' + name;
        const std::optional<std::string> bytes = readWholeFile(from);
        if (!bytes) {
            ++r.waiting;
            continue;
        }
        QString target = name;
        SaveOutcome o;
        // Tries the rescued name first, then numberedName with 2, 3 and so on up to 999. A file
        // already at the name comes back as Changed, which moves on to the next number.
        for (int n = 2; n < 1000; ++n) {
            // Never over a note: a name taken meanwhile gets the next number.
            o = saveOver(notesFolder + u'/' + target, std::nullopt, *bytes);
            if (o.kind != SaveOutcome::Changed) break;
            target = numberedName(name, n);
        }
        // Also reached when every number is taken, since o is then still Changed.
        if (o.kind != SaveOutcome::Saved) {
            ++r.waiting;
            continue;
        }
        r.names << target;
        // Only once the note is safe in its folder.
        QFile::remove(from);
    }
    return r;
}

} // namespace tb::store
