// What a note holds, as values: the items of its record. A note window
// shows these and hands them back; only the store reads and writes files.
#pragma once

#include <cstdint>
#include <string>

namespace tb {

// The nine items of a note file, in file order.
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
};

} // namespace tb
