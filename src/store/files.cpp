/*
 * Carries out the store's file operations over the fs layer. DirListing gathers, filters and sorts
 * every matching name in First, then hands them out one per call to Next; wildcardMatch serves it.
 * The remaining functions pass through to fs with checks of what is at the path, and makeDirectory
 * and deleteFile throw a RuntimeError on failure.
 */
#include "store/files.h"

#include <algorithm>

#include "platform/onerror.h"
#include "store/fs.h"
#include "store/savehooks.h"

namespace tb::store {

using namespace platform;

// Example, "a*c" against "abc": a matches; '*' records star=1 and mark=1; b fails against c, so
// the star takes one more character and matching resumes at n=2, where c matches. '?' takes any
// one character; letter case is ignored.
bool wildcardMatch(const QString& pattern, const QString& name) {
    // Iterative matcher with one backtrack point for the last '*'.
    int p = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "*" accepts an empty name; any other pattern left
    // over fails.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

QString DirListing::First(const QString& pattern, int attributes) {
    names_.clear();
    next_ = 0;
    const int slash = pattern.lastIndexOf(u'/');
    // The folder keeps its trailing slash so names can be appended; with no slash the current
    // folder is searched.
    const QString folder = slash >= 0 ? pattern.left(slash + 1) : QStringLiteral("./");
    const QString namePattern = slash >= 0 ? pattern.mid(slash + 1) : pattern;
    // A pattern ending in a slash names no entry and lists nothing.
    if (namePattern.isEmpty()) return {};

    auto wanted = [&](const QString& name) {
        // Names starting with a dot are left out even when named exactly.
        if (name.startsWith(u'.')) return false;
        const fs::EntryKind kind = fs::kindOf(folder + name);
        if (kind == fs::EntryKind::File) return true;
        return (attributes & Directory) && kind == fs::EntryKind::Folder;
    };

    const bool wildcard = namePattern.contains(u'*') || namePattern.contains(u'?');
    // A name with no wildcard is looked up as written, so its letter case must match the file
    // system's.
    if (!wildcard) {
        if (wanted(namePattern)) names_ << namePattern;
    } else {
        for (const QString& name : fs::namesIn(folder))
            if (wildcardMatch(namePattern, name) && wanted(name)) names_ << name;
        std::sort(names_.begin(), names_.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            // Names equal but for case are ordered by exact comparison, so "A.txt" comes before
            // "a.txt" every time.
            return c != 0 ? c < 0 : a < b;
        });
    }
    return Next();
}

QString DirListing::Next() {
    if (next_ >= names_.size()) return {};
    return names_[next_++];
}

std::optional<std::string> readWholeFile(const QString& path) {
    // The hook runs before the read is attempted.
    if (savehooks::onRead) savehooks::onRead(path);
    return fs::readAll(path);
}

bool fileExists(const QString& path) {
    return fs::exists(path);
}

std::optional<FileStamp> stampOf(const QString& path) {
    return fs::stampOf(path);
}

bool moveToTrash(const QString& path) {
    // Only a note's file or link: a path that ends in a folder (an empty
    // name) must never take the whole folder with it.
    if (!fs::isFileOrLink(path)) return !fs::exists(path);
    return fs::moveToTrash(path);
}

void makeDirectory(const QString& path) {
    if (!fs::makeFolder(path)) throw RuntimeError(ErrPathAccess);
}

void deleteFile(const QString& path) {
    // A folder at the path is reported as not found, never removed.
    if (!fs::isFileOrLink(path)) throw RuntimeError(ErrFileNotFound);
    if (!fs::remove(path)) throw RuntimeError(ErrPathAccess);
}

} // namespace tb::store
