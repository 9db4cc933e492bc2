#include "store/notefile.h"

#include <algorithm>

#include "platform/clock.h"
#include "store/copyname.h"
#include "store/files.h"
#include "store/notetext.h"

namespace tb::store {

bool sameContent(const NoteFields& a, const NoteFields& b) {
    if (a.isUp != b.isUp) return false;
    if (a.isUp && a.stripWidth != b.stripWidth) return false;
    return a.noteTop == b.noteTop && a.noteLeft == b.noteLeft &&
           a.clientHeight == b.clientHeight && a.clientWidth == b.clientWidth &&
           a.text == b.text && a.fontSize == b.fontSize && a.foreColor == b.foreColor &&
           sameSettings(a, b);
}

NoteContent readContent(const std::string& data, const NoteFields& defaults) {
    NoteContent c;
    c.fields = defaults;
    const std::string_view body = skipByteOrderMark(data);
    if (!isShowableText(data)) {
        // Shown for what it is worth; its bytes are never touched.
        c.kind = FileKind::Binary;
        c.fields.text = std::string(body);
        std::replace(c.fields.text.begin(), c.fields.text.end(), '\0', ' ');
        c.text = decodeNoteText(c.fields.text);
        return c;
    }
    if (!body.empty() && !looksLikeNoteRecord(std::string(body))) {
        // Words another program saved here: they become the note's text.
        c.kind = FileKind::Foreign;
        c.fields.text = std::string(body);
        c.text = decodeNoteText(c.fields.text);
        return c;
    }
    c.fields.text.clear();
    c.items = readNoteRecord(body, c.fields);
    c.text = decodeNoteText(c.fields.text);
    return c;
}

NoteFile::NoteFile(QString folder, QString name) : folder_(std::move(folder)), name_(std::move(name)) {}

std::optional<NoteContent> NoteFile::load(const NoteFields& defaults) {
    // Looked at before the read: a change between the two shows as a
    // change later, never the other way round.
    seenStamp_ = stampOf(path());
    seen_ = readWholeFile(path());
    kind_ = FileKind::Record;
    if (!seen_) return std::nullopt;
    NoteContent c = readContent(*seen_, defaults);
    shows(c);
    return c;
}

void NoteFile::shows(const NoteContent& c) {
    kind_ = c.kind;
    shownBytes_ = c.fields.text;
    shownText_ = c.text;
    haveShown_ = true;
    awaitingText_ = true;
    unknownItems_ = c.fields.unknownItems;
}

void NoteFile::textShown(const QString& text) {
    if (!awaitingText_) return;
    shownText_ = text;
    awaitingText_ = false;
}

NoteFields NoteFile::record(const NoteShown& shown) const {
    NoteFields f = shown.fields;
    f.unknownItems = unknownItems_;
    f.text = haveShown_ && shown.text == shownText_ ? shownBytes_ : encodeNoteText(shown.text);
    return f;
}

std::optional<NoteContent> NoteFile::takeIn(const std::optional<std::string>& data,
                                            const NoteFields& now, const NoteFields& defaults,
                                            const std::optional<FileStamp>& stamp) {
    // Gone meanwhile (the removal is reported on its own).
    if (!data) return std::nullopt;
    // What the program read or wrote last, only touched.
    if (data == seen_) {
        seenStamp_ = stamp;
        return std::nullopt;
    }
    // The user's change waits; it is kept beside this version at its save.
    if (differs(now)) return std::nullopt;
    seen_ = data;
    seenStamp_ = stamp;
    NoteContent c = readContent(*data, defaults);
    shows(c);
    return c;
}

void NoteFile::becameSaved(const std::string& bytes, const NoteFields& now,
                           const std::optional<FileStamp>& stamp) {
    seen_ = bytes;
    kind_ = FileKind::Record;
    settled_ = now;
    seenStamp_ = stamp;
}

QString NoteFile::conflictName(const QDateTime& when) const {
    return store::conflictName(name_, when,
                               [this](const QString& n) { return fileExists(folder_ + u'/' + n); });
}

NoteFile::SaveResult NoteFile::save(const NoteFields& now) {
    SaveResult r;
    r.bytes = writeNoteRecord(now);
    r.path = path();
    // The file holds exactly this already: it is not rewritten, and if
    // someone else has changed or removed it since, theirs stands.
    if (seen_ && r.bytes == *seen_) {
        settled_ = now;
        pending_.reset();
        return r;
    }
    r.mattered = differs(now);
    // Another program's file, or one that is not text, stays as it is until
    // the user changes the note; one that is not text, always.
    if (kind_ == FileKind::Binary || (kind_ == FileKind::Foreign && !r.mattered)) return r;
    // Only the record's form differs: written over the file as the program
    // saw it, never over a newer one, and nothing is kept when it changed.
    // A change of the user's that meets another goes beside it.
    const QString conflict = r.mattered ? conflictName(platform::currentDateTime()) : QString();
    const SaveOutcome o =
        saveOver(r.path, seen_, r.bytes, r.mattered ? folder_ + u'/' + conflict : QString());
    return settled(o, std::move(r), now, conflict);
}

NoteFile::SaveResult NoteFile::finishPending(const SaveOutcome& outcome) {
    if (!pending_) return {};
    const Pending p = std::move(*pending_);
    pending_.reset();
    SaveResult r;
    r.bytes = p.bytes;
    r.path = path();
    r.mattered = p.mattered;
    return settled(outcome, std::move(r), p.fields, p.conflict);
}

NoteFile::SaveResult NoteFile::settled(const SaveOutcome& o, SaveResult r, const NoteFields& now,
                                       const QString& conflict) {
    pending_.reset();
    switch (o.kind) {
    case SaveOutcome::Saved:
        becameSaved(r.bytes, now, o.stamp);
        r.kind = SaveResult::Saved;
        break;
    case SaveOutcome::Pending:
        pending_ = Pending{r.bytes, now, conflict, r.mattered};
        r.kind = SaveResult::Pending;
        break;
    case SaveOutcome::Changed:
        // Only the record's form would have changed: the other version stands.
        if (!r.mattered) break;
        // The file changed under the user's change: both are kept, the file
        // as it is and what the user wrote as a copy beside it.
        if (o.savedAs.isEmpty()) {
            r.kind = SaveResult::Failed;
            r.reason = QStringLiteral("the file changed and no copy could be made");
            break;
        }
        becameCopy(r, conflict);
        // The copy is new: a look at it right away is the program's own.
        becameSaved(r.bytes, now, stampOf(path()));
        break;
    case SaveOutcome::Failed:
        r.kind = SaveResult::Failed;
        r.reason = o.reason;
        break;
    }
    return r;
}

void NoteFile::becameCopy(SaveResult& r, const QString& copy) {
    r.kind = SaveResult::Conflict;
    r.previous = name_;
    r.name = copy;
    name_ = copy;
}

NoteFile::SaveResult NoteFile::keepAfterRemoved(const NoteFields& now) {
    SaveResult r;
    if (!differs(now)) return r;
    r.bytes = writeNoteRecord(now);
    r.mattered = true;
    const QString conflict = conflictName(platform::currentDateTime());
    r.path = folder_ + u'/' + conflict;
    const SaveOutcome o = saveOver(r.path, std::nullopt, r.bytes);
    if (o.kind == SaveOutcome::Failed) {
        r.kind = SaveResult::Failed;
        r.reason = o.reason;
        return r;
    }
    becameCopy(r, conflict);
    if (o.kind == SaveOutcome::Pending)
        pending_ = Pending{r.bytes, now, {}, true};
    else
        becameSaved(r.bytes, now, o.stamp);
    return r;
}

} // namespace tb::store
