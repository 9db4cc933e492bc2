#include "app/frmmain.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "app/ending.h"
#include "app/vendor.h"
#include "notes/frmnote.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "store/files.h"
#include "store/noterecord.h"
#include "store/rescue.h"
#include "store/retry.h"

namespace tb {

using platform::ResumeNext;

bool trayMode = false;

namespace {
frmMain* g_main = nullptr;

// Bigger than any note typed by hand; its text takes a noticeable part of a
// second to lay out.
constexpr std::int64_t kLongNoteBytes = 64 * 1024;
// How long the notes opened so far may take to show before a long one starts.
constexpr int kLongestWaitToShowMs = 1000;

// The file's size by one look at it; 0 when it is not there.
std::int64_t sizeOf(const QString& path) {
    const std::optional<store::FileStamp> stamp = store::stampOf(path);
    return stamp ? stamp->size : 0;
}
} // namespace

void Main(const QString& notesFolder) {
    trayMode = true;
    // Lives until the process ends; destroying it after the application
    // object would tear down windows with no window system left.
    static frmMain* main = new frmMain;
    main->notePath = notesFolder;
    main->Load();
}

frmMain::frmMain() {
    g_main = this;
    endWithTheLastForm();
    // The caption is the tray tip.
    setWindowTitle(defaultTrayTip());
    buildNoteMenu();
}

frmMain::~frmMain() {
    if (g_main == this) g_main = nullptr;
}

frmMain& frmMain::instance() {
    return *g_main;
}

frmNote* frmMain::createNote() {
    created_.push_back(std::make_unique<frmNote>(*this));
    return created_.back().get();
}

void frmMain::OnLoad() {
    ResumeNext step;
    if (trayMode) {
        step([&] { setWindowStateValue(platform::WindowState::Minimized); });
        step([&] { MakeTray(); });
    }
    if (notePath.isEmpty()) step([&] { notePath = notesFolderPath(); });
    // Only this copy works on these notes (the lock): what a killed save
    // left half done is ours to clear away.
    step([&] { store::removeUnfinishedSaves(notePath); });

    step([&] { restoreRescuedNotes(); });

    store::DirListing listing;
    bool firstRun = true;
    step([&] { firstRun = listing.First(notePath, store::Directory).isEmpty(); });
    if (firstRun) {
        step([&] { mShell::CreateStartupShortcut(); });
        step([&] { store::makeDirectory(notePath); });
        step([&] { initnote(); });
    }

    QString name;
    QStringList longNotes;
    std::vector<QWidget*> opened;
    step([&] { name = listing.First(notePath + QStringLiteral("/*.txt")); });
    for (; !name.isEmpty(); name = listing.Next()) {
        const std::int64_t size = sizeOf(notePath + u'/' + name);
        if (tooBig(name, size)) continue;
        if (size > kLongNoteBytes)
            longNotes << name;
        else
            opened.push_back(openNoteFile(name));
    }
    // A long note takes a moment to lay out its text: the others are on the
    // screen before it starts, and each long one shows before the next.
    if (longNotes.isEmpty()) {
        step([&] { platform::doEvents(); });
    } else {
        step([&] { platform::doEventsUntilShown(opened, kLongestWaitToShowMs); });
        for (const QString& longNote : longNotes) {
            opened.assign({openNoteFile(longNote)});
            step([&] { platform::doEventsUntilShown(opened, kLongestWaitToShowMs); });
        }
    }
    // Screens come and go (a monitor unplugged, a resolution changed): every
    // note stays where the user can reach it.
    step([&] {
        platform::onScreensChanged(this, [this] {
            for (auto& note : created_)
                if (note->IsLoaded()) note->keepInReach();
        });
    });
    // From now on what other programs and machines do to the folder shows;
    // the first scan catches what arrived while the notes were opening.
    step([&] {
        watcher_ = std::make_unique<store::FolderWatcher>(notePath);
        connect(watcher_.get(), &store::FolderWatcher::folderChanged, this,
                [this](const store::FolderWatcher::Changes& c) { applyFolderChanges(c); });
        watcher_->start();
    });
}

frmNote* frmMain::openNoteFile(const QString& name) {
    ResumeNext step;
    frmNote* note = createNote();
    step([&] { notes.Add(note, name); });
    step([&] { note->Id = name; });
    step([&] { note->Show(); });
    return note;
}

void frmMain::forgetNote(frmNote* note) {
    // By the note itself, not its Id: keys ignore letter case, and another
    // note's file may differ from this one's only in case.
    for (int p = 1; p <= notes.Count(); ++p)
        if (notes.Item(p) == note) return notes.Remove(p);
    throw platform::RuntimeError(platform::ErrInvalidCall);
}

void frmMain::closeNote(frmNote* note) {
    ResumeNext step;
    // Its file is gone: nothing to save, and no command may act on it.
    step([&] { forgetNote(note); });
    if (mnuForm == note) mnuForm = nullptr;
    note->Id.clear();
    step([&] { note->Unload(); });
}

void frmMain::applyFolderChanges(const store::FolderWatcher::Changes& changes) {
    if (ending_) return;
    ResumeNext step;
    for (const QString& name : changes.removed) {
        frmNote* note = nullptr;
        step([&] {
            if (notes.Contains(name)) note = notes.Item(name);
        });
        if (!note) continue;
        const store::NoteFile::SaveResult kept = note->keepAfterFileRemoved();
        switch (kept.kind) {
        case store::NoteFile::SaveResult::Conflict:
            step([&] { forgetNote(note); });
            step([&] { notes.Add(note, note->Id); });
            qCInfo(lcFolder).noquote() << "removed elsewhere, kept as" << note->Id << ':' << name;
            break;
        case store::NoteFile::SaveResult::Failed:
            qCWarning(lcFolder).noquote()
                << "removed elsewhere, could not be kept:" << name << ':' << kept.reason;
            break;
        default:
            closeNote(note);
            qCInfo(lcFolder).noquote() << "closed:" << name;
        }
    }
    auto takeIn = [&](const QString& name) {
        if (tooBig(name, sizeOf(notePath + u'/' + name))) return;
        if (notes.Contains(name)) {
            frmNote* note = nullptr;
            step([&] { note = notes.Item(name); });
            // Read once, here, for the note to take in.
            if (note && note->fileChangedOnDisk(store::readWholeFile(notePath + u'/' + name)))
                qCInfo(lcFolder).noquote() << "took in:" << name;
        } else {
            openNoteFile(name);
            qCInfo(lcFolder).noquote() << "opened:" << name;
        }
    };
    for (const QString& name : changes.changed)
        takeIn(name);
    for (const QString& name : changes.added)
        takeIn(name);
}

bool frmMain::tooBig(const QString& name, std::int64_t size) {
    if (size <= store::kMostNoteBytes) {
        bigSaid_.removeAll(name);
        return false;
    }
    qCInfo(lcFolder).noquote() << "too big for a note, left alone:" << name;
    if (bigSaid_.contains(name)) return true;
    // Once per file, not at every change of it.
    bigSaid_ << name;
    platform::tellUser(
        QStringLiteral("Tackbloom: a file too big for a note"),
        QStringLiteral("%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a "
                       "note. It is left as it is.")
            .arg(store::displayName(name), notePath)
            .arg(store::kMostNoteBytes >> 20));
    return true;
}

void frmMain::noteRenamed(frmNote& note, const QString& oldId) {
    ResumeNext step;
    step([&] { forgetNote(&note); });
    step([&] { notes.Add(&note, note.Id); });
    // The file it left, as someone else wrote it, opens beside it.
    if (!ending_ && store::fileExists(notePath + u'/' + oldId) && !notes.Contains(oldId))
        openNoteFile(oldId);
}

void frmMain::OnUnload() {
    ResumeNext step;
    // Every note is written, then all are made durable together; the windows
    // go with the process.
    store::SaveBatch batch;
    ProgramEnding ending;
    ending_ = true;
    // Nothing from the folder is taken in while the notes close.
    step([&] { watcher_.reset(); });
    // The tray goes first, so no command can start while the notes close.
    step([&] { IconEvent.reset(); });
    step([&] { platform::DestroyMenu(trayMenu); });
    const int n = notes.Count();
    for (int p = 1; p <= n; ++p)
        step([&] { notes.Item(p)->Unload(); });
    // A note that could not be registered (its name differs from another's
    // only in letter case) is saved too, or the program would never end.
    for (auto& note : created_)
        step([&] { note->Unload(); });
    // Only now is each save's outcome final: a note counts as saved once
    // its bytes are in place.
    const std::vector<store::SaveBatch::Result> results = batch.finish();
    for (auto& note : created_)
        note->saveBatchFinished(results);
    step([&] { rescueUnsaved(); });
}

void frmMain::rescueUnsaved() {
    for (auto& note : created_) {
        const auto& last = note->lastUnloadSave();
        // A deleted note (no name left) is not brought back.
        if (!last || last->bytes.empty() || note->Id.isEmpty()) continue;
        if (last->kind == store::NoteFile::SaveResult::Conflict)
            qCInfo(lcFolder).noquote() << "changed meanwhile, kept as" << last->name;
        if (last->kind != store::NoteFile::SaveResult::Failed &&
            last->kind != store::NoteFile::SaveResult::Pending)
            continue;
        if (!note->hasUnsavedChange()) {
            // Only the record's form would have changed: nothing is lost.
            qCWarning(lcFolder).noquote() << "could not update" << last->path;
            continue;
        }
        const QString name = QFileInfo(last->path).fileName();
        const QString kept =
            store::rescueNote(notePath, name, last->bytes, platform::currentDateTime());
        const QString reason = last->reason.isEmpty() ? note->saveFailure() : last->reason;
        if (!kept.isEmpty()) {
            std::fprintf(stderr, "tackbloom: %s could not be saved (%s); kept in %s\n",
                         qPrintable(name), qPrintable(reason), qPrintable(kept));
        } else {
            std::fprintf(stderr, "tackbloom: %s could not be saved (%s) nor kept anywhere; its text is lost\n",
                         qPrintable(name), qPrintable(reason));
            exitStatus_ = 1;
        }
    }
}

int frmMain::unsavedNotes() const {
    int n = 0;
    for (const auto& note : created_)
        if (note->IsLoaded() && !note->saveFailure().isEmpty()) ++n;
    return n;
}

void frmMain::noteSaveStateChanged(frmNote&) {
    showUnsaved();
}

void frmMain::showUnsaved() {
    const int n = unsavedNotes();
    const QString tip = n == 0   ? defaultTrayTip()
                        : n == 1 ? defaultTrayTip() + QStringLiteral(" - 1 note not saved")
                                 : defaultTrayTip() + QStringLiteral(" - %1 notes not saved").arg(n);
    setWindowTitle(tip);
    if (IconEvent) IconEvent->SetTrayTip(tip);
    if (n == 0) {
        failureSaid_ = false;
        return;
    }
    if (failureSaid_ || ending_) return;
    // Once for a stretch of failures, not at every key.
    failureSaid_ = true;
    QString reason;
    for (const auto& note : created_)
        if (note->IsLoaded() && !note->saveFailure().isEmpty()) reason = note->saveFailure();
    platform::tellUser(QStringLiteral("Tackbloom: a note is not saved"),
                       QStringLiteral("%1 could not be written to %2 (%3). The note is marked and "
                                      "saving is tried again; nothing is lost while the program runs.")
                           .arg(n == 1 ? QStringLiteral("A note") : QStringLiteral("%1 notes").arg(n),
                                notePath, reason));
}

void frmMain::restoreRescuedNotes() {
    const store::Restored r = store::restoreRescued(notePath);
    if (!r.names.isEmpty()) {
        const QString text =
            QStringLiteral("Notes that could not be saved last time are back in %1: %2")
                .arg(notePath, r.names.join(QStringLiteral(", ")));
        platform::tellUser(QStringLiteral("Tackbloom: unsaved notes restored"), text);
        qCInfo(lcFolder).noquote() << "restored:" << r.names.join(QStringLiteral(", "));
    }
    if (r.waiting == 0) {
        if (restoreRetry_) restoreRetry_->stop();
        return;
    }
    // They wait until the folder can be written: looked at again now and
    // then, a little less often each time.
    if (!restoreRetry_) {
        restoreRetry_ = new QTimer(this);
        restoreRetry_->setSingleShot(true);
        restoreRetry_->setInterval(store::nextRetryMs(0));
        connect(restoreRetry_, &QTimer::timeout, this, [this] {
            restoreRetry_->setInterval(store::nextRetryMs(restoreRetry_->interval()));
            restoreRescuedNotes();
        });
    }
    restoreRetry_->start();
}

void frmMain::noteLinkClicked(frmNote& note) {
    ResumeNext step;
    step([&] {
        if (!trayMode) return;
        platform::ShellExecuteA(platform::hwndOf(&note), QStringLiteral("Open"),
                                QString::fromUtf8(vendor::homePage), QString(), QString(), 1);
    });
}

QString notesFolderPath() {
    // An installer's copy leaves its own folder to the installer.
    if (platform::isInstalledCopy()) {
        const QString data = platform::userDataDirectory();
        QDir().mkpath(data);
        return data + QStringLiteral("/Notes");
    }
    QString dir = platform::programDirectory();
    if (!dir.endsWith(u'/')) dir += u'/';
    // Notes beside the program stay the notes even when that folder cannot
    // be written at the moment (a full disk): saves fail until it can.
    if (QFileInfo(dir + QStringLiteral("Notes")).isDir()) return dir + QStringLiteral("Notes");
    // An installed copy cannot keep notes beside itself.
    if (!platform::isWritableDirectory(dir)) {
        dir = platform::userDataDirectory();
        QDir().mkpath(dir);
        if (!dir.endsWith(u'/')) dir += u'/';
    }
    return dir + QStringLiteral("Notes");
}

void frmMain::initnote() {
    ResumeNext step;
    step([&] {
        const std::string bytes = RecordWriter()
                                      .single(static_cast<float>(platform::screenTopTwips() +
                                                                 platform::screenHeightTwips() / 2))
                                      .single(static_cast<float>(platform::screenLeftTwips() +
                                                                 platform::screenWidthTwips() / 2))
                                      .integer(2550)
                                      .integer(3435)
                                      .text(platform::toSystemBytes(welcomeText()))
                                      .finish();
        if (!store::writeFileAtomically(notePath + QStringLiteral("/Hello.txt"), bytes))
            throw platform::RuntimeError(platform::ErrPathAccess);
    });
}

QString welcomeText() {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return QStringLiteral("Enjoy your Tackbloom from %1 (%2).")
               .arg(QString::fromUtf8(vendor::name), QString::fromUtf8(vendor::host)) +
           crlf2 +
           QStringLiteral("You will see a small icon in your system tray, which you can click on "
                          "to add notes and control them as a group.") +
           crlf2 +
           QStringLiteral("Individual notes can be controlled by the '?' menu.  Please visit our "
                          "web site occasionally for updates ... thanks!");
}

int mShell::CreateStartupShortcut() {
    int result = 0;
    ResumeNext step;
    step([&] {
        // Joined as is: the target always names the program file beside us.
        const QString target = platform::programDirectory() + u'/' + platform::programFileName();
        result = platform::createAutostartEntry(QStringLiteral("Shortcut to Tackbloom"), target,
                                                QString())
                     ? 1
                     : 0;
    });
    return result;
}

} // namespace tb
