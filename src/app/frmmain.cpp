#include "app/frmmain.h"

#include <QDir>

#include "app/vendor.h"
#include "notes/frmnote.h"
#include "platform/autostart.h"
#include "platform/onerror.h"
#include "platform/system.h"
#include "store/files.h"
#include "store/noterecord.h"

namespace tb {

using platform::ResumeNext;

bool trayMode = false;

namespace {
frmMain* g_main = nullptr;
}

void Main() {
    trayMode = true;
    // Lives until the process ends; destroying it after the application
    // object would tear down windows with no window system left.
    static frmMain* main = new frmMain;
    main->Load();
}

frmMain::frmMain() {
    g_main = this;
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
    step([&] { notePath = notesFolderPath(); });
    // Only this copy works on these notes (the lock): what a killed save
    // left half done is ours to clear away.
    step([&] { store::removeUnfinishedSaves(notePath); });

    store::DirListing listing;
    bool firstRun = true;
    step([&] { firstRun = listing.First(notePath, store::Directory).isEmpty(); });
    if (firstRun) {
        step([&] { mShell::CreateStartupShortcut(); });
        step([&] { store::makeDirectory(notePath); });
        step([&] { initnote(); });
    }

    QString name;
    step([&] { name = listing.First(notePath + QStringLiteral("/*.txt")); });
    while (!name.isEmpty()) {
        frmNote* note = createNote();
        step([&] { notes.Add(note, name); });
        step([&] { note->Id = name; });
        step([&] { note->Show(); });
        name = listing.Next();
    }
    step([&] { platform::doEvents(); });
}

void frmMain::OnUnload() {
    ResumeNext step;
    // Every note is written, then all are made durable together; the windows
    // go with the process.
    store::SaveBatch batch;
    platform::ProgramEnding ending;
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
    QString dir = platform::programDirectory();
    // An installed copy cannot keep notes beside itself.
    if (!platform::isWritableDirectory(dir)) {
        dir = platform::userDataDirectory();
        QDir().mkpath(dir);
    }
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir + QStringLiteral("Notes");
}

void frmMain::initnote() {
    ResumeNext step;
    step([&] {
        const std::string bytes = RecordWriter()
                                      .single(static_cast<float>(platform::screenHeightTwips() / 2))
                                      .single(static_cast<float>(platform::screenWidthTwips() / 2))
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
        const QString target = platform::programDirectory() + QStringLiteral("/tackbloom");
        result = platform::createAutostartEntry(QStringLiteral("Shortcut to Tackbloom"), target,
                                                QString())
                     ? 1
                     : 0;
    });
    return result;
}

} // namespace tb
