// Strict UTF-8, shared by the note text and the path rules.
#pragma once

#include <cstddef>
#include <string_view>

namespace tb::store {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0 when
// none starts there. Overlong forms, surrogates and values past U+10FFFF are
// not well-formed, so every byte string has exactly one reading.
inline std::size_t utf8SequenceAt(std::string_view s, std::size_t i, char32_t* code = nullptr) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len;
    char32_t c;
    char32_t lowest;
    if (b0 < 0x80) {
        if (code) *code = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, lowest = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, lowest = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    if (code) *code = c;
    return len;
}

inline bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace tb::store
