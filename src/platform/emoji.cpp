#include "platform/emoji.h"

#include <QFontDatabase>
#include <QObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <iterator>

#include "platform/emoji_data.h"

namespace tb::platform {

namespace {

constexpr char16_t kTextStyle = 0xFE0E;  // variation selector 15
constexpr char16_t kEmojiStyle = 0xFE0F; // variation selector 16
constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kKeycap = 0x20E3;
// A block's state while its layout holds emoji formats.
constexpr int kHasEmojiFormats = 0x454d;

template <std::size_t N> bool in(const emoji_data::Range (&table)[N], char32_t c) {
    if (c < table[0].first) return false;
    auto it = std::upper_bound(std::begin(table), std::end(table), c,
                               [](char32_t v, const emoji_data::Range& r) { return v < r.first; });
    return it != std::begin(table) && c <= std::prev(it)->last;
}

// The code point at i and how many code units it takes.
char32_t at(QStringView s, int i, int& units) {
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// What stays with the emoji before it.
bool attached(char32_t c) {
    return c == kEmojiStyle || (c >= 0x1F3FB && c <= 0x1F3FF) // skin tones
           || c == kKeycap || (c >= 0xE0020 && c <= 0xE007F);  // tag characters (subdivision flags)
}

} // namespace

std::vector<TextRun> emojiRuns(QStringView text) {
    std::vector<TextRun> runs;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n) {
        int units = 1;
        const char32_t c = at(text, i, units);
        int j = i + units;
        const bool styled = j < n && text[j].unicode() == kEmojiStyle;
        const bool unstyled = j < n && text[j].unicode() == kTextStyle;
        const bool starts = styled ? in(emoji_data::kEmoji, c)
                                   : !unstyled && in(emoji_data::kPresentation, c);
        if (!starts) {
            i = j;
            continue;
        }
        while (j < n) {
            int u = 1;
            const char32_t next = at(text, j, u);
            if (attached(next)) {
                j += u;
            } else if (next == kJoiner && j + 1 < n) {
                int v = 1;
                const char32_t joined = at(text, j + 1, v);
                if (!in(emoji_data::kEmoji, joined)) break;
                j += 1 + v;
            } else {
                break;
            }
        }
        if (!runs.empty() && runs.back().start + runs.back().length == i)
            runs.back().length += j - i; // side by side: one run
        else
            runs.push_back({i, j - i});
        i = j;
    }
    return runs;
}

QString colourEmojiFamily() {
    for (const char* f : {"Noto Color Emoji", "Twemoji", "JoyPixels", "Apple Color Emoji",
                          "Segoe UI Emoji", "EmojiOne Color"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(f))) return QString::fromLatin1(f);
    return {};
}

void showEmojiInColour(QTextDocument* document) {
    static const QString family = colourEmojiFamily();
    if (family.isEmpty()) return;
    QTextCharFormat emoji;
    emoji.setFontFamilies(QStringList{family});
    // Each changed paragraph gets its emoji runs as extra formats of its
    // layout. Only a paragraph whose runs moved is laid out again, so typing
    // in a long text without emoji costs one scan of its paragraph.
    QObject::connect(document, &QTextDocument::contentsChange, document,
                     [document, emoji](int position, int, int added) {
                         QTextBlock block = document->findBlock(position);
                         const QTextBlock last = document->findBlock(position + added);
                         for (; block.isValid(); block = block.next()) {
                             QList<QTextLayout::FormatRange> ranges;
                             for (const TextRun& r : emojiRuns(block.text()))
                                 ranges.append({r.start, r.length, emoji});
                             // Asking a block for its layout makes one: a text of many
                             // lines without emoji would get a layout for every line, most
                             // never shown. A block keeps its mark and its layout together.
                             if (!ranges.isEmpty() || block.userState() == kHasEmojiFormats) {
                                 QTextLayout* layout = block.layout();
                                 if (layout && layout->formats() != ranges) {
                                     layout->setFormats(ranges);
                                     document->markContentsDirty(block.position(), block.length());
                                 }
                                 block.setUserState(ranges.isEmpty() ? -1 : kHasEmojiFormats);
                             }
                             if (block == last) break;
                         }
                     });
}

} // namespace tb::platform
