// What a note holds, as values: the items of its record. A note window
// shows these and hands them back; only the store reads and writes files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// The note's own colour (its background, text box, '?' and grip). The
// record stores it by name (noterecord.h), so the order here is free to
// change; Yellow is the look every note had before colours.
enum class NoteColor : std::uint8_t { Yellow, Green, Blue, Pink, Purple, Gray, Dark };
inline constexpr int kNoteColorCount = 7;

// The nine items of a note file, in file order, then the settings a record
// carries after them (noterecord.h says how).
struct NoteFields {
    std::int32_t noteTop = 0;
    std::int32_t noteLeft = 0;
    std::int32_t clientHeight = 0;
    std::int32_t clientWidth = 0;
    std::string text;
    std::int32_t fontSize = 0;
    std::int32_t foreColor = 0;
    bool isUp = false;
    std::int32_t stripWidth = 0;

    NoteColor color = NoteColor::Yellow;
    bool onTop = false; // kept above other windows
    // Items after the ninth that this version cannot read, each exactly as
    // it stood in the file, in file order: a later version's settings are
    // written back unchanged.
    std::vector<std::string> unknownItems;
};

// Whether the settings after the ninth item are the same, the unknown items
// byte for byte: a change of colour or keep-on-top is a change of the note.
inline bool sameSettings(const NoteFields& a, const NoteFields& b) {
    return a.color == b.color && a.onTop == b.onTop && a.unknownItems == b.unknownItems;
}

} // namespace tb
