// Fixture code the widget test programs share: note records as the program
// writes them, a folder of notes with its main window, and a window that keeps
// the program running from one test to the next.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "platform/forms.h"

#include "skipped.h"

namespace tbtest {

// As bytes to put in a note's file: no file at all. As what a file read
// gives: the file was not there.
inline const QByteArray kNoFile = "<no file>";

// One complete note record as the program writes it.
inline QByteArray record(int top, int left, int height, int width, const QByteArray& text, int font,
                         int colour, bool up, int strip) {
    return QByteArray::number(top) + ',' + QByteArray::number(left) + ',' +
           QByteArray::number(height) + ',' + QByteArray::number(width) + ",\"" + text + "\"," +
           QByteArray::number(font) + ',' + QByteArray::number(colour) + ',' +
           (up ? "#TRUE#" : "#FALSE#") + ',' + QByteArray::number(strip) + "\r\n";
}

// Lets the offscreen platform deliver whatever it queued about the windows,
// as a running program would before the user sees them.
inline void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The program ends once its last window unloads, which would also end every
// later loop of a test program; the window this returns never unloads.
inline std::unique_ptr<tb::platform::Form> keepProgramAlive() {
    auto form = std::make_unique<tb::platform::Form>();
    form->Load();
    return form;
}

// A test object's folder of notes and the main window that keeps its notes
// there, made afresh for each test. A test class derives from it beside
// QObject, so its tests reach the folder as their own members.
template <class Main = tb::frmMain> class NotesFolder {
  public:
    // Whether openNote() lists its notes in the main window's collection, as
    // the program does with the notes it opens itself.
    enum class Listing { Listed, Unlisted };

    explicit NotesFolder(Listing listing = Listing::Listed) : listing_(listing) {}

  protected:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Main> main_;

    // A new folder and main window; `prepare` gets the window before it is
    // given the folder. False when the folder could not be made.
    bool openFolder(const std::function<void(Main&)>& prepare = {}) {
        SkippedSteps::instance().start();
        dir_ = std::make_unique<QTemporaryDir>();
        if (!dir_->isValid()) return false;
        main_ = std::make_unique<Main>();
        if (prepare) prepare(*main_);
        main_->notePath = dir_->path();
        return true;
    }

    // The window goes before its folder; what it skipped on the way out
    // counts too.
    void closeFolder() {
        main_.reset();
        dir_.reset();
        checkNoUnexpectedSkips();
    }

    QString filePath(const QString& id) const { return main_->notePath + u'/' + id; }

    bool writeFile(const QString& id, const QByteArray& bytes) const {
        QFile f(filePath(id));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    QByteArray readFile(const QString& id) const {
        QFile f(filePath(id));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : kNoFile;
    }

    // A note window for id, shown, its file holding `bytes` beforehand (none
    // for kNoFile); null when that file could not be written.
    // A note without a file reads nothing: its reading step skips on 52.
    tb::frmNote* openNote(const QString& id, const QByteArray& bytes = kNoFile) {
        if (bytes == kNoFile) expectSkipped({52});
        if (bytes != kNoFile && !writeFile(id, bytes)) return nullptr;
        tb::frmNote* note = main_->createNote();
        if (listing_ == Listing::Listed) main_->notes.Add(note, id);
        note->Id = id;
        note->Show();
        settle();
        return note;
    }

    // Unloads the note and returns what it left in its file.
    QByteArray unloadAndRead(tb::frmNote* note) {
        const QString id = note->Id;
        note->Unload();
        return readFile(id);
    }

  private:
    Listing listing_;
};

} // namespace tbtest
