// File names that are not UTF-8: how the store keeps them as text, and that
// such a note lists, opens, saves, goes to the trash and is deleted.
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/onerror.h"
#include "store/copyname.h"
#include "store/files.h"
#include "store/saving.h"
#include "store/pathname.h"

using namespace tb::store;

namespace {

// Writes a file by its raw name, as another system's program would.
void putRaw(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
}

QByteArray readRaw(const QByteArray& path) {
    QFile f;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return "(none)";
    QByteArray out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fd);
    return out;
}

bool existsRaw(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// Qt passes over names it cannot decode, so the folder is read directly.
QList<QByteArray> rawNames(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir))
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0) names << e->d_name;
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// A temporary folder that can hold names Qt cannot remove.
class RawTemporaryDir : public QTemporaryDir {
  public:
    ~RawTemporaryDir() {
        ::nftw(
            path().toUtf8().constData(),
            [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

} // namespace

class TestPathNames : public QObject {
    Q_OBJECT
  private slots:
    void names_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("escaped");
        QTest::newRow("ASCII") << QByteArray("note.txt") << "note.txt" << false;
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9.txt") << QStringLiteral(u"café.txt")
                               << false;
        QTest::newRow("four-byte UTF-8")
            << QByteArray("\xf0\x9f\x93\x8c.txt") << QString::fromUcs4(U"\U0001F4CC.txt") << false;
        QTest::newRow("Latin-1") << QByteArray("caf\xe9.txt") << QStringLiteral(u"caf\uFFFD.txt")
                                 << true;
        QTest::newRow("stray continuation byte")
            << QByteArray("a\x80z") << QStringLiteral(u"a\uFFFDz") << true;
        QTest::newRow("cut-off sequence, then ASCII")
            << QByteArray("\xe2\x82z") << QStringLiteral(u"\uFFFD\uFFFDz") << true;
        QTest::newRow("overlong slash")
            << QByteArray("\xc0\xaf") << QStringLiteral(u"\uFFFD\uFFFD") << true;
        // Bytes that spell an escape in UTF-8 must not become one.
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xb3\xa9") << QStringLiteral(u"\uFFFD\uFFFD\uFFFD") << true;
        QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                       << QStringLiteral(u"\uFFFD\uFFFD\uFFFD\uFFFD") << true;
        QTest::newRow("valid, then invalid")
            << QByteArray("\xc3\xa9\xe9") << QStringLiteral(u"é\uFFFD") << true;
    }
    void names() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(bool, escaped);
        const QString name = pathFromNative(bytes.toStdString());
        QCOMPARE(nativePath(name), bytes);
        QCOMPARE(displayName(name), shown);
        QCOMPARE(hasEscapedBytes(name), escaped);
        if (!escaped) QCOMPARE(name, QString::fromUtf8(bytes));
    }

    void everyByteRoundTrips() {
        // Each byte alone and all of them together come back as they were,
        // and no two names share a text.
        QSet<QString> seen;
        QByteArray all;
        for (int b = 1; b < 256; ++b) {
            const QByteArray one(1, char(b));
            all += one;
            const QString name = pathFromNative(one.toStdString());
            QCOMPARE(nativePath(name), one);
            seen.insert(name);
        }
        QCOMPARE(seen.size(), 255);
        QCOMPARE(nativePath(pathFromNative(all.toStdString())), all);
    }

    void textWithoutBytesOfItsOwn() {
        // A lone surrogate that is no escape (not from the store) has no
        // bytes; it is written as U+FFFD rather than dropped.
        const QString odd = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        QCOMPARE(nativePath(odd), QByteArray("a\xef\xbf\xbd"
                                             "b"));
    }

    void fileWithLatin1Name() {
        RawTemporaryDir tmp;
        const QByteArray folder = tmp.path().toUtf8();
        const QByteArray raw = folder + "/caf\xe9.txt";
        putRaw(raw, "3000,1500,2000,3000,\"x\",10,0,#FALSE#,3000\r\n");
        putRaw(folder + "/plain.txt", "p");

        // Listed, under a name that leads back to the file.
        DirListing l;
        const QString first = l.First(tmp.path() + "/*.txt");
        QCOMPARE(displayName(first), QStringLiteral(u"caf\uFFFD.txt"));
        QCOMPARE(l.Next(), QString("plain.txt"));
        QCOMPARE(l.Next(), QString());
        const QString path = tmp.path() + "/" + first;
        QCOMPARE(nativePath(path), raw);
        // A plain path names it too.
        QCOMPARE(l.First(path), first);

        // Opened, looked at.
        QVERIFY(fileExists(path));
        QCOMPARE(readWholeFile(path),
                 std::optional<std::string>("3000,1500,2000,3000,\"x\",10,0,#FALSE#,3000\r\n"));
        const std::optional<FileStamp> stamp = stampOf(path);
        QVERIFY(stamp);
        struct stat st;
        QCOMPARE(::stat(raw.constData(), &st), 0);
        QCOMPARE(stamp->inode, std::uint64_t(st.st_ino));

        // Saved, plainly and only over what was seen.
        QVERIFY(writeFileAtomically(path, "one"));
        QCOMPARE(readRaw(raw), QByteArray("one"));
        QCOMPARE(saveOver(path, "one", "two").kind, SaveOutcome::Saved);
        QCOMPARE(readRaw(raw), QByteArray("two"));
        const QString conflict =
            tmp.path() + "/" + conflictName(first, QDateTime(QDate(2026, 1, 2), QTime(3, 4)), {});
        QCOMPARE(saveOver(path, "one", "three", conflict).kind, SaveOutcome::Changed);
        QCOMPARE(readRaw(raw), QByteArray("two"));
        QCOMPARE(readRaw(folder + "/caf\xe9 (conflict 2026-01-02 03.04).txt"), QByteArray("three"));
        // Nothing else was made: no copy under a mangled name, no staged copy left.
        QCOMPARE(rawNames(folder), QList<QByteArray>({"caf\xe9 (conflict 2026-01-02 03.04).txt",
                                                      "caf\xe9.txt", "plain.txt"}));

        // Into the trash under its own bytes, with its place recorded.
        const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldHome = qgetenv("HOME");
        QVERIFY(QDir(tmp.path()).mkpath("home"));
        qputenv("XDG_DATA_HOME", (tmp.path() + "/data").toUtf8());
        qputenv("HOME", (tmp.path() + "/home").toUtf8());
        const bool trashed = moveToTrash(path);
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("HOME", oldHome);
        QVERIFY(trashed);
        QVERIFY(!existsRaw(raw));
        QCOMPARE(readRaw(folder + "/data/Trash/files/caf\xe9.txt"), QByteArray("two"));
        const QByteArray info = readRaw(folder + "/data/Trash/info/caf\xe9.txt.trashinfo");
        QVERIFY2(info.startsWith("[Trash Info]\n"), info.constData());
        QVERIFY2(
            info.contains("\nPath=" + QUrl::toPercentEncoding(tmp.path(), "/") + "/caf%E9.txt\n"),
            info.constData());
        QVERIFY2(info.contains("\nDeletionDate="), info.constData());

        // And deleted.
        const QString conflictShown = displayName(conflict);
        QVERIFY(conflictShown.contains(QChar::ReplacementCharacter));
        deleteFile(conflict);
        QVERIFY(!existsRaw(folder + "/caf\xe9 (conflict 2026-01-02 03.04).txt"));
        QVERIFY_THROWS_EXCEPTION(tb::platform::RuntimeError, deleteFile(conflict));
    }

    void folderWithLatin1Name() {
        RawTemporaryDir tmp;
        const QString folder = tmp.path() + "/" + pathFromNative("Notiz\xe9");
        makeDirectory(folder);
        QVERIFY(existsRaw(tmp.path().toUtf8() + "/Notiz\xe9"));
        QVERIFY(writeFileAtomically(folder + "/a.txt", "a"));
        DirListing l;
        QCOMPARE(l.First(folder + "/*.txt"), QString("a.txt"));
        QCOMPARE(readRaw(tmp.path().toUtf8() + "/Notiz\xe9/a.txt"), QByteArray("a"));
    }
};

QTEST_GUILESS_MAIN(TestPathNames)
#include "test_pathnames.moc"
