// The Find Note window: a search field and a list of every note (its first
// line, a piece of text around the match, whether it is hidden, rolled up,
// out of reach or not saved), narrowing on each key. It knows notes only as
// keys and values: whoever owns the notes feeds it each note and each change,
// and acts on `chosen`.
#pragma once

#include <QList>
#include <QWidget>

#include "store/search.h"

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;

namespace tb {

class FindListModel;

class FindWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FindWindow(QWidget* parent = nullptr);
    ~FindWindow() override;

    // A note added, or changed in text, name, time or states. Cheap when only
    // its states or time changed; the text is folded again only when it
    // changed. The list follows at once when the window is open.
    void updateEntry(const store::SearchEntry& entry);
    void removeEntry(int key);
    // Every note gone (a different folder).
    void clearEntries();

    // Shows the window with `text` in the field (all selected, so typing
    // replaces it), raised and activated, the keyboard in the field.
    void open(const QString& text = QString());

    QString query() const;
    // The keys listed, top to bottom.
    QList<int> listedKeys() const;
    // The key of the row the keyboard is on, or -1.
    int currentKey() const;

  signals:
    // A note chosen by Enter or a double click: bring note `key` forward and
    // select [matchStart, matchStart + matchLength) of its text. matchStart is
    // -1 when there is nothing to select: an empty field, or a file that is
    // not text (listed by its name).
    void chosen(int key, int matchStart, int matchLength);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Lists what the field finds. After a change of notes the keyboard stays
    // on its note, or on the row in its place when that note went; after a
    // key in the field, on its note only while that note is still listed.
    void refresh(bool notesChanged = false);
    void scheduleRefresh();
    void choose(const QModelIndex& index);

    store::NoteSearch search_;
    FindListModel* model_;
    QLineEdit* field_;
    QListView* list_;
    QLabel* count_;
    bool refreshPending_ = false;
    bool placed_ = false;
};

} // namespace tb
