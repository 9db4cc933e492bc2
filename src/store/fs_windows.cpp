// The store's file system calls on Windows. Names are UTF-16 there, so every
// name Qt lists can be opened and the escaped bytes of pathname.h never
// occur; the calls take the wide names with '\' between folders.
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

namespace {

std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

using platform::Handle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// 100 ns ticks from 1601 to 1970.
constexpr std::int64_t kEpochTicks = 116444736000000000LL;

std::int64_t ticksOf(const FILETIME& t) {
    return (std::int64_t(t.dwHighDateTime) << 32 | t.dwLowDateTime) - kEpochTicks;
}

// What the system tells of the file the path leads to (through links).
std::optional<BY_HANDLE_FILE_INFORMATION> infoOf(const QString& path) {
    // No access asked: only its information is read. Folders open only with
    // backup semantics.
    const Handle h(::CreateFileW(wide(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
    return info;
}

bool writeAll(HANDLE h, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool isAlreadyThere(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

enum class Made { Whole, Taken, NotMade, Partly };

// Makes a file that must not exist yet, writes the bytes and, when asked,
// flushes them to the disk. A file made but not written whole is removed.
Made createWith(const std::wstring& name, DWORD attributes, const std::string& bytes, bool flush) {
    bool ok = false;
    {
        const Handle h(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     attributes, nullptr));
        if (!h.valid()) {
            return isAlreadyThere(::GetLastError()) ? Made::Taken : Made::NotMade;
        }
        ok = writeAll(h.get(), bytes);
        if (ok && flush) ok = ::FlushFileBuffers(h.get()) != 0;
    }
    if (ok) return Made::Whole;
    ::DeleteFileW(name.c_str());
    return Made::Partly;
}

void flushByName(const std::wstring& name) {
    const Handle h(::CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.valid()) ::FlushFileBuffers(h.get());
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
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if (name != u"." && name != u"..") names << name;
    } while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return names;
}

std::optional<std::string> readAll(const QString& path) {
    const Handle h(::CreateFileW(wide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) return std::nullopt;
    std::string data;
    LARGE_INTEGER size;
    if (::GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        data.reserve(static_cast<std::size_t>(size.QuadPart));
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!::ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        data.append(buf, n);
    }
    return data;
}

bool exists(const QString& path) {
    return infoOf(path).has_value();
}

std::optional<FileStamp> stampOf(const QString& path) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> info = infoOf(path);
    if (!info) return std::nullopt;
    FileStamp s;
    s.size = std::int64_t(info->nFileSizeHigh) << 32 | info->nFileSizeLow;
    s.modifiedNs = ticksOf(info->ftLastWriteTime) * 100;
    s.inode = std::uint64_t(info->nFileIndexHigh) << 32 | info->nFileIndexLow;
    s.device = info->dwVolumeSerialNumber;
    return s;
}

bool absent(const QString& path) {
    // The attributes of a link are its own, so a dangling one is there.
    if (::GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<QString> finalTarget(const QString& start) {
    QString path = start;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymbolicLink()) return path;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) return std::nullopt;
        path = next;
    }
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
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QString name = prefix;
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const Made made = createWith(wide(name), FILE_ATTRIBUTE_HIDDEN, bytes, flush);
        if (made == Made::Whole) return name;
        if (made != Made::Taken) return {};
    }
    return {};
}

void flushStaged(const std::vector<QString>& staged) {
    // No flush of a whole volume without administrator rights: one per file.
    for (const QString& s : staged)
        flushByName(wide(s));
}

bool replace(const QString& from, const QString& to) {
    const std::wstring source = wide(from), dest = wide(to);
    setHidden(source, false);
    // ReplaceFileW keeps the note's identity (permissions, creation time,
    // streams); it needs the note to be there.
    if (::GetFileAttributesW(dest.c_str()) != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(dest.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr))
        return true;
    if (::MoveFileExW(source.c_str(), dest.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    setHidden(source, true);
    return false;
}

Rename renameNoReplace(const QString& from, const QString& to) {
    const std::wstring source = wide(from), dest = wide(to);
    setHidden(source, false);
    // Without MOVEFILE_REPLACE_EXISTING the move itself refuses a taken name.
    if (::MoveFileExW(source.c_str(), dest.c_str(), MOVEFILE_WRITE_THROUGH)) return Rename::Done;
    const DWORD error = ::GetLastError();
    setHidden(source, true);
    return isAlreadyThere(error) ? Rename::Exists : Rename::Failed;
}

Rename exchange(const QString&, const QString&) {
    // Windows cannot swap two names in one step.
    return Rename::Unsupported;
}

bool writeNewFile(const QString& path, const std::string& bytes, const QString& /*like*/) {
    // The new file takes the folder's permissions.
    return createWith(wide(path), FILE_ATTRIBUTE_NORMAL, bytes, true) == Made::Whole;
}

bool remove(const QString& path) {
    const std::wstring name = wide(path);
    const DWORD a = ::GetFileAttributesW(name.c_str());
    // A link to a folder is removed as a folder, which removes only the link.
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
        (a & FILE_ATTRIBUTE_REPARSE_POINT))
        return ::RemoveDirectoryW(name.c_str()) != 0;
    return ::DeleteFileW(name.c_str()) != 0;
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
    if (!::GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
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
    return ::CreateDirectoryW(wide(path).c_str(), nullptr) != 0;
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

} // namespace tb::store::fs
