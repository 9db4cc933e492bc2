// Finding a note among many: each note's text folded once (case and accents
// away), so that each key typed in the Find window costs a plain substring
// search, and each match maps back to exact offsets in the note's own text.
//
// Matching ignores case (Unicode case folding) and accents: letters are
// decomposed (compatibility decomposition, so "ﬁ" is "fi" and a full-width
// "Ａ" is "A") and the combining diacritical marks dropped, so "cafe" finds
// "café", "CAFÉ" and "cafe" + U+0301. "ß" and "ẞ" are "ss", as German
// writes them when it cannot ("strasse" finds "Straße", "STRASSE" finds
// "straße"). Marks of other scripts (Devanagari vowel signs, Japanese voiced
// marks) are part of the letter there and count: "が" does not find "か".
// A match starts where a character starts, never inside what one character
// folds to ("sa" does not find "ßa"), but may end inside one, taking in all
// of it: each prefix of a word being typed finds what the word finds ("s"
// finds "ß", "か" finds "が").
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tb::store {

// What the Find list says of a note beside its text.
enum class NoteState {
    Hidden = 1,
    RolledUp = 2,
    OutOfReach = 4, // none of it on any screen
    NotSaved = 8,
};
Q_DECLARE_FLAGS(NoteStates, NoteState)
Q_DECLARE_OPERATORS_FOR_FLAGS(NoteStates)

// One note as the search sees it.
struct SearchEntry {
    int key = 0;
    // The note's text as shown (already decoded). Unused when `binary`.
    QString text;
    // A file that is not text is listed, and matched, by this name.
    bool binary = false;
    QString name;
    // Newer is larger; a file stamp's modifiedNs will do.
    std::int64_t modified = 0;
    NoteStates states;
};

// One note in the answer to a query.
struct SearchHit {
    int key = 0;
    // The first line with any text, trimmed and cut to about 60 characters
    // (with "…"); for a binary file, its name.
    QString firstLine;
    // About 60 characters around the first match, on one line (line breaks
    // and tabs shown as single spaces), with "…" where it was cut. For an
    // empty query: the start of the text after the first line.
    QString snippet;
    // The match inside `snippet` (for bold); -1 and 0 when none shows.
    int snippetStart = -1;
    int snippetLength = 0;
    // The first match in the note's text, or in the name of a binary file;
    // -1 and 0 for an empty query.
    int matchStart = -1;
    int matchLength = 0;
    bool binary = false;
    std::int64_t modified = 0;
    NoteStates states;
};

// The folded form of a text and where each of its code units came from.
class FoldedText {
  public:
    FoldedText() = default;
    explicit FoldedText(const QString& text);

    const QString& folded() const { return folded_; }
    // Where in the original text the folded unit at `i` came from; `i` may be
    // folded().size(), which maps to the original's end.
    int originOf(qsizetype i) const;
    // Whether folded position `i` is where an original character's fold
    // starts (or the end): where a match may start.
    bool isBoundary(qsizetype i) const;
    // The first match of an already folded query from folded position `from`,
    // as a range of the original text: {start, length}, or {-1, 0}.
    std::pair<int, int> find(QStringView foldedQuery, qsizetype from = 0) const;
    // The same, as folded positions {start, end} of the match (the end moved
    // to the end of the character it fell in), or {-1, -1}.
    std::pair<qsizetype, qsizetype> findFolded(QStringView foldedQuery, qsizetype from = 0) const;

  private:
    QString folded_;
    // Empty while every folded unit came from the original unit at the same
    // place (plain text, precomposed letters): the common case costs nothing.
    std::vector<int> origin_;
    int originalSize_ = 0;
};

// The fold of a query, or of any text: what FoldedText holds.
QString foldForSearch(QStringView text);

class NoteSearch {
  public:
    // Adds the entry or replaces the one with its key. The text is folded
    // again only when it changed.
    void update(const SearchEntry& entry);
    void remove(int key);
    void clear();
    int size() const { return static_cast<int>(notes_.size()); }
    bool contains(int key) const { return notes_.count(key) != 0; }

    // The notes that match, in order. An empty query (or one of spaces only)
    // lists every note, newest change first. Otherwise notes whose first line
    // (or binary name) holds the match come first, then the others; newest
    // change first within each. Ties go by key, so the order is stable.
    // A query that extends the previous one looks only through the notes that
    // could match the previous one.
    QList<SearchHit> find(const QString& query);

  private:
    struct Note {
        SearchEntry entry;
        FoldedText fold;
        // Folded position where the first line ends.
        qsizetype firstLineEnd = 0;
        QString firstLine;
    };
    SearchHit hitFor(const Note& note, int matchStart, int matchLength, bool emptyQuery) const;

    std::unordered_map<int, Note> notes_;
    // Narrowing: the last folded query and the notes holding it anywhere in
    // their folded text (a superset of those that matched), valid until the
    // notes change.
    QString lastQuery_;
    std::vector<int> lastCandidates_;
    bool narrowable_ = false;
};

} // namespace tb::store
