/*
 * Runs the notes folder through a map from ever-increasing keys to entries, each pairing a
 * NoteFile with the Source callback that says what the note shows. Edits set a pause deadline and
 * failed saves a retry deadline. One single-shot timer fires at the earliest of these and the
 * rescue-restore deadline, and calls runDue, which saves. Watcher reports reach fileGone and
 * fileCame, which close, rename, open or refresh notes. Every save result passes through
 * afterSave, including those from the end batch. The order is beginEnding, the final saves, then
 * finishEnding, which puts the batch in place and rescues whatever still differs from its file.
 */
#include "store/notesfolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "store/files.h"
#include "store/noteid.h"
#include "store/rescue.h"
#include "store/retry.h"

namespace tb::store {

namespace {
// What a record that lacks items keeps of the note: its place, size, roll,
// colour and keep-on-top.
NoteFields placeOf(const NoteFields& f) {
    // Every field not copied here keeps the value a default NoteFields has.
    NoteFields p;
    p.noteTop = f.noteTop;
    p.noteLeft = f.noteLeft;
    p.clientHeight = f.clientHeight;
    p.clientWidth = f.clientWidth;
    p.isUp = f.isUp;
    p.stripWidth = f.stripWidth;
    p.color = f.color;
    p.onTop = f.onTop;
    return p;
}
} // namespace

NotesFolder::NotesFolder(QString path, QObject* parent) : QObject(parent), path_(std::move(path)) {
    due_.setSingleShot(true);
    // The timer only ever fires once per start; schedule() restarts it for the next earliest
    // deadline.
    connect(&due_, &QTimer::timeout, this, [this] { runDue(); });
}

NotesFolder::~NotesFolder() = default;

void NotesFolder::prepare() {
    removeUnfinishedSaves(path_);
    restoreRescued();
}

void NotesFolder::restoreRescued() {
    const Restored r = store::restoreRescued(path_);
    if (!r.names.isEmpty()) {
        qCInfo(lcFolder).noquote() << "restored:" << r.names.join(QStringLiteral(", "));
        emit restored(r.names);
    }
    // Nothing waiting resets the backoff, so a later wait starts again from the first step;
    // otherwise each round passes the last wait to nextRetryMs for the next.
    if (r.waiting == 0) {
        restoreDue_ = -1;
        restoreWait_ = 0;
    } else {
        // They wait until the folder can be written.
        restoreWait_ = nextRetryMs(restoreWait_);
        restoreDue_ = platform::steadyMs() + restoreWait_;
    }
    schedule();
}

std::vector<NotesFolder::Listed> NotesFolder::list() {
    std::vector<Listed> out;
    DirListing listing;
    for (QString name = listing.First(path_ + QStringLiteral("/*.txt")); !name.isEmpty();
         name = listing.Next()) {
        const std::optional<FileStamp> stamp = stampOf(path_ + u'/' + name);
        // A file that vanished between listing and stat is listed with size 0.
        const std::int64_t size = stamp ? stamp->size : 0;
        if (!tooBigFor(name, size)) out.push_back({name, size});
    }
    return out;
}

bool NotesFolder::tooBigFor(const QString& name, std::int64_t size) {
    // Forgetting the name once it fits means a file that grows too big again is reported again.
    if (size <= kMostNoteBytes) {
        bigSaid_.removeAll(name);
        return false;
    }
    qCInfo(lcFolder).noquote() << "too big for a note, left alone:" << name;
    if (!bigSaid_.contains(name)) {
        bigSaid_ << name;
        emit tooBig(name);
    }
    return true;
}

NotesFolder::Key NotesFolder::open(const QString& name, std::optional<NoteContent>* content) {
    // Keys are never reused, and the map is ordered by key, so keys() returns them in opening
    // order.
    const Key key = nextKey_++;
    Entry& e = notes_.emplace(key, Entry(NoteFile(path_, name))).first->second;
    // The content is empty when there is no file yet; the entry is kept either way.
    std::optional<NoteContent> c = e.file.load(NoteFields{});
    if (content) *content = std::move(c);
    return key;
}

QString NotesFolder::freeName(double dayCount) const {
    return freeNoteId(dayCount, [this](const QString& candidate) {
        // A name is taken by an open note even before its file exists, because a new note's file
        // is only written at its first save.
        return find(candidate).has_value() || fileExists(path_ + u'/' + candidate);
    });
}

void NotesFolder::watch() {
    watcher_ = std::make_unique<FolderWatcher>(path_);
    connect(watcher_.get(), &FolderWatcher::folderChanged, this,
            [this](const FolderWatcher::Changes& c) { folderChanged(c); });
    watcher_->start();
}

NotesFolder::Entry* NotesFolder::entry(Key key) {
    const auto it = notes_.find(key);
    return it == notes_.end() ? nullptr : &it->second;
}

const NotesFolder::Entry* NotesFolder::entry(Key key) const {
    const auto it = notes_.find(key);
    return it == notes_.end() ? nullptr : &it->second;
}

void NotesFolder::attach(Key key, Source source) {
    if (Entry* e = entry(key)) e->source = std::move(source);
}

NoteFields NotesFolder::now(const Entry& e) const {
    return e.file.record(e.source());
}

bool NotesFolder::unsaved(const Entry& e) const {
    // A note without a source or with a read-only file never counts as holding an unsaved change.
    return e.source && !e.file.readOnly() && e.file.differs(now(e));
}

void NotesFolder::settle(Key key) {
    Entry* e = entry(key);
    if (!e || !e->source) return;
    const NoteShown shown = e->source();
    // The record built from what is shown now becomes the baseline that differs() compares
    // against.
    e->file.textShown(shown.text);
    e->file.settle(e->file.record(shown));
}

void NotesFolder::edited(Key key) {
    Entry* e = entry(key);
    // Edits made while ending start no timer; beginEnding has cleared every deadline.
    if (!e || ending_) return;
    // Each edit pushes the deadline forward. For example, edits at 10000 and 11500 ms make the
    // save due at 13500.
    e->pauseDue = platform::steadyMs() + kPauseMs;
    schedule();
}

void NotesFolder::saveNow(Key key) {
    if (Entry* e = entry(key)) save(key, *e);
}

void NotesFolder::forget(Key key) {
    // Recomputing the timer drops the erased entry's deadlines from consideration.
    notes_.erase(key);
    schedule();
}

bool NotesFolder::trash(Key key, QString* why) {
    Entry* e = entry(key);
    // An unknown key counts as already gone, so the call succeeds.
    if (!e) return true;
    const QString file = e->file.path();
    // A note never saved has no file: nothing of the folder goes.
    if (fileExists(file) && !moveToTrash(file)) {
        if (why) *why = QStringLiteral("it could not be moved to the trash");
        return false;
    }
    forget(key);
    return true;
}

QString NotesFolder::name(Key key) const {
    const Entry* e = entry(key);
    return e ? e->file.name() : QString();
}

std::optional<NotesFolder::Key> NotesFolder::find(const QString& name) const {
    for (const auto& [key, e] : notes_)
        if (e.file.name() == name) return key;
    return std::nullopt;
}

std::vector<NotesFolder::Key> NotesFolder::keys() const {
    std::vector<Key> out;
    for (const auto& [key, e] : notes_)
        out.push_back(key);
    return out;
}

FileKind NotesFolder::kind(Key key) const {
    const Entry* e = entry(key);
    return e ? e->file.kind() : FileKind::Record;
}

std::int64_t NotesFolder::modified(Key key) const {
    const Entry* e = entry(key);
    return e && e->file.seenStamp() ? e->file.seenStamp()->modifiedNs : 0;
}

bool NotesFolder::hasUnsavedChange(Key key) const {
    const Entry* e = entry(key);
    return e && unsaved(*e);
}

QString NotesFolder::saveFailure(Key key) const {
    const Entry* e = entry(key);
    return e ? e->failure : QString();
}

int NotesFolder::unsavedCount() const {
    // Counts only notes whose save has failed, not every note with an unsaved change.
    return int(std::count_if(notes_.begin(), notes_.end(),
                             [](const auto& n) { return !n.second.failure.isEmpty(); }));
}

void NotesFolder::save(Key key, Entry& e) {
    if (!e.source) return;
    // Both deadlines are cleared before the save; afterSave may set a retry again.
    e.pauseDue = e.retryDue = -1;
    const NoteFile::SaveResult r = e.file.save(now(e));
    afterSave(key, e, r);
}

void NotesFolder::ownWrite(const QString& name, const std::optional<FileStamp>& stamp) {
    if (watcher_ && stamp) watcher_->ownWrite(name, *stamp);
}

void NotesFolder::afterSave(Key key, Entry& e, const NoteFile::SaveResult& r) {
    using R = NoteFile::SaveResult;
    // Kept for finishEnding, which rescues from the last result of each note.
    if (ending_) e.endSave = r;
    // The watcher is told the stamp of the program's own write.
    if (r.kind == R::Saved || r.kind == R::Conflict) ownWrite(e.file.name(), e.file.seenStamp());
    const QString before = e.failure;
    // A failure stands only if it mattered or the note still differs. It is cleared only on a
    // settled, non-pending result with nothing left unsaved. A pending result, or a success that
    // still differs, leaves the failure as it was.
    if (r.kind == R::Failed && (r.mattered || unsaved(e))) {
        // Tried again on its own while it stands: the disk may get space,
        // the folder come back; each wait longer, so a lasting failure costs
        // next to nothing.
        e.failure = r.reason;
        // The first failure starts from wait 0; repeated failures grow from the previous wait.
        e.retryWait = nextRetryMs(before.isEmpty() ? 0 : e.retryWait);
        // While ending, the timer is stopped, so no retry is set.
        if (!ending_) e.retryDue = platform::steadyMs() + e.retryWait;
    } else if (r.kind != R::Pending && !unsaved(e)) {
        e.failure.clear();
        e.retryWait = 0;
        e.retryDue = -1;
    }
    schedule();
    if (e.failure != before) emit saveStateChanged(key);
    if (r.kind == R::Conflict) {
        // Both are kept: the file as someone else left it, and what the user
        // wrote as a copy beside it, which is the note's file now.
        qCInfo(lcFolder).noquote() << "changed meanwhile, kept as" << r.name;
        emit renamed(key, r.name, r.previous);
        // The note has moved to r.name; the file it left, r.previous, opens as a note of its own.
        openLeftBehind(r.previous);
    }
}

void NotesFolder::openLeftBehind(const QString& name) {
    // The file the note left, as someone else wrote it, opens beside it.
    if (ending_ || find(name) || !fileExists(path_ + u'/' + name)) return;
    std::optional<NoteContent> content;
    const Key key = open(name, &content);
    // The file vanished between the check and the read, so the new entry is dropped again.
    if (!content) return forget(key);
    emit arrived(key, *content);
}

void NotesFolder::runDue() {
    const qint64 t = platform::steadyMs();
    if (restoreDue_ >= 0 && t >= restoreDue_) restoreRescued();
    // Keys are collected first, because a save can emit signals that open or close notes and
    // change the map.
    std::vector<Key> due;
    for (const auto& [key, e] : notes_)
        if ((e.pauseDue >= 0 && t >= e.pauseDue) || (e.retryDue >= 0 && t >= e.retryDue))
            due.push_back(key);
    // A save may open or close notes: each is looked up again.
    for (const Key key : due)
        if (Entry* e = entry(key)) save(key, *e);
    schedule();
}

void NotesFolder::schedule() {
    // Picks the smallest deadline that is not -1. For example, with restoreDue_ -1, pauseDue 13500
    // and retryDue 12000 at time 11000, the timer starts with 1000.
    qint64 next = std::numeric_limits<qint64>::max();
    auto consider = [&](qint64 at) {
        if (at >= 0) next = std::min(next, at);
    };
    consider(restoreDue_);
    for (const auto& [key, e] : notes_) {
        consider(e.pauseDue);
        consider(e.retryDue);
    }
    if (next == std::numeric_limits<qint64>::max()) {
        due_.stop();
        return;
    }
    // A deadline already past fires at once; the wait is clamped to int because QTimer takes int
    // milliseconds.
    const qint64 wait = std::max<qint64>(0, next - platform::steadyMs());
    due_.start(int(std::min<qint64>(wait, std::numeric_limits<int>::max())));
}

void NotesFolder::folderChanged(const FolderWatcher::Changes& changes) {
    if (ending_) return;
    for (const QString& name : changes.removed)
        fileGone(name);
    // Changed and added names both go to fileCame, which opens a note for any name not yet open.
    for (const QString& name : changes.changed)
        fileCame(name);
    for (const QString& name : changes.added)
        fileCame(name);
}

void NotesFolder::fileGone(const QString& name) {
    const std::optional<Key> key = find(name);
    if (!key) return;
    Entry& e = *entry(*key);
    // A note nobody shows yet is left as it is.
    if (!e.source) return;
    e.pauseDue = -1;
    // Conflict means the content was kept under a new name, and Failed starts a retry from the
    // first wait. Any other result closes the note.
    const NoteFile::SaveResult r = e.file.keepAfterRemoved(now(e));
    const QString before = e.failure;
    switch (r.kind) {
    case NoteFile::SaveResult::Conflict:
        qCInfo(lcFolder).noquote() << "removed elsewhere, kept as" << r.name << ':' << name;
        ownWrite(r.name, e.file.seenStamp());
        e.failure.clear();
        e.retryDue = -1;
        emit renamed(*key, r.name, r.previous);
        break;
    case NoteFile::SaveResult::Failed:
        qCWarning(lcFolder).noquote() << "removed elsewhere, could not be kept:" << name << ':'
                                      << r.reason;
        e.failure = r.reason;
        e.retryWait = nextRetryMs(0);
        e.retryDue = platform::steadyMs() + e.retryWait;
        break;
    default:
        qCInfo(lcFolder).noquote() << "closed:" << name;
        // forget() erases e, so the function returns here without touching it again.
        forget(*key);
        emit removed(*key);
        return;
    }
    schedule();
    if (e.failure != before) emit saveStateChanged(*key);
}

void NotesFolder::fileCame(const QString& name) {
    const QString file = path_ + u'/' + name;
    const std::optional<FileStamp> stamp = stampOf(file);
    // A file gone again or too big is ignored.
    if (!stamp || tooBigFor(name, stamp->size)) return;
    const std::optional<Key> key = find(name);
    if (!key) {
        std::optional<NoteContent> content;
        const Key added = open(name, &content);
        if (!content) return forget(added); // gone again already
        qCInfo(lcFolder).noquote() << "opened:" << name;
        emit arrived(added, *content);
        return;
    }
    Entry& e = *entry(*key);
    // The program's own save, or a file only touched since it was read:
    // nothing to read.
    if (!e.source || e.file.looksAsSeen(*stamp)) return;
    const NoteFields shown = now(e);
    std::optional<NoteContent> content =
        e.file.takeIn(readWholeFile(file), shown, placeOf(shown), stamp);
    if (!content) return;
    qCInfo(lcFolder).noquote() << "took in:" << name;
    // What the note shows now is the file: no change of the user's to save.
    e.pauseDue = -1;
    const Key k = *key;
    emit changed(k, *content);
    // settle runs after changed, so the source already shows the file's content and that becomes
    // the new baseline.
    settle(k);
    schedule();
}

void NotesFolder::beginEnding() {
    ending_ = true;
    // Dropping the watcher stops all reports from the folder.
    watcher_.reset();
    due_.stop();
    batch_.emplace();
    for (auto& [key, e] : notes_) {
        // Only saves made from here on count for finishEnding.
        e.endSave.reset();
        e.pauseDue = e.retryDue = -1;
    }
}

NotesFolder::Ending NotesFolder::finishEnding() {
    Ending end;
    // Without beginEnding, the result is empty with allKept true.
    if (!batch_) return end;
    // Only now is each save's outcome final: a note counts as saved once
    // its bytes are in place.
    const std::vector<SaveBatch::Result> results = batch_->finish();
    batch_.reset();
    for (auto& [key, e] : notes_) {
        if (!e.file.pending()) continue;
        const QString path = e.file.path();
        for (const SaveBatch::Result& r : results) {
            if (r.path != path) continue;
            // Results are matched to pending files by path; afterSave records the final outcome in
            // endSave, since ending_ is still set.
            afterSave(key, e, e.file.finishPending(r.outcome));
            break;
        }
    }
    for (auto& [key, e] : notes_) {
        const std::optional<NoteFile::SaveResult>& last = e.endSave;
        // A note with no end save, or a save with no bytes, has nothing to rescue.
        if (!last || last->bytes.empty()) continue;
        // A conflict copy is listed; only failed or still-pending saves go on to rescue.
        if (last->kind == NoteFile::SaveResult::Conflict) end.conflicts.push_back(last->name);
        if (last->kind != NoteFile::SaveResult::Failed &&
            last->kind != NoteFile::SaveResult::Pending)
            continue;
        const QString name = QFileInfo(last->path).fileName();
        if (!unsaved(e)) {
            // Only the record's form would have changed: nothing is lost.
            qCWarning(lcFolder).noquote() << "could not update" << last->path;
            continue;
        }
        // An empty reason from the last save falls back to the failure that still stands.
        Rescued r{name, last->reason.isEmpty() ? e.failure : last->reason, {}};
        r.keptAt = rescueNote(path_, name, last->bytes, platform::currentDateTime());
        // rescueNote returning an empty path means that text is on the disk nowhere.
        if (r.keptAt.isEmpty()) end.allKept = false;
        end.rescued.push_back(r);
    }
    return end;
}

} // namespace tb::store
