#include "store/saving.h"

#include <algorithm>
#include <cstdint>

#include "platform/clock.h"
#include "store/copyname.h"
#include "store/fs.h"
#include "store/pathname.h"
#include "store/savehooks.h"

namespace tb::store {

namespace savehooks {
std::function<void(const QString& target)> beforeReplace;
bool refuseExchange = false;
QString failPutInPlace;
std::function<void(const QString& path)> onRead;
} // namespace savehooks

namespace {

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return QStringLiteral(".");
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The host part of staged names: the machine's name, kept to characters that
// need no escaping in a file name (each other byte becomes '_').
const QString& hostTag() {
    static const QString tag = [] {
        QByteArray h = nativePath(fs::machineName());
        for (char& c : h) {
            const auto u = static_cast<unsigned char>(c);
            const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
                               (u >= 'a' && u <= 'z') || c == '-' || c == '.' || c == '_';
            if (!plain) c = '_';
        }
        return h.isEmpty() ? QStringLiteral("localhost") : QString::fromLatin1(h.left(64));
    }();
    return tag;
}

QString stagedMark() {
    return QStringLiteral(".tbsave.");
}

// At most 120 bytes of the note's name, whole characters only, so a staged
// name stays within the usual limit of 255 bytes.
QString shortName(const QString& name) {
    qsizetype bytes = 0, i = 0;
    while (i < name.size()) {
        const qsizetype len =
            name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const qsizetype more = nativePath(name.mid(i, len)).size();
        if (bytes + more > 120) break;
        bytes += more;
        i += len;
    }
    return name.left(i);
}

// A staged copy is named ".<note>.tbsave.<host>.<pid>.XXXXXX": hidden, so the
// listing, file managers and sync tools pass over it, never ending in the
// note's extension, and saying which process on which machine made it.
QString stagedPrefix(const QString& target) {
    return folderOf(target) + QStringLiteral("/.") + shortName(nameOf(target)) + stagedMark() +
           hostTag() + u'.' + QString::number(fs::processId()) + u'.';
}

// The parts of a staged copy's name, read back: only a name of exactly the
// form stagedPrefix() makes (hidden, the mark, a host of plain characters, a
// process id, six letters or digits) is one; anything else is someone's file.
struct StagedOrigin {
    QString note; // the note's name, or its first 120 bytes
    QString host;
    std::int64_t pid = 0;
};

std::optional<StagedOrigin> stagedOrigin(const QString& name) {
    if (!name.startsWith(u'.')) return std::nullopt;
    const QString mark = stagedMark();
    const qsizetype at = name.lastIndexOf(mark);
    if (at < 1) return std::nullopt;
    const QString rest = name.mid(at + mark.size()); // host.pid.XXXXXX
    const qsizetype r = rest.lastIndexOf(u'.');
    if (r < 0 || rest.size() - r - 1 != 6) return std::nullopt;
    for (const QChar c : rest.mid(r + 1))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return std::nullopt;
    const QString head = rest.left(r);
    const qsizetype q = head.lastIndexOf(u'.');
    if (q <= 0) return std::nullopt;
    bool ok = false;
    const qlonglong pid = head.mid(q + 1).toLongLong(&ok);
    if (!ok || pid <= 0 || head.mid(q + 1) != QString::number(pid)) return std::nullopt;
    const QString host = head.left(q);
    for (const QChar c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.' && c != u'_')
            return std::nullopt;
    return StagedOrigin{name.mid(1, at - 1), host, pid};
}

// A failed outcome with the reason the file system gave, read before any
// clean-up can change it.
SaveOutcome failure() {
    QString why = savehooks::failPutInPlace.isEmpty() ? fs::lastFailure() : savehooks::failPutInPlace;
    if (why.isEmpty()) why = QStringLiteral("the file could not be written");
    return {SaveOutcome::Failed, {}, why};
}

// Puts a staged copy at a new path, never over an existing file; across file
// systems, by writing the bytes to a file created there for the purpose.
bool placeAsNewFile(const QString& staged, const QString& dest, const std::string& bytes) {
    const fs::Rename r = fs::renameNoReplace(staged, dest);
    if (r == fs::Rename::Done) {
        fs::flushFile(dest);
        fs::flushFolder(folderOf(dest));
        return true;
    }
    bool placed = false;
    if (r != fs::Rename::Exists && fs::writeNewFile(dest, bytes, staged)) {
        fs::flushFolder(folderOf(dest));
        placed = true;
    }
    fs::remove(staged);
    return placed;
}

// Whether the file holds exactly `expected`; with nothing expected, whether
// there is no file. A file that cannot be read does not hold what was seen.
bool stillHolds(const QString& target, const std::optional<std::string>& expected) {
    if (!expected) return fs::absent(target);
    // A size that differs tells without reading, however big the file.
    const std::optional<FileStamp> stamp = fs::stampOf(target);
    if (!stamp || stamp->size != std::int64_t(expected->size())) return false;
    const std::optional<std::string> now = fs::readAll(target);
    return now && *now == *expected;
}

struct PendingSave {
    QString path; // as the caller gave it
    QString temporary;
    QString target;    // the file the path leads to
    std::string bytes; // kept so a later save in the batch can check against it
    bool checked = false;
    std::optional<std::string> expected;
    QString conflictPath;
    std::optional<FileStamp> stamp; // the staged copy's, which the file takes on
};

// A save that put the staged copy in place carries the stamp the file took on.
SaveOutcome stamped(SaveOutcome o, const PendingSave& p) {
    if (o.kind == SaveOutcome::Saved) o.stamp = p.stamp;
    return o;
}

int g_batchDepth = 0;
std::vector<PendingSave> g_pending;

SaveOutcome divert(const PendingSave& p) {
    if (p.conflictPath.isEmpty()) {
        fs::remove(p.temporary);
        return {SaveOutcome::Changed, {}};
    }
    if (!placeAsNewFile(p.temporary, p.conflictPath, p.bytes)) return failure();
    return {SaveOutcome::Changed, p.conflictPath};
}

void beforeReplace(const PendingSave& p) {
    if (savehooks::beforeReplace) savehooks::beforeReplace(p.target);
}

// Someone's version that is at a staged name after all shows as a conflict
// copy of the note, under a name of its own.
void keepAsConflictCopy(const QString& staged, const QString& target) {
    const QString folder = folderOf(target) + u'/';
    for (int tries = 0; tries < 3; ++tries) {
        const QString name =
            conflictName(nameOf(target), [&](const QString& n) { return !fs::absent(folder + n); });
        if (fs::renameNoReplace(staged, folder + name) != fs::Rename::Exists) return;
    }
}

// The new bytes to the conflict path, written from memory: for when their
// staged copy was replaced or removed by someone else.
SaveOutcome divertFromMemory(const PendingSave& p) {
    if (p.conflictPath.isEmpty()) return {SaveOutcome::Changed, {}};
    if (!fs::writeNewFile(p.conflictPath, p.bytes, p.target)) return failure();
    fs::flushFolder(folderOf(p.conflictPath));
    return {SaveOutcome::Changed, p.conflictPath};
}

// After the exchange the note holds the new bytes and the staged name what
// was there. Mostly that is what was seen, and it goes. Otherwise someone's
// version landed after the check: a second exchange gives it its name back,
// and the new bytes go where a changed file's go.
SaveOutcome settleExchange(const PendingSave& p) {
    const std::optional<std::string> cameOut = fs::readAll(p.temporary);
    if (cameOut && *cameOut == *p.expected) {
        fs::remove(p.temporary);
        return {SaveOutcome::Saved, p.path};
    }
    beforeReplace(p);
    switch (fs::exchange(p.temporary, p.target)) {
    case fs::Rename::Done: {
        const std::optional<std::string> back = fs::readAll(p.temporary);
        if (back && *back == p.bytes) return divert(p);
        // Yet another version replaced the new bytes between the two swaps:
        // the note holds the first one, the staged name the second.
        const SaveOutcome outcome = divertFromMemory(p);
        keepAsConflictCopy(p.temporary, p.target);
        return outcome;
    }
    case fs::Rename::Missing:
        // The note, holding the new bytes, was removed between the two swaps;
        // the version that came out takes its name again.
        if (fs::renameNoReplace(p.temporary, p.target) != fs::Rename::Done)
            keepAsConflictCopy(p.temporary, p.target);
        return divertFromMemory(p);
    default:
        // No swap back: the note keeps the new bytes, what came out shows
        // beside it.
        keepAsConflictCopy(p.temporary, p.target);
        return {SaveOutcome::Saved, p.path};
    }
}

// The test seam that plays a folder refusing the last step.
bool refusedByHook() {
    return !savehooks::failPutInPlace.isEmpty();
}

// The staged copy could not take the note's place, which is as it was: the
// copy goes.
SaveOutcome giveUp(const PendingSave& p) {
    const SaveOutcome failed = failure();
    fs::remove(p.temporary);
    return failed;
}

// The last step of a save whose copy is staged. A checked save swaps the
// copy and the note in one step and then looks at what came out, so nothing
// that lands between its check and the swap is lost; where the file system
// cannot swap, the check just before the rename is the last. The caller
// flushes the target's folder after a Saved.
SaveOutcome putInPlace(const PendingSave& p) {
    if (p.checked && !p.expected) {
        // Nothing was there: the rename itself refuses to replace a newcomer.
        beforeReplace(p);
        const fs::Rename r = fs::renameNoReplace(p.temporary, p.target);
        if (r == fs::Rename::Done) return {SaveOutcome::Saved, p.path};
        if (r == fs::Rename::Exists) return divert(p);
        const SaveOutcome failed = failure();
        fs::remove(p.temporary);
        return failed;
    }
    if (p.checked) {
        if (!stillHolds(p.target, p.expected)) return divert(p);
        beforeReplace(p);
        if (refusedByHook()) return giveUp(p);
        const fs::Rename r = savehooks::refuseExchange ? fs::Rename::Unsupported
                                                       : fs::exchange(p.temporary, p.target);
        if (r == fs::Rename::Done) return settleExchange(p);
        if (r == fs::Rename::Missing) return divert(p); // the file went after the check
        if (r != fs::Rename::Unsupported) return giveUp(p);
    }
    if (refusedByHook()) return giveUp(p);
    switch (fs::replaceNote(p.temporary, p.target)) {
    case fs::Replaced::Done:
        return {SaveOutcome::Saved, p.path};
    case fs::Replaced::Unchanged:
        return giveUp(p);
    case fs::Replaced::NoteGone:
        // The replace failed half way and the note's name holds nothing: the
        // staged copy is the note's only copy on the disk, and stays.
        return failure();
    }
    return failure();
}

std::vector<SaveBatch::Result> finishBatch() {
    std::vector<SaveBatch::Result> results;
    if (g_pending.empty()) return results;
    std::vector<PendingSave> pending;
    pending.swap(g_pending);
    // Every staged copy is made durable before any replaces its note.
    std::vector<QString> staged;
    for (const PendingSave& p : pending)
        staged.push_back(p.temporary);
    fs::flushStaged(staged);
    std::vector<QString> folders;
    for (const PendingSave& p : pending) {
        const SaveOutcome outcome = stamped(putInPlace(p), p);
        results.push_back({p.path, outcome});
        if (outcome.kind != SaveOutcome::Saved) continue;
        const QString folder = folderOf(p.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const QString& folder : folders)
        fs::flushFolder(folder);
    return results;
}

SaveOutcome save(const QString& path, bool checked, const std::optional<std::string>& expected,
                 const std::string& bytes, const QString& conflictPath) {
    const std::optional<QString> target = fs::finalTarget(path);
    if (!target) return {SaveOutcome::Failed, {}, QStringLiteral("the note is a link that leads nowhere")};
    // Outside a batch the copy is flushed at once and replaces the file now.
    const bool batched = g_batchDepth > 0;
    PendingSave p{path,        fs::stage(stagedPrefix(*target), *target, bytes, !batched),
                  *target,     bytes,
                  checked,     expected,
                  conflictPath, std::nullopt};
    if (p.temporary.isEmpty()) return failure();
    // Renaming keeps a file's identity, size and time: the file will look
    // exactly as its staged copy does now.
    p.stamp = fs::stampOf(p.temporary);
    if (!batched) {
        const SaveOutcome outcome = stamped(putInPlace(p), p);
        if (outcome.kind == SaveOutcome::Saved) fs::flushFolder(folderOf(p.target));
        return outcome;
    }
    const auto earlier = std::find_if(g_pending.begin(), g_pending.end(),
                                      [&](const PendingSave& e) { return e.target == p.target; });
    if (earlier != g_pending.end()) {
        // The file will hold the earlier save's bytes, so that is what this
        // save is checked against now; the earlier save's own check, against
        // the file, is still made at the end. The later save wins.
        if (checked && earlier->bytes != expected) return divert(p);
        fs::remove(earlier->temporary);
        earlier->path = p.path;
        earlier->temporary = p.temporary;
        earlier->bytes = bytes;
        earlier->conflictPath = conflictPath;
        earlier->stamp = p.stamp;
        if (!checked) earlier->checked = false;
        return {SaveOutcome::Pending, path};
    }
    if (checked && !stillHolds(p.target, expected)) return divert(p);
    g_pending.push_back(std::move(p));
    return {SaveOutcome::Pending, path};
}

} // namespace

SaveBatch::SaveBatch() {
    ++g_batchDepth;
}

SaveBatch::~SaveBatch() {
    if (!finished_) finish();
}

std::vector<SaveBatch::Result> SaveBatch::finish() {
    if (finished_) return {};
    finished_ = true;
    if (--g_batchDepth > 0) return {};
    return finishBatch();
}

bool writeFileAtomically(const QString& path, const std::string& bytes) {
    const SaveOutcome::Kind k = save(path, false, std::nullopt, bytes, {}).kind;
    return k == SaveOutcome::Saved || k == SaveOutcome::Pending;
}

SaveOutcome saveOver(const QString& path, const std::optional<std::string>& expected,
                     const std::string& bytes, const QString& conflictPath) {
    return save(path, true, expected, bytes, conflictPath);
}

void removeUnfinishedSaves(const QString& folder) {
    // A save takes a moment; a copy an hour old belongs to no save still running.
    constexpr std::int64_t kStaleSeconds = 60 * 60;
    const std::int64_t now = platform::currentDateTime().toSecsSinceEpoch();
    for (const QString& name : fs::namesIn(folder)) {
        const std::optional<StagedOrigin> origin = stagedOrigin(name);
        if (!origin) continue;
        const QString path = folder + u'/' + name;
        const std::optional<std::int64_t> modified = fs::regularFileModified(path);
        if (!modified) continue;
        const bool stale = now - *modified > kStaleSeconds;
        const bool orphaned = origin->host == hostTag() && !fs::processRuns(origin->pid);
        if (!stale && !orphaned) continue;
        // A replace that failed half way (Windows) can leave the copy as the
        // note's only bytes: with nothing at the note's name, the copy takes
        // it back, when the name in it is whole (short names are never cut).
        const QString note = folder + u'/' + origin->note;
        if (nativePath(origin->note).size() < 116 && fs::absent(note) &&
            fs::renameNoReplace(path, note) == fs::Rename::Done)
            continue;
        fs::remove(path);
    }
}


} // namespace tb::store
