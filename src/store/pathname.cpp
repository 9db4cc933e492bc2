/*
 * Converts file names between system bytes and text so the bytes always come back unchanged.
 * pathFromNative decodes UTF-8 and keeps each byte that starts no valid sequence as the lone
 * surrogate U+DC00 plus that byte, and nativePath reverses this. A lone surrogate marks such a
 * byte, which displayName and hasEscapedBytes look for, while a surrogate pair counts as one
 * character throughout.
 */
#include "store/pathname.h"

#include "store/utf8.h"

namespace tb::store {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + a byte from 0x80 to 0xFF

bool isEscape(char16_t c) {
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Lone surrogates are what the escapes are; a surrogate pair is a character.
bool isLoneAt(const QString& s, qsizetype i) {
    const QChar c = s[i];
    if (c.isHighSurrogate()) return i + 1 >= s.size() || !s[i + 1].isLowSurrogate();
    if (c.isLowSurrogate()) return i == 0 || !s[i - 1].isHighSurrogate();
    return false;
}

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString pathFromNative(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t n = utf8SequenceAt(bytes, i, &c);
        if (n == 0) {
            // For example, a stray byte 0xE9 becomes U+DCE9, and nativePath subtracts 0xDC00 to
            // get 0xE9 back.
            out += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        // Characters above U+FFFF become a surrogate pair: U+1F600 gives v = 0xF600, so the pair
        // is 0xD83D then 0xDE00.
        if (c >= 0x10000) {
            const char32_t v = c - 0x10000;
            out += QChar(char16_t(0xD800 + (v >> 10)));
            out += QChar(char16_t(0xDC00 + (v & 0x3FF)));
        } else {
            out += QChar(char16_t(c));
        }
        i += n;
    }
    return out;
}

QByteArray nativePath(const QString& path) {
    QByteArray out;
    out.reserve(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // An escape gives back its one byte, and any other lone surrogate writes EF BF BD.
        if (isLoneAt(path, i)) {
            // A lone surrogate that is no escape has no bytes of its own.
            if (isEscape(c))
                out += char(c - kEscapeBase);
            else
                appendUtf8(out, 0xFFFD);
        } else if (QChar::isHighSurrogate(c)) {
            // isLoneAt was false for this high surrogate, so path[i + 1] exists and is its low
            // half, which ++i then skips.
            appendUtf8(out, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            ++i;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

QString displayName(const QString& path) {
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (isLoneAt(out, i)) out[i] = QChar::ReplacementCharacter;
    return out;
}

bool hasEscapedBytes(const QString& path) {
    for (qsizetype i = 0; i < path.size(); ++i)
        if (isLoneAt(path, i)) return true;
    return false;
}

} // namespace tb::store
