// The store's file system calls on Windows. Names are UTF-16 there, so every
// name Qt lists can be opened and the escaped bytes of pathname.h never
// occur; the calls take the wide names in the "\\?\" form, which has no
// limit of 260 characters (systemPath()).
#include "store/fs_windows.h"
#include "store/fs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>

#include <windows.h>

#include "platform/winhandle.h"

namespace tb::store::fs {

namespace windows {

std::wstring systemPath(const QString& path) {
    const std::wstring plain = QDir::toNativeSeparators(path).toStdWString();
    if (plain.starts_with(L"\\\\?\\") || plain.starts_with(L"\\\\.\\")) return plain;
    // The system's own normalisation, so the long form names the file the
    // plain path names (it does none of its own).
    std::wstring full(plain.size() + MAX_PATH, L'\0');
    DWORD n = ::GetFullPathNameW(plain.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (n >= full.size()) {
        full.resize(n);
        n = ::GetFullPathNameW(plain.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (n == 0 || n >= full.size()) return plain;
    full.resize(n);
    // "CON", "NUL" and the like come back as devices.
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

ReplaceFileCall replaceFile = ::ReplaceFileW;

} // namespace windows

namespace {

std::wstring wide(const QString& path) {
    return windows::systemPath(path);
}

// Why the last failing call of this thread failed: the system's error code,
// read as the failing call returned.
struct Failure {
    bool set = false;
    DWORD code = 0;
};
thread_local Failure t_failure;

// Called right after the call that failed, before any other: its default is
// read first of all.
void noteFailure(DWORD code = ::GetLastError()) {
    t_failure = {true, code};
}

using platform::Handle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// 100 ns ticks from 1601 to 1970.
constexpr std::int64_t kEpochTicks = 116444736000000000LL;

std::int64_t ticksOf(const FILETIME& t) {
    return (std::int64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) - kEpochTicks;
}

// What the system tells of the file the path leads to (through links); when
// it cannot tell, why, in `error`.
std::optional<BY_HANDLE_FILE_INFORMATION> infoOf(const QString& path, DWORD* error = nullptr) {
    // No access asked: only its information is read. Folders open only with
    // backup semantics.
    const Handle h(::CreateFileW(wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!h.valid() || !::GetFileInformationByHandle(h.get(), &info)) {
        if (error) *error = ::GetLastError();
        return std::nullopt;
    }
    return info;
}

// Writes every byte; false with the system's reason noted.
bool writeAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr)) {
            noteFailure();
            return false;
        }
        if (written == 0) {
            noteFailure(ERROR_WRITE_FAULT);
            return false;
        }
        done += written;
    }
    return true;
}

bool isAlreadyThere(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

bool isAbsent(const std::wstring& name) {
    // The attributes of a link are its own, so a dangling one is there.
    if (::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

enum class Made { Whole, Taken, NotMade, Partly };

// Makes a file that must not exist yet, writes the bytes and, when asked,
// flushes them to the disk. A file made but not written whole is removed.
// Taken is no failure of its own: the caller may try another name.
Made createWith(const std::wstring& name, DWORD attributes, const std::string& bytes, bool flush) {
    bool ok = false;
    {
        const Handle h(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     attributes, nullptr));
        if (!h.valid()) {
            const DWORD error = ::GetLastError();
            if (isAlreadyThere(error)) return Made::Taken;
            noteFailure(error);
            return Made::NotMade;
        }
        ok = writeAll(h.get(), bytes);
        if (ok && flush && !::FlushFileBuffers(h.get())) {
            noteFailure();
            ok = false;
        }
    }
    if (ok) return Made::Whole;
    ::DeleteFileW(name.c_str());
    return Made::Partly;
}

void flushByName(const std::wstring& name) {
    const Handle h(::CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid() || !::FlushFileBuffers(h.get())) noteFailure();
}

// A staged copy is hidden while it is made; the note it becomes must not
// be, and a file takes its attributes along when it is renamed.
void setHidden(const std::wstring& name, bool hidden) {
    const DWORD a = ::GetFileAttributesW(name.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || bool(a & FILE_ATTRIBUTE_HIDDEN) == hidden) return;
    DWORD wanted = hidden ? (a | FILE_ATTRIBUTE_HIDDEN) : (a & ~DWORD(FILE_ATTRIBUTE_HIDDEN));
    wanted &= ~DWORD(FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(name.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
}

QString sixLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return s;
}

// Where ReplaceFileW puts the note's old file while it swaps: a free name of
// the staged copy's kind beside it (its six last letters changed), which the
// clean-up of staged copies knows should the program end just then.
QString backupBeside(const QString& staged) {
    const QString stem = staged.size() > 6 ? staged.chopped(6) : staged + u'.';
    for (int tries = 0; tries < 100; ++tries) {
        const QString name = stem + sixLetters();
        if (name != staged && isAbsent(wide(name))) return name;
    }
    return stem + sixLetters();
}

// Failures of ReplaceFileW that say the note is protected or in use: a plain
// rename over it would fail the same way or overrule a read-only mark. Other
// failures may be a file system without ReplaceFileW: a rename does there.
bool noteRefused(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return true;
    default:
        return false;
    }
}

} // namespace

EntryKind kindOf(const QString& path) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = infoOf(path);
    if (!info)
        return ::GetFileAttributesW(wide(path).c_str()) == INVALID_FILE_ATTRIBUTES
                   ? EntryKind::Missing
                   : EntryKind::Other; // there, but it cannot be opened
    if (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    return EntryKind::File;
}

QStringList namesIn(const QString& folder) {
    QStringList names;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = wide(folder + QStringLiteral("/*"));
    const HANDLE h = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                        FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (h == INVALID_HANDLE_VALUE) {
        noteFailure();
        return names;
    }
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != u"." && name != u"..") names << name;
    } while (::FindNextFileW(h, &found));
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) noteFailure(error);
    ::FindClose(h);
    return names;
}

std::optional<std::string> readAll(const QString& path) {
    const Handle h(::CreateFileW(wide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) {
        noteFailure();
        return std::nullopt;
    }
    std::string data;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        data.reserve(static_cast<std::size_t>(size.QuadPart));
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) {
            noteFailure();
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, n);
    }
    return data;
}

bool exists(const QString& path) {
    return infoOf(path).has_value();
}

std::optional<FileStamp> stampOf(const QString& path) {
    DWORD error = 0;
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = infoOf(path, &error);
    if (!info) {
        noteFailure(error);
        return std::nullopt;
    }
    FileStamp s;
    s.size = std::int64_t(info->nFileSizeHigh) << 32 | info->nFileSizeLow;
    s.modifiedNs = ticksOf(info->ftLastWriteTime) * 100;
    s.inode = std::uint64_t(info->nFileIndexHigh) << 32 | info->nFileIndexLow;
    s.device = info->dwVolumeSerialNumber;
    return s;
}

bool absent(const QString& path) {
    return isAbsent(wide(path));
}

std::optional<QString> finalTarget(const QString& start) {
    QString path = start;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymbolicLink()) return path;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) break;
        path = next;
    }
    // A loop, or a link that cannot be read.
    noteFailure(ERROR_CANT_RESOLVE_FILENAME);
    return std::nullopt;
}

QString machineName() {
    return QSysInfo::machineHostName();
}

std::int64_t processId() {
    return ::GetCurrentProcessId();
}

bool processRuns(std::int64_t pid) {
    const Handle h(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid)));
    if (!h.valid()) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    return ::GetExitCodeProcess(h.get(), &code) && code == STILL_ACTIVE;
}

QString stage(const QString& prefix, const QString& /*target*/, const std::string& bytes,
              bool flush) {
    // The new file takes the folder's permissions; ReplaceFileW keeps the
    // note's own when it replaces it.
    for (int tries = 0; tries < 100; ++tries) {
        const QString name = prefix + sixLetters();
        const Made made = createWith(wide(name), FILE_ATTRIBUTE_HIDDEN, bytes, flush);
        if (made == Made::Whole) return name;
        if (made != Made::Taken) return {};
    }
    noteFailure(ERROR_FILE_EXISTS);
    return {};
}

void flushStaged(const std::vector<QString>& staged) {
    // No flush of a whole volume without administrator rights: one per file.
    for (const QString& s : staged)
        flushByName(wide(s));
}

Replaced replaceNote(const QString& from, const QString& to) {
    const std::wstring source = wide(from), dest = wide(to);
    setHidden(source, false);
    if (isAbsent(dest)) {
        // No note to keep the identity of: a rename puts the copy there.
        if (::MoveFileExW(source.c_str(), dest.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Replaced::Done;
        noteFailure();
        setHidden(source, true);
        return Replaced::Unchanged;
    }
    // ReplaceFileW keeps the note's identity (permissions, creation time,
    // streams). It is given a backup name, so that a failure halfway leaves
    // the old file there rather than nowhere.
    const std::wstring backup = wide(backupBeside(from));
    if (windows::replaceFile(dest.c_str(), source.c_str(), backup.c_str(),
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        ::DeleteFileW(backup.c_str());
        return Replaced::Done;
    }
    const DWORD error = ::GetLastError();
    noteFailure(error);
    // What is where is looked at, not only told by the error: every failure
    // but ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 leaves the note under its name.
    if (!isAbsent(dest)) {
        ::DeleteFileW(backup.c_str()); // a copy of the old file, should one be there
        if (!noteRefused(error) &&
            ::MoveFileExW(source.c_str(), dest.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Replaced::Done;
        if (!noteRefused(error)) noteFailure();
        setHidden(source, true);
        return Replaced::Unchanged;
    }
    // The old file went to the backup name and the copy kept its own: one of
    // them takes the note's name again, the copy first, neither over a file
    // that came meanwhile.
    if (::MoveFileExW(source.c_str(), dest.c_str(), MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(backup.c_str());
        return Replaced::Done;
    }
    noteFailure();
    if (::MoveFileExW(backup.c_str(), dest.c_str(), MOVEFILE_WRITE_THROUGH)) {
        setHidden(source, true);
        return Replaced::Unchanged;
    }
    // Both stay where the user can find them: the copy, now the note's only
    // bytes, not hidden.
    return Replaced::NoteGone;
}

Rename renameNoReplace(const QString& from, const QString& to) {
    const std::wstring source = wide(from), dest = wide(to);
    setHidden(source, false);
    // Without MOVEFILE_REPLACE_EXISTING the move itself refuses a taken name.
    if (::MoveFileExW(source.c_str(), dest.c_str(), MOVEFILE_WRITE_THROUGH)) return Rename::Done;
    const DWORD error = ::GetLastError();
    noteFailure(error);
    setHidden(source, true);
    return isAlreadyThere(error) ? Rename::Exists : Rename::Failed;
}

Rename exchange(const QString&, const QString&) {
    // Windows cannot swap two names in one step.
    return Rename::Unsupported;
}

bool writeNewFile(const QString& path, const std::string& bytes, const QString& /*like*/) {
    // The new file takes the folder's permissions.
    const Made made = createWith(wide(path), FILE_ATTRIBUTE_NORMAL, bytes, true);
    if (made == Made::Taken) noteFailure(ERROR_FILE_EXISTS);
    return made == Made::Whole;
}

bool remove(const QString& path) {
    const std::wstring name = wide(path);
    const DWORD a = ::GetFileAttributesW(name.c_str());
    // A link to a folder is removed as a folder, which removes only the link.
    const bool removed = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
                                 (a & FILE_ATTRIBUTE_REPARSE_POINT)
                             ? ::RemoveDirectoryW(name.c_str()) != 0
                             : ::DeleteFileW(name.c_str()) != 0;
    if (!removed) noteFailure();
    return removed;
}

void flushFile(const QString& path) {
    flushByName(wide(path));
}

void flushFolder(const QString&) {
    // Renames are made with MOVEFILE_WRITE_THROUGH; folders are not flushed
    // on their own here.
}

std::optional<std::int64_t> regularFileModified(const QString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data)) {
        noteFailure();
        return std::nullopt;
    }
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    return ticksOf(data.ftLastWriteTime) / 10000000;
}

bool moveToTrash(const QString& path) {
    if (absent(path)) return true;
    // The Recycle Bin; where there is none (a network drive), the file goes.
    if (!QFile::moveToTrash(path) && kindOf(path) != EntryKind::Folder) remove(path);
    return absent(path);
}

bool makeFolder(const QString& path) {
    if (::CreateDirectoryW(wide(path).c_str(), nullptr)) return true;
    noteFailure();
    return false;
}

bool isFileOrLink(const QString& path) {
    const DWORD a = ::GetFileAttributesW(wide(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    return !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool nameFits(const QString& name) {
    return name.size() <= 255;
}

QString lastFailure() {
    if (!t_failure.set) return {};
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, t_failure.code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    QString words = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    if (text) ::LocalFree(text);
    if (words.isEmpty()) words = QStringLiteral("Windows error %1").arg(t_failure.code);
    return words;
}

} // namespace tb::store::fs
