// What the bytes of a note file mean as text. Files written by this program
// are UTF-8; files from older copies or other editors are Windows-1252. Both
// read without losing a byte.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tb::store {

// Valid UTF-8 reads as UTF-8; anything else as Windows-1252, where every
// byte is one character (the five bytes that code page leaves undefined, 0x81,
// 0x8D, 0x8F, 0x90 and 0x9D, become U+0081 and so on), so each byte can be
// told apart after the text is written back as UTF-8.
QString decodeNoteText(const std::string& bytes);

// The text as the program writes it: UTF-8.
std::string encodeNoteText(const QString& text);

// The bytes without a leading UTF-8 byte-order mark (EF BB BF).
std::string_view skipByteOrderMark(std::string_view bytes);

// False when the bytes hold NUL: not a text file, so the program must leave
// its bytes as they are.
bool isShowableText(const std::string& bytes);

// Whether the bytes (after any byte-order mark) are a note record rather than
// some other text file: the first four items are numbers as the record reader
// reads them, and the fifth starts with a double quote.
bool looksLikeNoteRecord(const std::string& bytes);

} // namespace tb::store
