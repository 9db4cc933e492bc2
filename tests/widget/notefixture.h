// Fixture code the widget test programs share: note records as the program
// writes them, a folder of notes with its main window, and a window that keeps
// the program running from one test to the next.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/frmmain.h"
#include "notes/frmnote.h"
#include "notes/layout.h"
#include "notes/shangle.h"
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

// A note with a place of its own: at (1500, 3000) twips, a client area of
// 3000 × 2000, 10 points, black, unrolled.
inline QByteArray placedNote(const QByteArray& text) {
    return record(3000, 1500, 2000, 3000, text, 10, 0, false, 3000);
}

// The same note rolled up into a strip `strip` twips wide.
inline QByteArray rolledUpNote(const QByteArray& text, int strip = 4500) {
    return record(3000, 1500, 2000, 3000, text, 10, 0, true, strip);
}

// A point of `control` (in its window) where the control itself, and nothing
// lying over it, takes the pointer; (-1, -1) when there is none.
inline QPoint reachablePoint(QWidget* control) {
    QWidget* window = control->window();
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    const QRect inside = area.intersected(window->rect());
    auto takes = [&](int x, int y) {
        QWidget* hit = window->childAt(x, y);
        return hit == control || control->isAncestorOf(hit);
    };
    // From the centre first, where a label lying over part of it is least
    // likely, then anywhere.
    for (int y = inside.center().y(); y <= inside.bottom(); ++y)
        for (int x = inside.center().x(); x <= inside.right(); ++x)
            if (takes(x, y)) return QPoint(x, y);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (takes(x, y)) return QPoint(x, y);
    return QPoint(-1, -1);
}

// A point of the window's own bare background, where no control lies: the
// band under the '?' when it is free, else the first free point from the
// top left; (-1, -1) when there is none.
inline QPoint backgroundPoint(QWidget* window) {
    if (!window->childAt(5, 20)) return QPoint(5, 20);
    for (int y = 0; y < window->height(); ++y)
        for (int x = 0; x < window->width(); ++x)
            if (!window->childAt(x, y)) return QPoint(x, y);
    return QPoint(-1, -1);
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

// Rolled up and down again, the note stays where it is shown (a note shown
// in reach must not go back to its own place off the screens).
inline void checkRollKeepsPlace(tb::frmNote* note) {
    const QPoint shown = note->pos();
    for (int roll = 0; roll < 2; ++roll) {
        note->Toggle();
        settle();
        QCOMPARE(note->pos(), shown);
    }
}

// The note's controls stand where the layout rules put them for its present
// size and font. The grip may stand where a roll put it or where the next
// resize did.
inline void checkLayoutApplied(tb::frmNote* n) {
    using tb::layout::Box;
    using tb::layout::Point;
    const tb::layout::NoteLayout l = tb::layout::noteLayout(
        {n->mIsUp, n->ScaleWidth(), n->ScaleHeight(), n->txtNote->FontSize(), n->Label1->Width()});
    const Box text{n->txtNote->Left(), n->txtNote->Top(), n->txtNote->Width(),
                   n->txtNote->Height()};
    QVERIFY2(text == l.text,
             qPrintable(QStringLiteral("text box at %1 %2 %3 %4, rules say %5 %6 %7 %8")
                            .arg(text.left)
                            .arg(text.top)
                            .arg(text.width)
                            .arg(text.height)
                            .arg(l.text.left)
                            .arg(l.text.top)
                            .arg(l.text.width)
                            .arg(l.text.height)));
    QCOMPARE(n->Label1->isHidden(), !l.labelShown);
    if (l.labelShown) QCOMPARE(n->Label1->Left(), l.labelLeft);
    const Point grip{n->Shangle1->Left(), n->Shangle1->Top()};
    QVERIFY2(grip == l.grip || grip == l.gripOnRoll,
             qPrintable(QStringLiteral("grip at %1 %2, rules say %3 %4 (or %5 %6 after a roll)")
                            .arg(grip.x)
                            .arg(grip.y)
                            .arg(l.grip.x)
                            .arg(l.grip.y)
                            .arg(l.gripOnRoll.x)
                            .arg(l.gripOnRoll.y)));
}

// A test object's folder of notes and the main window that keeps its notes
// there, made afresh for each test. A test class derives from it beside
// QObject, so its tests reach the folder as their own members.
template <class Main = tb::frmMain> class NotesFolder {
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

    // The folder holding `files`, then loaded as at start-up, what others
    // do to it reported after a short quiet period.
    void start(const QList<QPair<QString, QByteArray>>& files) {
        for (const auto& [name, bytes] : files)
            QVERIFY(writeFile(name, bytes));
        main_->Load();
        settle();
        QVERIFY(main_->folderWatcher());
        main_->folderWatcher()->setQuietPeriod(20);
    }

    // A note window for id, opened as the program opens its notes, shown,
    // its file holding `bytes` beforehand (none for kNoFile); null when that
    // file could not be written.
    // A note without a file reads nothing: its reading step skips on 52.
    tb::frmNote* openNote(const QString& id, const QByteArray& bytes = kNoFile) {
        if (bytes == kNoFile) expectSkipped({52});
        if (bytes != kNoFile && !writeFile(id, bytes)) return nullptr;
        tb::frmNote* note = main_->openNoteFile(id);
        settle();
        return note;
    }

    // The note leaves the program (its window unloaded first), so its file
    // can open again as a new note.
    void forgetNote(tb::frmNote* note) {
        if (const auto key = main_->notes.keyOf(note)) main_->folder().forget(*key);
        main_->notes.remove(note);
    }

    // The note holds something its file does not.
    bool unsaved(const tb::frmNote* note) const {
        const auto key = main_->notes.keyOf(note);
        return key && main_->folder().hasUnsavedChange(*key);
    }

    // The note's file name.
    QString idOf(const tb::frmNote* note) const { return main_->idOf(note); }

    // Unloads the note and returns what it left in its file.
    QByteArray unloadAndRead(tb::frmNote* note) {
        const QString id = idOf(note);
        note->Unload();
        return readFile(id);
    }
};

} // namespace tbtest
