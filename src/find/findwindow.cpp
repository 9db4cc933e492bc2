#include "find/findwindow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace tb {

// Off by default: with tackbloom.find.info=true each refresh of the list says
// what it shows on standard error, the only way a test on a bare X server
// can read the list.
Q_LOGGING_CATEGORY(lcFind, "tackbloom.find", QtWarningMsg)

namespace {

enum Role {
    KeyRole = Qt::UserRole + 1,
};

QString stateWords(store::NoteStates states) {
    QStringList words;
    if (states & store::NoteState::Hidden)
        words << QCoreApplication::translate("FindNote", "hidden");
    if (states & store::NoteState::RolledUp)
        words << QCoreApplication::translate("FindNote", "rolled up");
    if (states & store::NoteState::OutOfReach)
        words << QCoreApplication::translate("FindNote", "out of reach");
    if (states & store::NoteState::NotSaved)
        words << QCoreApplication::translate("FindNote", "not saved");
    return words.join(QStringLiteral(", "));
}

QString titleOf(const store::SearchHit& hit) {
    return hit.firstLine.isEmpty() ? QCoreApplication::translate("FindNote", "(empty note)")
                                   : hit.firstLine;
}

// Asked for each time: a translation is installed after start-up.
QString notTextWords() {
    return QCoreApplication::translate("FindNote", "not text: opens read-only");
}

} // namespace

// The hits of the last query, one row each.
class FindListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    void setHits(QList<store::SearchHit> hits) {
        beginResetModel();
        hits_ = std::move(hits);
        endResetModel();
    }
    const store::SearchHit& hit(int row) const { return hits_[row]; }
    int rowOfKey(int key) const {
        for (int i = 0; i < hits_.size(); ++i)
            if (hits_[i].key == key) return i;
        return -1;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(hits_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= hits_.size()) return {};
        const store::SearchHit& h = hits_[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return titleOf(h);
        case Qt::AccessibleTextRole: {
            // What a screen reader says of the row: the same as it shows.
            QStringList parts{titleOf(h)};
            if (h.binary)
                parts << notTextWords();
            else if (!h.snippet.isEmpty())
                parts << h.snippet;
            if (h.states) parts << stateWords(h.states);
            return parts.join(QStringLiteral(", "));
        }
        case Qt::AccessibleDescriptionRole:
            return stateWords(h.states);
        case Qt::ToolTipRole:
            return h.snippet.isEmpty() ? QVariant() : QVariant(h.snippet);
        case KeyRole:
            return h.key;
        default:
            return {};
        }
    }

  private:
    QList<store::SearchHit> hits_;
};

namespace {

// Two lines a row: the first line (the states after it, smaller), then the
// snippet with the match in bold. Only text, drawn by the painter: sharp at
// any scale.
class FindDelegate : public QStyledItemDelegate {
  public:
    FindDelegate(const FindListModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics fm(option.font);
        return {fm.averageCharWidth() * 40, fm.lineSpacing() * 2 + 2 * margin(option)};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, widget);

        const store::SearchHit& h = model_.hit(index.row());
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        const QColor ink = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        QColor dim = ink;
        dim.setAlphaF(0.7f);

        const int m = margin(option);
        const QRect area = option.rect.adjusted(m, m, -m, -m);
        const QFontMetrics fm(option.font);
        p->save();
        p->setClipRect(area);

        // The states, right-aligned on the first line, in a smaller italic.
        int titleRight = area.right();
        const QString states = stateWords(h.states);
        if (!states.isEmpty()) {
            QFont small = option.font;
            small.setItalic(true);
            if (small.pointSizeF() > 0) small.setPointSizeF(small.pointSizeF() * 0.9);
            const QFontMetrics sfm(small);
            const int w = sfm.horizontalAdvance(states);
            p->setFont(small);
            p->setPen(dim);
            p->drawText(QRect(area.right() - w, area.top(), w, fm.lineSpacing()),
                        Qt::AlignRight | Qt::AlignVCenter, states);
            titleRight = area.right() - w - fm.averageCharWidth() * 2;
        }

        const QRect line1(area.left(), area.top(), std::max(0, titleRight - area.left()), fm.lineSpacing());
        const QRect line2(area.left(), area.top() + fm.lineSpacing(), area.width(), fm.lineSpacing());
        if (h.binary) {
            // The name is what was searched: its match in bold there.
            drawMarked(p, line1, option.font, ink, h.snippet.isEmpty() ? h.firstLine : h.snippet,
                       h.snippetStart, h.snippetLength);
            p->setFont(option.font);
            p->setPen(dim);
            p->drawText(line2, Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(notTextWords(), Qt::ElideRight, line2.width()));
        } else {
            p->setFont(option.font);
            p->setPen(h.firstLine.isEmpty() ? dim : ink);
            p->drawText(line1, Qt::AlignLeft | Qt::AlignVCenter,
                        fm.elidedText(titleOf(h), Qt::ElideRight, line1.width()));
            drawMarked(p, line2, option.font, dim, h.snippet, h.snippetStart, h.snippetLength);
        }
        p->restore();
    }

  private:
    static int margin(const QStyleOptionViewItem& option) {
        return std::max(2, QFontMetrics(option.font).lineSpacing() / 4);
    }

    // One line of text with [start, start + length) in bold, clipped to `r`.
    static void drawMarked(QPainter* p, const QRect& r, const QFont& font, const QColor& ink,
                           const QString& text, int start, int length) {
        QTextLayout layout(text, font, p->device());
        if (start >= 0 && length > 0) {
            QTextLayout::FormatRange bold;
            bold.start = start;
            bold.length = length;
            bold.format.setFontWeight(QFont::Bold);
            layout.setFormats({bold});
        }
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(1e6);
        layout.endLayout();
        if (!line.isValid()) return;
        // A match beyond the right edge is brought into view.
        qreal shift = 0;
        if (start >= 0 && length > 0) {
            const qreal matchEnd = line.cursorToX(start + length);
            if (matchEnd > r.width()) shift = matchEnd - r.width() + QFontMetrics(font).averageCharWidth() * 4;
        }
        p->setPen(ink);
        const qreal y = r.top() + (r.height() - line.height()) / 2;
        layout.draw(p, QPointF(r.left() - shift, y));
    }

    const FindListModel& model_;
};

} // namespace

FindWindow::FindWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool), model_(new FindListModel(this)), field_(new QLineEdit(this)),
      list_(new QListView(this)), count_(new QLabel(this)) {
    setWindowTitle(QCoreApplication::translate("FindNote", "Find Note"));
    setAccessibleName(windowTitle());
    // A tool of the program's: closing it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    field_->setAccessibleName(QCoreApplication::translate("FindNote", "Find text"));
    field_->setPlaceholderText(QCoreApplication::translate("FindNote", "Type to find a note"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);

    list_->setModel(model_);
    list_->setItemDelegate(new FindDelegate(*model_, list_));
    list_->setAccessibleName(QCoreApplication::translate("FindNote", "Notes"));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->installEventFilter(this);

    // Its name is what it shows ("3 of 40 notes"), read as the list narrows.
    count_->setAccessibleDescription(QCoreApplication::translate("FindNote", "Notes found"));

    auto* layout = new QVBoxLayout(this);
    const int gap = fontMetrics().lineSpacing() / 3;
    layout->setContentsMargins(gap, gap, gap, gap);
    layout->setSpacing(gap);
    layout->addWidget(field_);
    layout->addWidget(list_, 1);
    layout->addWidget(count_);

    const QFontMetrics fm = fontMetrics();
    resize(fm.averageCharWidth() * 64, fm.lineSpacing() * 24);

    connect(field_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(list_, &QListView::doubleClicked, this, &FindWindow::choose);
    refresh();
}

FindWindow::~FindWindow() = default;

void FindWindow::updateEntry(const store::SearchEntry& entry) {
    search_.update(entry);
    scheduleRefresh();
}

void FindWindow::removeEntry(int key) {
    search_.remove(key);
    scheduleRefresh();
}

void FindWindow::clearEntries() {
    search_.clear();
    scheduleRefresh();
}

// Many changes at once (a folder taken in) make one refresh; while the window
// is closed, none until it opens.
void FindWindow::scheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    if (isVisible()) QTimer::singleShot(0, this, [this] {
        if (refreshPending_) refresh(true);
    });
}

void FindWindow::refresh(bool notesChanged) {
    refreshPending_ = false;
    const int oldKey = currentKey();
    const int oldRow = list_->currentIndex().row();
    model_->setHits(search_.find(field_->text()));
    // The keyboard stays on the note it was on; when that went, on the row
    // in its place.
    int row = oldKey >= 0 ? model_->rowOfKey(oldKey) : -1;
    if (row < 0 && oldRow >= 0 && notesChanged) row = std::min(oldRow, model_->rowCount() - 1);
    if (row >= 0) list_->setCurrentIndex(model_->index(row));

    const int listed = model_->rowCount();
    const int all = search_.size();
    if (field_->text().trimmed().isEmpty())
        count_->setText(all == 1
                            ? QCoreApplication::translate("FindNote", "1 note")
                            : QCoreApplication::translate("FindNote", "%n notes", nullptr, all));
    else if (listed == 0)
        count_->setText(QCoreApplication::translate("FindNote", "No note holds this text"));
    else
        count_->setText(
            QCoreApplication::translate("FindNote", "%1 of %n notes", nullptr, all).arg(listed));
    if (lcFind().isInfoEnabled()) {
        qCInfo(lcFind).noquote() << "list:" << count_->text() << "| query:" << field_->text();
        for (int i = 0; i < listed; ++i) {
            const store::SearchHit& h = model_->hit(i);
            qCInfo(lcFind).noquote() << "row:" << titleOf(h) << "|" << stateWords(h.states);
        }
        qCInfo(lcFind).noquote() << "end";
    }
}

void FindWindow::open(const QString& text) {
    if (refreshPending_ || field_->text() != text) {
        // Setting the same text again would not refresh.
        const bool notesChanged = refreshPending_;
        const QSignalBlocker quiet(field_);
        field_->setText(text);
        refresh(notesChanged);
    }
    field_->selectAll();
    // The first time, and whenever its place is on no screen any more (a
    // screen gone), in the middle of the screen the pointer is on; else where
    // the user left it.
    if (!placed_ || !QGuiApplication::screenAt(frameGeometry().center())) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) {
            placed_ = true;
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    }
    show();
    raise();
    activateWindow();
    field_->setFocus(Qt::OtherFocusReason);
}

QString FindWindow::query() const {
    return field_->text();
}

QList<int> FindWindow::listedKeys() const {
    QList<int> keys;
    for (int i = 0; i < model_->rowCount(); ++i) keys << model_->hit(i).key;
    return keys;
}

int FindWindow::currentKey() const {
    const QModelIndex i = list_->currentIndex();
    return i.isValid() ? model_->hit(i.row()).key : -1;
}

void FindWindow::choose(const QModelIndex& index) {
    if (!index.isValid()) return;
    const store::SearchHit& h = model_->hit(index.row());
    emit chosen(h.key, h.binary ? -1 : h.matchStart, h.binary ? 0 : h.matchLength);
}

// Changes that came while it was closed, when shown other than by open().
void FindWindow::showEvent(QShowEvent* event) {
    if (refreshPending_) refresh(true);
    QWidget::showEvent(event);
}

void FindWindow::keyPressEvent(QKeyEvent* event) {
    // Escape anywhere else in the window (the count, the window itself).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int rows = model_->rowCount();
    if (plain && key->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    if (watched == field_ && plain) {
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            // Into the list: on the first row, or on from the row it was on.
            if (rows == 0) return true;
            if (!list_->currentIndex().isValid()) list_->setCurrentIndex(model_->index(0));
            list_->setFocus(Qt::TabFocusReason);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The row the keyboard is on, else the best match.
            choose(list_->currentIndex().isValid() ? list_->currentIndex() : model_->index(0));
            return true;
        default:
            break;
        }
    }
    if (watched == list_) {
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            choose(list_->currentIndex());
            return true;
        }
        if (plain && key->key() == Qt::Key_Up && list_->currentIndex().row() <= 0) {
            field_->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Typing in the list types in the field.
        const QString text = key->text();
        const bool typing = key->key() == Qt::Key_Backspace ||
                            (!text.isEmpty() && text.at(0).isPrint() &&
                             !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)));
        if (typing) {
            field_->setFocus(Qt::OtherFocusReason);
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), text);
            QCoreApplication::sendEvent(field_, &copy);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tb
