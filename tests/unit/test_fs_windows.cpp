// The store's file calls on Windows: why a call failed, in the system's
// words; a replace that fails halfway never leaves the note without its file
// unless it says so; paths past 260 characters.
#include <QtTest>

#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <thread>
#include <vector>

#include <windows.h>

#include "store/files.h"
#include "store/fs.h"
#include "store/fs_windows.h"
#include "store/saving.h"

using namespace tb::store;
namespace win = tb::store::fs::windows;

Q_DECLARE_METATYPE(fs::Replaced)

namespace {

// What the system says of an error code, as a person reads it.
QString wordsFor(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    const QString words = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    if (text) LocalFree(text);
    return words;
}

std::wstring native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Its bytes, or "(none)".
QByteArray contentOf(const QString& path) {
    const std::optional<std::string> data = fs::readAll(path);
    return data ? QByteArray::fromStdString(*data) : QByteArray("(none)");
}

QStringList everything(const QString& folder) {
    QStringList names = fs::namesIn(folder);
    names.sort();
    return names;
}

// A handle on the file as another program holds it: reading, and letting
// others read and write but not delete or rename.
HANDLE holdOpen(const QString& path, DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE) {
    return CreateFileW(native(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void setReadOnly(const QString& path, bool on) {
    SetFileAttributesW(native(path).c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// A staged copy as the save engine makes one for the note.
QString stagedFor(const QString& note, const std::string& bytes) {
    const QString folder = note.left(note.lastIndexOf(u'/'));
    const QString name = note.mid(note.lastIndexOf(u'/') + 1);
    return fs::stage(folder + "/." + name + ".tbsave.host.1.", note, bytes, false);
}

// A stand-in for ReplaceFileW that fails as the documentation says it can:
// with ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 the old file has gone to the backup
// name; what it holds open stays held until the row ends.
struct StandIn {
    DWORD error = 0;
    bool oldToBackup = false;
    bool holdCopy = false;
    bool holdBackup = false;
    QString backup;
    std::vector<HANDLE> held;
};
StandIn g_standIn;

BOOL WINAPI failingReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD, LPVOID,
                           LPVOID) {
    g_standIn.backup = backup ? QString::fromWCharArray(backup) : QString();
    if (g_standIn.oldToBackup && (!backup || !MoveFileExW(replaced, backup, 0))) {
        // Without a backup name Windows deletes the old file: what the
        // replace must never let happen.
        DeleteFileW(replaced);
    }
    const auto hold = [](LPCWSTR name) {
        g_standIn.held.push_back(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    if (g_standIn.holdCopy) hold(replacement);
    if (g_standIn.holdBackup && backup) hold(backup);
    SetLastError(g_standIn.error);
    return FALSE;
}

} // namespace

class TestFsWindows : public QObject {
    Q_OBJECT
  private slots:
    // Each failing call leaves the reason the system gave for it, not
    // errno's (Windows calls do not set errno) nor an earlier call's.
    void failureReasons() {
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        put(dir + "/there.txt", "x");
        put(dir + "/other.txt", "y");
        struct Case {
            const char* what;
            std::function<bool()> fails; // true when the call failed
            DWORD code;
        };
        HANDLE held = INVALID_HANDLE_VALUE;
        const std::vector<Case> cases = {
            {"read of a missing file", [&] { return !fs::readAll(dir + "/missing.txt"); },
             ERROR_FILE_NOT_FOUND},
            {"read in a missing folder", [&] { return !fs::readAll(dir + "/no/such.txt"); },
             ERROR_PATH_NOT_FOUND},
            {"stamp of a missing file", [&] { return !fs::stampOf(dir + "/missing.txt"); },
             ERROR_FILE_NOT_FOUND},
            {"folder made where one is", [&] { return !fs::makeFolder(dir); },
             ERROR_ALREADY_EXISTS},
            {"removal of a missing file", [&] { return !fs::remove(dir + "/missing.txt"); },
             ERROR_FILE_NOT_FOUND},
            {"new file over a file", [&] { return !fs::writeNewFile(dir + "/there.txt", "z", {}); },
             ERROR_FILE_EXISTS},
            {"staged copy in a missing folder",
             [&] {
                 return fs::stage(dir + "/no/.x.tbsave.h.1.", dir + "/no/x", "z", false).isEmpty();
             },
             ERROR_PATH_NOT_FOUND},
            {"listing of a missing folder", [&] { return fs::namesIn(dir + "/no").isEmpty(); },
             ERROR_PATH_NOT_FOUND},
            {"replace of a read-only note",
             [&] {
                 setReadOnly(dir + "/there.txt", true);
                 const QString staged = stagedFor(dir + "/there.txt", "new");
                 const bool failed =
                     fs::replaceNote(staged, dir + "/there.txt") != fs::Replaced::Done;
                 setReadOnly(dir + "/there.txt", false);
                 return failed;
             },
             ERROR_ACCESS_DENIED},
            {"replace of a note held open",
             [&] {
                 held = holdOpen(dir + "/other.txt");
                 const QString staged = stagedFor(dir + "/other.txt", "new");
                 return fs::replaceNote(staged, dir + "/other.txt") != fs::Replaced::Done;
             },
             ERROR_SHARING_VIOLATION},
        };
        for (const Case& c : cases) {
            errno = ENOSPC;
            QVERIFY2(c.fails(), c.what);
            QVERIFY2(!wordsFor(c.code).isEmpty(), c.what);
            QVERIFY2(fs::lastFailure() == wordsFor(c.code),
                     qPrintable(QString("%1: \"%2\", not \"%3\"")
                                    .arg(c.what, fs::lastFailure(), wordsFor(c.code))));
        }
        CloseHandle(held);
    }

    // The engine removes its staged copy after a failed replace and then
    // reports why the save failed: the removal must not hide the reason.
    void reasonOutlivesTheCleanUp() {
        QTemporaryDir tmp;
        const QString note = tmp.path() + "/note.txt";
        put(note, "old");
        const HANDLE held = holdOpen(note);
        const QString staged = stagedFor(note, "new");
        QCOMPARE(fs::replaceNote(staged, note), fs::Replaced::Unchanged);
        QVERIFY(fs::remove(staged));
        QVERIFY(fs::readAll(note));
        QCOMPARE(fs::lastFailure(), wordsFor(ERROR_SHARING_VIOLATION));
        CloseHandle(held);
    }

    // Each thread has its own: a save on another thread neither shows its
    // reason here nor takes this one's.
    void reasonPerThread() {
        QTemporaryDir tmp;
        QString inFreshThread = "(not run)";
        std::thread([&] { inFreshThread = fs::lastFailure(); }).join();
        QCOMPARE(inFreshThread, QString());
        QVERIFY(!fs::readAll(tmp.path() + "/missing.txt"));
        std::thread([&] { fs::makeFolder(tmp.path()); }).join();
        QCOMPARE(fs::lastFailure(), wordsFor(ERROR_FILE_NOT_FOUND));
    }

    // Whenever replaceNote returns, the note's name holds its old or its new
    // bytes, or it says NoteGone and the staged copy holds them. The failures
    // halfway of ReplaceFileW come from a stand-in; the rest are the
    // system's own.
    void replaceFailures_data() {
        QTest::addColumn<int>("standInError"); // 0: the system's ReplaceFileW
        QTest::addColumn<bool>("oldToBackup");
        QTest::addColumn<bool>("holdCopy");
        QTest::addColumn<bool>("holdBackup");
        QTest::addColumn<QString>("onTheNote"); // "read-only", "held", "held, deletable"
        QTest::addColumn<fs::Replaced>("result");
        QTest::addColumn<QByteArray>("noteAfter");
        QTest::addColumn<QByteArray>("stagedAfter");
        QTest::addColumn<QByteArray>("backupAfter");
        const QByteArray none("(none)");
        QTest::newRow("moved away halfway: the copy takes the name")
            << int(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) << true << false << false << QString()
            << fs::Replaced::Done << QByteArray("new") << none << none;
        QTest::newRow("moved away halfway, the copy held: the old file back")
            << int(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) << true << true << false << QString()
            << fs::Replaced::Unchanged << QByteArray("old") << QByteArray("new") << none;
        QTest::newRow("moved away halfway, both held: said, the copy kept")
            << int(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) << true << true << true << QString()
            << fs::Replaced::NoteGone << none << QByteArray("new") << QByteArray("old");
        QTest::newRow("copy not moved, both keep their names")
            << int(ERROR_UNABLE_TO_MOVE_REPLACEMENT) << false << false << false << QString()
            << fs::Replaced::Unchanged << QByteArray("old") << QByteArray("new") << none;
        QTest::newRow("note not removed, neither changed")
            << int(ERROR_UNABLE_TO_REMOVE_REPLACED) << false << false << false << QString()
            << fs::Replaced::Unchanged << QByteArray("old") << QByteArray("new") << none;
        QTest::newRow("no ReplaceFileW on that file system: a rename")
            << int(ERROR_INVALID_FUNCTION) << false << false << false << QString()
            << fs::Replaced::Done << QByteArray("new") << none << none;
        QTest::newRow("read-only note")
            << 0 << false << false << false << QString("read-only") << fs::Replaced::Unchanged
            << QByteArray("old") << QByteArray("new") << none;
        QTest::newRow("note held open by another")
            << 0 << false << false << false << QString("held") << fs::Replaced::Unchanged
            << QByteArray("old") << QByteArray("new") << none;
        QTest::newRow("note held open, deletion shared")
            << 0 << false << false << false << QString("held, deletable") << fs::Replaced::Done
            << QByteArray("new") << none << none;
    }
    void replaceFailures() {
        QFETCH(int, standInError);
        QFETCH(bool, oldToBackup);
        QFETCH(bool, holdCopy);
        QFETCH(bool, holdBackup);
        QFETCH(QString, onTheNote);
        QFETCH(fs::Replaced, result);
        QFETCH(QByteArray, noteAfter);
        QFETCH(QByteArray, stagedAfter);
        QFETCH(QByteArray, backupAfter);

        QTemporaryDir tmp;
        const QString note = tmp.path() + "/shopping.txt";
        put(note, "old");
        const QString staged = stagedFor(note, "new");
        QVERIFY(!staged.isEmpty());
        HANDLE held = INVALID_HANDLE_VALUE;
        if (onTheNote == "read-only") setReadOnly(note, true);
        if (onTheNote == "held") held = holdOpen(note);
        if (onTheNote == "held, deletable")
            held = holdOpen(note, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        g_standIn = {DWORD(standInError), oldToBackup, holdCopy, holdBackup, {}, {}};
        if (standInError) win::replaceFile = failingReplace;

        const fs::Replaced r = fs::replaceNote(staged, note);

        win::replaceFile = ::ReplaceFileW;
        for (HANDLE h : g_standIn.held)
            CloseHandle(h);
        CloseHandle(held);
        setReadOnly(note, false);
        QCOMPARE(r, result);
        QCOMPARE(contentOf(note), noteAfter);
        QCOMPARE(contentOf(staged), stagedAfter);
        if (standInError) {
            QVERIFY2(!g_standIn.backup.isEmpty(), "ReplaceFileW is given a backup name");
            QCOMPARE(contentOf(g_standIn.backup), backupAfter);
        }
        // Nothing else is left beside the note: no backup of the old file
        // once either file has the note's name.
        QStringList expected;
        if (noteAfter != "(none)") expected << "shopping.txt";
        if (stagedAfter != "(none)") expected << staged.mid(staged.lastIndexOf(u'/') + 1);
        if (backupAfter != "(none)")
            expected << QDir::fromNativeSeparators(g_standIn.backup)
                            .mid(QDir::fromNativeSeparators(g_standIn.backup).lastIndexOf(u'/') +
                                 1);
        expected.sort();
        QCOMPARE(everything(tmp.path()), expected);
        // The copy stays hidden while it is no note; the note never is.
        if (noteAfter != "(none)")
            QVERIFY(!(GetFileAttributesW(win::systemPath(note).c_str()) & FILE_ATTRIBUTE_HIDDEN));
    }

    void systemPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString cwd = QDir::toNativeSeparators(QDir::currentPath());
        QTest::newRow("drive") << QString("C:/Notes/a.txt") << QString(R"(\\?\C:\Notes\a.txt)");
        QTest::newRow("dots resolved, as the plain path's are")
            << QString("C:/Notes/../Notes/./a.txt") << QString(R"(\\?\C:\Notes\a.txt)");
        QTest::newRow("mixed separators")
            << QString(R"(C:\Notes/sub\a.txt)") << QString(R"(\\?\C:\Notes\sub\a.txt)");
        QTest::newRow("network share") << QString("//server/share/Notes/a.txt")
                                       << QString(R"(\\?\UNC\server\share\Notes\a.txt)");
        QTest::newRow("already long")
            << QString(R"(\\?\C:\Notes\..\a.txt)") << QString(R"(\\?\C:\Notes\..\a.txt)");
        QTest::newRow("relative: from the current folder")
            << QString("a.txt") << QString(R"(\\?\)") + cwd + QString(R"(\a.txt)");
    }
    void systemPaths() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdWString(win::systemPath(path)), expected);
    }

    // The program asks for paths past 260 characters in its manifest, where
    // the loader looks for it, so Qt's own file calls reach such notes where
    // Windows allows it. (Wine pays no heed to it.)
    void programManifestAllowsLongPaths() {
        const HMODULE program =
            LoadLibraryExW(native(QStringLiteral(TB_PROGRAM_FILE)).c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        QVERIFY2(program, TB_PROGRAM_FILE);
        const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
        QByteArray manifest;
        if (found)
            manifest =
                QByteArray(static_cast<const char*>(LockResource(LoadResource(program, found))),
                           int(SizeofResource(program, found)));
        FreeLibrary(program);
        QVERIFY2(found, "no manifest resource (RT_MANIFEST, id 1)");
        const QByteArray longPaths =
            "<longPathAware "
            "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
            "true</longPathAware>";
        QVERIFY2(manifest.contains(longPaths), manifest.constData());
        QVERIFY(manifest.contains("<windowsSettings>"));
        QVERIFY(manifest.contains("level=\"asInvoker\""));
    }

    // A note whose whole path is well past 260 characters is saved, read,
    // renamed and removed, as any other.
    void notesDeeperThan260() {
        QTemporaryDir tmp;
        QString folder = tmp.path();
        for (int level = 0; level < 6; ++level) {
            folder +=
                QStringLiteral("/%1 a folder with a long name to go past the limit").arg(level);
            QVERIFY2(fs::makeFolder(folder), qPrintable(fs::lastFailure()));
        }
        const QString note = folder + "/a note.txt";
        QVERIFY(note.size() > 300);
        QVERIFY2(writeFileAtomically(note, "first"), qPrintable(fs::lastFailure()));
        QCOMPARE(contentOf(note), QByteArray("first"));
        // Over the note that is there: ReplaceFileW, with its backup beside.
        QCOMPARE(saveOver(note, "first", "second").kind, SaveOutcome::Saved);
        QCOMPARE(contentOf(note), QByteArray("second"));
        QVERIFY(fs::stampOf(note));
        QCOMPARE(fs::kindOf(note), fs::EntryKind::File);
        QCOMPARE(everything(folder), QStringList{"a note.txt"});
        const QString renamed = folder + "/renamed note.txt";
        QCOMPARE(fs::renameNoReplace(note, renamed), fs::Rename::Done);
        QCOMPARE(contentOf(renamed), QByteArray("second"));
        QVERIFY(fs::absent(note));
        QVERIFY2(fs::remove(renamed), qPrintable(fs::lastFailure()));
        QVERIFY(fs::absent(renamed));
        QCOMPARE(everything(folder), QStringList());
        // To the trash, or where there is none (Wine), removed.
        QVERIFY(writeFileAtomically(note, "third"));
        QVERIFY(moveToTrash(note));
        QVERIFY(fs::absent(note));
    }
};

QTEST_GUILESS_MAIN(TestFsWindows)
#include "test_fs_windows.moc"
