// The notes folder while the program runs: every note's file, what other
// programs and machines do to the folder, and when each note is saved. It
// reports what arrives, changes and goes as values, asks whoever shows a
// note for what it holds when a save is due, and keeps what cannot be saved
// (retries, conflict copies beside a changed file, the rescue folder at the
// end). It knows no window: a note is a key here.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "store/notecontent.h"
#include "store/notefile.h"
#include "store/saving.h"
#include "store/watcher.h"

namespace tb::store {

class NotesFolder : public QObject {
    Q_OBJECT

  public:
    using Key = int;
    // What a note holds now, asked for when its save is due.
    using Source = std::function<NoteShown()>;

    // How long the user must pause before a change is saved.
    static constexpr int kPauseMs = 2000;

    explicit NotesFolder(QString path, QObject* parent = nullptr);
    ~NotesFolder() override;

    const QString& path() const { return path_; }

    // Before the notes open: clears what killed saves left (only this copy
    // works on the folder) and puts back notes rescued at an earlier end,
    // now or, while the folder cannot take them, later.
    void prepare();

    // The notes there: "*.txt" files in listing order, with their sizes. A
    // file too big for a note is left out (and reported once by tooBig).
    struct Listed {
        QString name;
        std::int64_t size = 0;
    };
    std::vector<Listed> list();

    // A note for the file `name`, read now into `content` (nothing when
    // there is no file yet: a new note's file is made at its first save).
    Key open(const QString& name, std::optional<NoteContent>* content = nullptr);
    // A name for a note added at `dayCount` that no note and no file has.
    QString freeName(double dayCount) const;

    // From now on what others do to the folder is reported.
    void watch();
    FolderWatcher* watcher() const { return watcher_.get(); }

    // Whoever shows the note says what it holds through `source`.
    void attach(Key key, Source source);
    // The note shows its file's content now: the measure of a change of the
    // user's from here on (a place given at opening is none).
    void settle(Key key);
    // The user changed the note: it is saved once the user pauses.
    void edited(Key key);
    // Saves the note now.
    void saveNow(Key key);
    // The note's file is no longer the program's to keep (a note closed
    // because its file went, or deleted): nothing more is saved.
    void forget(Key key);
    // Moves the note's file to the desktop's trash and forgets the note.
    // False (with the reason in `why`) when the file is still there.
    bool trash(Key key, QString* why = nullptr);

    QString name(Key key) const;
    std::optional<Key> find(const QString& name) const; // exact name
    std::vector<Key> keys() const;                       // opening order
    FileKind kind(Key key) const;
    // When the note's file was last written, as the program saw it
    // (nanoseconds since the epoch; 0 when unknown).
    std::int64_t modified(Key key) const;

    // The note holds something its file does not.
    bool hasUnsavedChange(Key key) const;
    // Why the note's last save failed while that stands; empty once saved.
    QString saveFailure(Key key) const;
    // How many notes hold a change that failed to save.
    int unsavedCount() const;

    // Saves whatever is due by the program's steady clock (platform/clock.h).
    // The folder's own timer calls it; a test may, after setting the clock.
    void runDue();

    // The end: nothing is taken in from the folder any more, and every save
    // from here until finishEnding() is staged in one batch.
    void beginEnding();
    struct Rescued {
        QString name;   // the note's file name
        QString reason; // why it could not be saved
        QString keptAt; // where its text went; empty when nowhere
    };
    struct Ending {
        std::vector<Rescued> rescued;
        std::vector<QString> conflicts; // names of copies made because a file changed
        bool allKept = true;            // every note's text is on the disk somewhere
    };
    // Puts every staged save in place; what still could not be saved goes to
    // the rescue folder.
    Ending finishEnding();

  signals:
    // A file came that no note shows (another program's, or the version a
    // note's changed file was left at when the note's change went beside it).
    void arrived(tb::store::NotesFolder::Key key, const tb::store::NoteContent& content);
    // Another program changed the note's file: the note shows this now.
    // Afterwards the folder settles the note (see settle()).
    void changed(tb::store::NotesFolder::Key key, const tb::store::NoteContent& content);
    // The note's file went and the note held nothing else: it closes.
    void removed(tb::store::NotesFolder::Key key);
    // The note lives in another file now (a copy beside its changed or removed one).
    void renamed(tb::store::NotesFolder::Key key, const QString& name, const QString& previous);
    // saveFailure() of the note changed.
    void saveStateChanged(tb::store::NotesFolder::Key key);
    // A file too big for a note: left alone; once per file.
    void tooBig(const QString& name);
    // Notes rescued at an earlier end are back in the folder.
    void restored(const QStringList& names);

  private:
    struct Entry {
        explicit Entry(NoteFile f) : file(std::move(f)) {}
        NoteFile file;
        Source source;
        qint64 pauseDue = -1; // steady ms; -1: none
        qint64 retryDue = -1;
        int retryWait = 0;
        QString failure;
        std::optional<NoteFile::SaveResult> endSave; // the last save since beginEnding()
    };

    Entry* entry(Key key);
    const Entry* entry(Key key) const;
    NoteFields now(const Entry& e) const;
    bool unsaved(const Entry& e) const;
    void save(Key key, Entry& e);
    void afterSave(Key key, Entry& e, const NoteFile::SaveResult& r);
    void failed(Key key, Entry& e, const QString& reason);
    void ownWrite(const QString& name, const std::optional<FileStamp>& stamp);
    void openLeftBehind(const QString& name);
    void folderChanged(const FolderWatcher::Changes& changes);
    void fileGone(const QString& name);
    void fileCame(const QString& name);
    bool tooBigFor(const QString& name, std::int64_t size);
    void restoreRescued();
    void schedule();

    QString path_;
    std::map<Key, Entry> notes_;
    Key nextKey_ = 1;
    std::unique_ptr<FolderWatcher> watcher_;
    QTimer due_;
    QStringList bigSaid_;
    qint64 restoreDue_ = -1;
    int restoreWait_ = 0;
    bool ending_ = false;
    std::optional<SaveBatch> batch_;
};

} // namespace tb::store
