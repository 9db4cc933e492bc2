#include "store/search.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace tb::store {

namespace {

constexpr int kSnippetLength = 60;
constexpr int kFirstLineLength = 60;
// How far back from a cut a space is looked for, so that a word is not cut.
constexpr int kWordSlack = 12;
const QChar kEllipsis(0x2026);

// The combining diacritical marks: accents over Latin, Greek and Cyrillic
// letters, which the search ignores. Marks of other scripts stay.
bool isAccent(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

void appendUcs4(char32_t c, QString& out) {
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

// What one character folds to, the slow way: decomposed (recursively, with
// the compatibility decompositions), accents dropped, each part case-folded.
void foldSlow(char32_t c, QString& out) {
    if (c == 0x00DF || c == 0x1E9E) { // ß, ẞ
        out += QLatin1String("ss");
        return;
    }
    if (isAccent(c)) return;
    const QString parts = QChar::decomposition(c);
    if (parts.isEmpty()) {
        appendUcs4(QChar::toCaseFolded(c), out);
        return;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        char32_t p = parts[i].unicode();
        if (parts[i].isHighSurrogate() && i + 1 < parts.size() && parts[i + 1].isLowSurrogate()) {
            p = QChar::surrogateToUcs4(parts[i], parts[i + 1]);
            ++i;
        }
        foldSlow(p, out);
    }
}

// The fold of every BMP character, worked out once: one unit in place, or a
// stretch of `pool` (possibly empty, for an accent).
class FoldTable {
  public:
    FoldTable() : table_(0x10000) {
        QString out;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                table_[c] = c;
                continue;
            }
            out.clear();
            foldSlow(c, out);
            if (out.size() == 1) {
                table_[c] = out[0].unicode();
            } else {
                table_[c] = kPooled | (static_cast<std::uint32_t>(pool_.size()) << 8) |
                            static_cast<std::uint32_t>(out.size());
                pool_ += out;
            }
        }
    }
    // Appends the fold of `u`; returns how many units it appended.
    int append(char16_t u, QString& out) const {
        const std::uint32_t v = table_[u];
        if (!(v & kPooled)) {
            out += QChar(static_cast<char16_t>(v));
            return 1;
        }
        const int length = static_cast<int>(v & 0xFF);
        out += QStringView(pool_).mid((v & ~kPooled) >> 8, length);
        return length;
    }

  private:
    static constexpr std::uint32_t kPooled = 0x80000000u;
    std::vector<std::uint32_t> table_;
    QString pool_;
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029 || u == '\v' || u == '\f' ||
           u == 0x85;
}

// Moves `a` back and `b` forward to character (grapheme) boundaries of `text`,
// looking only at a small stretch around each, so a 1 MiB text costs nothing.
void toGraphemeBounds(const QString& text, int& a, int& b) {
    constexpr int kMargin = 32;
    const auto snap = [&](int& pos, bool backward) {
        if (pos <= 0 || pos >= text.size()) return;
        const int from = std::max(0, pos - kMargin);
        const int to = std::min(static_cast<int>(text.size()), pos + kMargin);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
        finder.setPosition(pos - from);
        if (!finder.isAtBoundary()) {
            const qsizetype moved = backward ? finder.toPreviousBoundary() : finder.toNextBoundary();
            if (moved >= 0) pos = from + static_cast<int>(moved);
        }
        // Whatever the stretch saw, never half a surrogate pair.
        if (pos > 0 && pos < text.size() && text[pos].isLowSurrogate() &&
            text[pos - 1].isHighSurrogate())
            pos += backward ? -1 : 1;
    };
    snap(a, true);
    snap(b, false);
}

struct Snippet {
    QString text;
    int matchStart = -1;
    int matchLength = 0;
};

// text[a, b) on one line: each run of line breaks and tabs one space; "…"
// where the text goes on (before it only when `markStart`). The match
// [ms, me) is found again in the result.
Snippet oneLine(const QString& text, int a, int b, int ms, int me, bool markStart = true) {
    Snippet s;
    s.text.reserve(b - a + 2);
    if (a > 0 && markStart) s.text += kEllipsis;
    int outStart = -1, outEnd = -1;
    bool inBreak = false;
    for (int i = a; i < b; ++i) {
        if (i == ms) outStart = static_cast<int>(s.text.size());
        if (i == me) outEnd = static_cast<int>(s.text.size());
        const QChar c = text[i];
        if (isLineBreak(c) || c == u'\t') {
            if (!inBreak) s.text += u' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        s.text += c;
    }
    if (me == b) outEnd = static_cast<int>(s.text.size());
    if (b < text.size()) s.text += kEllipsis;
    if (outStart >= 0 && outEnd >= outStart) {
        s.matchStart = outStart;
        s.matchLength = outEnd - outStart;
    }
    return s;
}

// An end `b` moved back to a space near it, though not before `notBefore`.
int endAtSpace(const QString& text, int b, int notBefore) {
    if (b >= text.size()) return b;
    for (int i = b; i > std::max(notBefore, b - kWordSlack); --i) {
        if (text[i - 1].isSpace()) return i - 1;
    }
    return b;
}

// About kSnippetLength characters of `text` around [start, start + length):
// a third of the room before the match, the rest after, not cutting a word
// where a space is near, nor a character.
Snippet around(const QString& text, int start, int length) {
    const int n = static_cast<int>(text.size());
    int a, b;
    if (length >= kSnippetLength) {
        a = start;
        b = start + kSnippetLength;
    } else {
        a = std::max(0, start - (kSnippetLength - length) / 3);
        b = std::min(n, a + kSnippetLength);
        a = std::max(0, std::min(a, b - kSnippetLength));
    }
    const int matchEnd = start + length;
    // Start after a space near the cut, and end at one.
    if (a > 0) {
        for (int i = a; i < std::min(start, a + kWordSlack); ++i) {
            if (text[i].isSpace()) {
                a = i + 1;
                break;
            }
        }
    }
    b = endAtSpace(text, b, matchEnd);
    toGraphemeBounds(text, a, b);
    return oneLine(text, a, b, start, std::min(matchEnd, b));
}

// About kSnippetLength characters from `start` on, with no match.
Snippet snippetFrom(const QString& text, int start) {
    int a = start;
    int b = endAtSpace(text, std::min(static_cast<int>(text.size()), start + kSnippetLength), start);
    toGraphemeBounds(text, a, b);
    return oneLine(text, a, b, -1, -1, false);
}

// The first line with any text: [start, end) in `text`, trimmed.
std::pair<int, int> firstLineOf(const QString& text) {
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        int end = i;
        while (end < n && !isLineBreak(text[end])) ++end;
        int a = i, b = end;
        while (a < b && text[a].isSpace()) ++a;
        while (b > a && text[b - 1].isSpace()) --b;
        if (a < b) return {a, b};
        i = end + 1;
    }
    return {n, n};
}

QString cutLine(const QString& text, int a, int b) {
    if (b - a <= kFirstLineLength) return text.mid(a, b - a);
    int cut = a + kFirstLineLength;
    for (int i = cut; i > cut - kWordSlack; --i) {
        if (text[i - 1].isSpace()) {
            cut = i - 1;
            break;
        }
    }
    int from = a;
    toGraphemeBounds(text, from, cut);
    return text.mid(a, cut - a).trimmed() + kEllipsis;
}

bool isBlank(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QString foldForSearch(QStringView text) {
    const FoldTable& table = foldTable();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            foldSlow(QChar::surrogateToUcs4(c, text[i + 1]), out);
            ++i;
        } else {
            table.append(c.unicode(), out);
        }
    }
    return out;
}

FoldedText::FoldedText(const QString& text) : originalSize_(static_cast<int>(text.size())) {
    const FoldTable& table = foldTable();
    const qsizetype n = text.size();
    folded_.reserve(n);
    const QChar* s = text.constData();
    // Records where the units just appended came from: one for one when there
    // are as many as the source had, else all from the source's start.
    const auto track = [&](qsizetype before, int source, int sourceLength) {
        const qsizetype added = folded_.size() - before;
        if (origin_.empty()) {
            if (added == sourceLength) return;
            origin_.resize(before);
            for (qsizetype k = 0; k < before; ++k) origin_[k] = static_cast<int>(k);
        }
        for (qsizetype k = 0; k < added; ++k)
            origin_.push_back(added == sourceLength ? source + static_cast<int>(k) : source);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        const qsizetype before = folded_.size();
        if (u < 0x80) {
            folded_ += QChar(u >= 'A' && u <= 'Z' ? char16_t(u + 32) : u);
            if (!origin_.empty()) origin_.push_back(static_cast<int>(i));
        } else if (s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            foldSlow(QChar::surrogateToUcs4(s[i], s[i + 1]), folded_);
            track(before, static_cast<int>(i), 2);
            ++i;
        } else {
            table.append(u, folded_);
            track(before, static_cast<int>(i), 1);
        }
    }
}

int FoldedText::originOf(qsizetype i) const {
    if (i >= folded_.size()) return originalSize_;
    return origin_.empty() ? static_cast<int>(i) : origin_[i];
}

bool FoldedText::isBoundary(qsizetype i) const {
    if (origin_.empty() || i <= 0 || i >= folded_.size()) return true;
    return origin_[i - 1] != origin_[i];
}

std::pair<qsizetype, qsizetype> FoldedText::findFolded(QStringView foldedQuery, qsizetype from) const {
    if (foldedQuery.isEmpty()) return {-1, -1};
    for (;;) {
        const qsizetype i = QStringView(folded_).indexOf(foldedQuery, from);
        if (i < 0) return {-1, -1};
        if (isBoundary(i)) {
            // An end inside what one character folds to takes in the whole
            // character: "s" is on the way to "ss" and finds "ß" too.
            qsizetype j = i + foldedQuery.size();
            while (!isBoundary(j)) ++j;
            return {i, j};
        }
        from = i + 1;
    }
}

std::pair<int, int> FoldedText::find(QStringView foldedQuery, qsizetype from) const {
    const auto [i, j] = findFolded(foldedQuery, from);
    if (i < 0) return {-1, 0};
    const int start = originOf(i);
    return {start, originOf(j) - start};
}

void NoteSearch::update(const SearchEntry& entry) {
    auto it = notes_.find(entry.key);
    const QString& searched = entry.binary ? entry.name : entry.text;
    if (it != notes_.end()) {
        Note& note = it->second;
        const QString& was = note.entry.binary ? note.entry.name : note.entry.text;
        if (note.entry.binary == entry.binary && was == searched) {
            // Only its states or time: the fold and the narrowing still hold.
            note.entry = entry;
            return;
        }
    }
    narrowable_ = false;
    Note note;
    note.entry = entry;
    note.fold = FoldedText(searched);
    if (entry.binary) {
        note.firstLine = entry.name;
        note.firstLineEnd = note.fold.folded().size();
    } else {
        const auto [a, b] = firstLineOf(entry.text);
        note.firstLine = cutLine(entry.text, a, b);
        // The first folded unit that came from past the line's end.
        qsizetype lo = 0, hi = note.fold.folded().size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (note.fold.originOf(mid) < b)
                lo = mid + 1;
            else
                hi = mid;
        }
        note.firstLineEnd = lo;
    }
    notes_[entry.key] = std::move(note);
}

void NoteSearch::remove(int key) {
    if (notes_.erase(key)) narrowable_ = false;
}

void NoteSearch::clear() {
    notes_.clear();
    narrowable_ = false;
}

SearchHit NoteSearch::hitFor(const Note& note, int matchStart, int matchLength, bool emptyQuery) const {
    SearchHit hit;
    hit.key = note.entry.key;
    hit.firstLine = note.firstLine;
    hit.binary = note.entry.binary;
    hit.modified = note.entry.modified;
    hit.states = note.entry.states;
    if (note.entry.binary) {
        // The name is the whole of what shows; the match is bold in it.
        if (!emptyQuery) {
            const Snippet s = around(note.entry.name, matchStart, matchLength);
            hit.snippet = s.text;
            hit.snippetStart = s.matchStart;
            hit.snippetLength = s.matchLength;
        }
        return hit;
    }
    const QString& text = note.entry.text;
    if (emptyQuery) {
        // What follows the first line.
        int from = firstLineOf(text).second;
        while (from < text.size() && text[from].isSpace()) ++from;
        if (from < text.size()) hit.snippet = snippetFrom(text, from).text;
        return hit;
    }
    hit.matchStart = matchStart;
    hit.matchLength = matchLength;
    const Snippet s = around(text, matchStart, matchLength);
    hit.snippet = s.text;
    hit.snippetStart = s.matchStart;
    hit.snippetLength = s.matchLength;
    return hit;
}

QList<SearchHit> NoteSearch::find(const QString& query) {
    struct Ranked {
        const Note* note;
        int start, length;
        bool inFirstLine;
    };
    std::vector<Ranked> ranked;
    const bool empty = isBlank(query);
    if (empty) {
        ranked.reserve(notes_.size());
        for (const auto& [key, note] : notes_) ranked.push_back({&note, -1, 0, false});
    } else {
        const QString q = foldForSearch(query);
        std::vector<int> candidates;
        const auto consider = [&](const Note& note) {
            const QStringView folded(note.fold.folded());
            const qsizetype raw = q.isEmpty() ? -1 : folded.indexOf(q);
            if (raw < 0) return;
            candidates.push_back(note.entry.key);
            const auto [i, j] = note.fold.findFolded(q, raw);
            if (i < 0) return;
            const int start = note.fold.originOf(i);
            ranked.push_back({&note, start, note.fold.originOf(j) - start, i < note.firstLineEnd});
        };
        if (narrowable_ && !lastQuery_.isEmpty() && q.startsWith(lastQuery_)) {
            for (int key : lastCandidates_) {
                const auto it = notes_.find(key);
                if (it != notes_.end()) consider(it->second);
            }
        } else {
            for (const auto& [key, note] : notes_) consider(note);
        }
        lastQuery_ = q;
        lastCandidates_ = std::move(candidates);
        narrowable_ = true;
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        if (x.inFirstLine != y.inFirstLine) return x.inFirstLine;
        if (x.note->entry.modified != y.note->entry.modified)
            return x.note->entry.modified > y.note->entry.modified;
        return x.note->entry.key < y.note->entry.key;
    });
    QList<SearchHit> hits;
    hits.reserve(static_cast<qsizetype>(ranked.size()));
    for (const Ranked& r : ranked) hits.push_back(hitFor(*r.note, r.start, r.length, empty));
    return hits;
}

} // namespace tb::store
