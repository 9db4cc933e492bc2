/*
 * Turns note file bytes into text and back: valid UTF-8 decodes as UTF-8, any other bytes one
 * character each through the Windows-1252 table, and text is always written as UTF-8. The other
 * helpers judge the raw bytes.
 */
#include "store/notetext.h"

#include "store/noterecord.h"
#include "store/utf8.h"

namespace tb::store {

namespace {

// Windows-1252's 0x80-0x9F; the undefined five keep their own value, as the
// system's conversion does, so no byte is turned into another's character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString decodeNoteText(const std::string& bytes) {
    if (isValidUtf8(bytes))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // One QChar per byte, so the size is known in advance and the loop writes every slot. For
    // example, byte 0xE9 becomes U+00E9, and byte 0x80 becomes the table's first entry.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (const char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    }
    return out;
}

std::string encodeNoteText(const QString& text) {
    return text.toUtf8().toStdString();
}

std::string_view skipByteOrderMark(std::string_view bytes) {
    // substr stops at the end, so input shorter than three bytes compares unequal and comes back
    // whole.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes;
}

bool isShowableText(const std::string& bytes) {
    return bytes.find('\0') == std::string::npos;
}

bool looksLikeNoteRecord(const std::string& bytes) {
    return hasNoteRecordShape(skipByteOrderMark(bytes));
}

} // namespace tb::store
