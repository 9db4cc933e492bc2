#include "app/frmmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

#include "app/ending.h"
#include "app/vendor.h"
#include "find/findwindow.h"
#include "notes/frmnote.h"
#include "platform/autostart.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "store/files.h"
#include "store/noterecord.h"
#include "store/notetext.h"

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
} // namespace

frmNote* NoteRegistry::Item(int position) const {
    if (position < 1 || position > Count()) throw platform::RuntimeError(9); // out of range
    return entries_[position - 1].note.get();
}

frmNote* NoteRegistry::add(Key key, std::unique_ptr<frmNote> note) {
    entries_.push_back({key, std::move(note)});
    return entries_.back().note.get();
}

frmNote* NoteRegistry::find(Key key) const {
    for (const Entry& e : entries_)
        if (e.key == key) return e.note.get();
    return nullptr;
}

std::optional<NoteRegistry::Key> NoteRegistry::keyOf(const frmNote* note) const {
    for (const Entry& e : entries_)
        if (e.note.get() == note) return e.key;
    return std::nullopt;
}

void NoteRegistry::remove(const frmNote* note) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->note.get() != note) continue;
        closed_.push_back(std::move(it->note));
        entries_.erase(it);
        return;
    }
}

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

store::NotesFolder& frmMain::folder() {
    if (!folder_) {
        folder_ = std::make_unique<store::NotesFolder>(notePath);
        connectFolder();
    }
    return *folder_;
}

QString frmMain::idOf(const frmNote* note) const {
    const std::optional<NoteRegistry::Key> key = notes.keyOf(note);
    return key && folder_ ? folder_->name(*key) : QString();
}

frmNote* frmMain::noteNamed(const QString& name) const {
    if (!folder_) return nullptr;
    const std::optional<store::NotesFolder::Key> key = folder_->find(name);
    return key ? notes.find(*key) : nullptr;
}

void frmMain::OnLoad() {
    ResumeNext step;
    if (trayMode) {
        setWindowStateValue(platform::WindowState::Minimized);
        MakeTray();
    }
    if (notePath.isEmpty()) notePath = notesFolderPath();
    // Only this copy works on these notes (the lock): what a killed save
    // left half done is ours to clear away.
    folder().prepare();

    store::DirListing listing;
    if (listing.First(notePath, store::Directory).isEmpty()) {
        // The first run: a welcome note in a new folder, and the program
        // starts with the desktop from now on. A step that fails is said
        // on the log and the next runs.
        mShell::CreateStartupShortcut();
        step([&] { store::makeDirectory(notePath); });
        initnote();
    }

    QStringList longNotes;
    std::vector<QWidget*> opened;
    for (const store::NotesFolder::Listed& note : folder().list()) {
        if (note.size > kLongNoteBytes)
            longNotes << note.name;
        else
            opened.push_back(openNoteFile(note.name));
    }
    // A long note takes a moment to lay out its text: the others are on the
    // screen before it starts, and each long one shows before the next.
    if (longNotes.isEmpty()) {
        platform::doEvents();
    } else {
        platform::doEventsUntilShown(opened, kLongestWaitToShowMs);
        for (const QString& longNote : longNotes) {
            opened.assign({openNoteFile(longNote)});
            platform::doEventsUntilShown(opened, kLongestWaitToShowMs);
        }
    }
    // Screens come and go (a monitor unplugged, a resolution changed): every
    // note stays where the user can reach it.
    platform::onScreensChanged(this, [this] {
        for (int p = 1; p <= notes.Count(); ++p)
            if (notes.Item(p)->IsLoaded()) notes.Item(p)->keepInReach();
    });
    // From now on what other programs and machines do to the folder shows;
    // the first scan catches what arrived while the notes were opening.
    folder().watch();
}

frmNote* frmMain::openNoteFile(const QString& name, bool show) {
    std::optional<store::NoteContent> content;
    const store::NotesFolder::Key key = folder().open(name, &content);
    return showNote(key, std::move(content), show);
}

frmNote* frmMain::showNote(store::NotesFolder::Key key, std::optional<store::NoteContent> content,
                           bool show) {
    frmNote* note = notes.add(key, std::make_unique<frmNote>(*this));
    folder().attach(key, [note] { return note->shown(); });
    note->setContent(std::move(content));
    if (show)
        note->Show();
    else
        note->Load();
    findFollow(note);
    return note;
}

void frmMain::closeNote(frmNote* note) {
    // Its file is gone: nothing to save, and no command may act on it.
    if (mnuForm == note) mnuForm = nullptr;
    if (const std::optional<NoteRegistry::Key> key = notes.keyOf(note)) findForget(*key);
    note->Unload();
    notes.remove(note);
}

void frmMain::connectFolder() {
    using Key = store::NotesFolder::Key;
    store::NotesFolder* f = folder_.get();
    connect(f, &store::NotesFolder::arrived, this,
            [this](Key key, const store::NoteContent& content) {
                if (!ending_) showNote(key, content);
            });
    connect(f, &store::NotesFolder::changed, this,
            [this](Key key, const store::NoteContent& content) {
                if (frmNote* note = notes.find(key)) {
                    note->showOutsideChange(content);
                    findFollow(note);
                }
            });
    connect(f, &store::NotesFolder::removed, this, [this](Key key) {
        if (frmNote* note = notes.find(key)) closeNote(note);
    });
    connect(f, &store::NotesFolder::saveStateChanged, this, [this](Key key) {
        if (frmNote* note = notes.find(key)) {
            note->showSaveState(folder_->saveFailure(key));
            findFollow(note);
        }
        showUnsaved();
    });
    connect(f, &store::NotesFolder::renamed, this,
            [this](Key key, const QString&, const QString&) { findFollow(notes.find(key)); });
    connect(f, &store::NotesFolder::tooBig, this, [this](const QString& name) {
        platform::tellUser(
            QCoreApplication::translate("Messages", "Tackbloom: a file too big for a note"),
            QCoreApplication::translate("Messages",
                                        "%1 in %2 holds more than a note can (%3 MiB), so it is "
                                        "not shown as a note. It is left as it is.")
                .arg(store::displayName(name), notePath)
                .arg(store::kMostNoteBytes >> 20));
    });
    connect(f, &store::NotesFolder::restored, this, [this](const QStringList& names) {
        platform::tellUser(
            QCoreApplication::translate("Messages", "Tackbloom: unsaved notes restored"),
            QCoreApplication::translate(
                "Messages", "Notes that could not be saved last time are back in %1: %2")
                .arg(notePath, names.join(QStringLiteral(", "))));
    });
}

void frmMain::noteEdited(frmNote& note) {
    if (const std::optional<NoteRegistry::Key> key = notes.keyOf(&note)) folder().edited(*key);
    findFollow(&note);
}

void frmMain::findNote(const QString& text) {
    if (!find_) {
        find_ = std::make_unique<FindWindow>();
        connect(find_.get(), &FindWindow::chosen, this,
                [this](int key, int start, int length) { bringFoundNote(key, start, length); });
        // Fed only now: a program whose Find window never opens pays
        // nothing for it.
        for (int p = 1; p <= notes.Count(); ++p)
            findStale_.insert(*notes.keyOf(notes.Item(p)));
    }
    // Shown first, so each note's entry goes straight to the list.
    find_->open(text);
    findCatchUp();
}

void frmMain::findFollow(const frmNote* note) {
    if (!find_ || !note) return;
    const std::optional<NoteRegistry::Key> key = notes.keyOf(note);
    if (!key) return;
    if (!find_->isVisible()) {
        findStale_.insert(*key);
        return;
    }
    findStale_.erase(*key);
    store::SearchEntry e;
    e.key = *key;
    if (folder().kind(*key) == store::FileKind::Binary) {
        e.binary = true;
        e.name = store::displayName(folder().name(*key));
    } else {
        e.text = note->txtNote->PlainText();
    }
    e.modified = folder().modified(*key);
    if (!note->isVisible()) e.states |= store::NoteState::Hidden;
    if (note->mIsUp) e.states |= store::NoteState::RolledUp;
    if (note->outOfReach()) e.states |= store::NoteState::OutOfReach;
    if (!folder().saveFailure(*key).isEmpty()) e.states |= store::NoteState::NotSaved;
    find_->updateEntry(e);
}

void frmMain::findForget(store::NotesFolder::Key key) {
    findStale_.erase(key);
    if (find_) find_->removeEntry(key);
}

void frmMain::findFollowAll() {
    if (!find_) return;
    for (int p = 1; p <= notes.Count(); ++p)
        findStale_.insert(*notes.keyOf(notes.Item(p)));
    if (find_->isVisible()) findCatchUp();
}

void frmMain::findCatchUp() {
    const std::set<store::NotesFolder::Key> stale = std::move(findStale_);
    findStale_.clear();
    for (const store::NotesFolder::Key key : stale)
        findFollow(notes.find(key));
}

void frmMain::bringFoundNote(int key, int start, int length) {
    frmNote* note = notes.find(key);
    if (!note) return;
    // To the screen the user is looking at: the one the Find window is on.
    QScreen* screen = find_ && find_->screen() ? find_->screen() : QGuiApplication::primaryScreen();
    note->bringForward(screen ? screen->availableGeometry() : QRect(), start, length);
    mnuForm = note;
    findFollow(note);
}

void frmMain::noteSettled(frmNote& note) {
    if (const std::optional<NoteRegistry::Key> key = notes.keyOf(&note)) folder().settle(*key);
}

void frmMain::noteSaveRequested(frmNote& note) {
    if (const std::optional<NoteRegistry::Key> key = notes.keyOf(&note)) folder().saveNow(*key);
}

void frmMain::OnUnload() {
    ending_ = true;
    ProgramEnding ending;
    // Nothing from the folder is taken in while the notes close, and every
    // note is written, then all are made durable together; the windows go
    // with the process.
    folder().beginEnding();
    // The tray goes first, so no command can start while the notes close.
    IconEvent.reset();
    if (find_) find_->hide();
    platform::DestroyMenu(trayMenu);
    for (int p = 1; p <= notes.Count(); ++p)
        notes.Item(p)->Unload();
    const store::NotesFolder::Ending end = folder().finishEnding();
    sayRescued(end);
}

void frmMain::sayRescued(const store::NotesFolder::Ending& end) {
    for (const QString& name : end.conflicts)
        qCInfo(lcFolder).noquote() << "changed meanwhile, kept as" << name;
    for (const store::NotesFolder::Rescued& r : end.rescued) {
        if (!r.keptAt.isEmpty())
            std::fprintf(stderr, "tackbloom: %s could not be saved (%s); kept in %s\n",
                         qPrintable(r.name), qPrintable(r.reason), qPrintable(r.keptAt));
        else
            std::fprintf(stderr,
                         "tackbloom: %s could not be saved (%s) nor kept anywhere; its text is lost\n",
                         qPrintable(r.name), qPrintable(r.reason));
    }
    exitStatus_ = end.allKept ? 0 : 1;
}

int frmMain::unsavedNotes() const {
    return folder_ ? folder_->unsavedCount() : 0;
}

void frmMain::showUnsaved() {
    const int n = unsavedNotes();
    // The singular apart, so that English needs no translation of its own.
    const QString tip =
        n == 0   ? defaultTrayTip()
        : n == 1 ? defaultTrayTip() + QCoreApplication::translate("Messages", " - 1 note not saved")
                 : defaultTrayTip() +
                       QCoreApplication::translate("Messages", " - %n notes not saved", nullptr, n);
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
    for (const store::NotesFolder::Key key : folder_->keys())
        if (!folder_->saveFailure(key).isEmpty()) reason = folder_->saveFailure(key);
    const QString what =
        n == 1 ? QCoreApplication::translate(
                     "Messages", "A note could not be written to %1 (%2). The note is marked and "
                                 "saving is tried again; nothing is lost while the program runs.")
               : QCoreApplication::translate(
                     "Messages",
                     "%n notes could not be written to %1 (%2). The notes are marked "
                     "and saving is tried again; nothing is lost while the program "
                     "runs.",
                     nullptr, n);
    platform::tellUser(QCoreApplication::translate("Messages", "Tackbloom: a note is not saved"),
                       what.arg(notePath, reason));
}

void frmMain::noteLinkClicked(frmNote& note) {
    if (!trayMode) return;
    platform::ShellExecuteA(platform::hwndOf(&note), QStringLiteral("Open"),
                            QString::fromUtf8(vendor::homePage), QString(), QString(), 1);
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
    const std::string bytes = RecordWriter()
                                  .single(static_cast<float>(platform::screenTopTwips() +
                                                             platform::screenHeightTwips() / 2))
                                  .single(static_cast<float>(platform::screenLeftTwips() +
                                                             platform::screenWidthTwips() / 2))
                                  .integer(2550)
                                  .integer(3435)
                                  // UTF-8, as every note the program writes:
                                  // a translated welcome keeps every character
                                  // whatever the system's code page.
                                  .text(store::encodeNoteText(welcomeText()))
                                  .finish();
    if (!store::writeFileAtomically(notePath + QStringLiteral("/Hello.txt"), bytes))
        platform::stepSkipped(platform::ErrPathAccess, std::source_location::current(),
                              "the welcome note could not be written");
}

QString welcomeText() {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    return QCoreApplication::translate("Welcome", "Enjoy your Tackbloom from %1 (%2).")
               .arg(QString::fromUtf8(vendor::name), QString::fromUtf8(vendor::host)) +
           crlf2 +
           QCoreApplication::translate("Welcome",
                                       "You will see a small icon in your system tray, which you "
                                       "can click on to add notes and control them as a group.") +
           crlf2 +
           QCoreApplication::translate("Welcome",
                                       "Individual notes can be controlled by the '?' menu.  "
                                       "Please visit our web site occasionally for updates ... "
                                       "thanks!");
}

int mShell::CreateStartupShortcut() {
    // Joined as is: the target always names the program file beside us.
    const QString target = platform::programDirectory() + u'/' + platform::programFileName();
    return platform::createAutostartEntry(QStringLiteral("Shortcut to Tackbloom"), target, QString())
               ? 1
               : 0;
}

} // namespace tb
