// Any bytes at all in a note file: the reader must not crash, and what it
// reads (the items kept after the ninth too) must survive being written and
// read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "store/noterecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tb::NoteFields first;
    const int items = tb::readNoteRecord(bytes, first);
    if (items < 0 || items > 9) std::abort();

    tb::NoteFields again;
    if (tb::readNoteRecord(tb::writeNoteRecord(first), again) != 9) std::abort();
    if (again.noteTop != first.noteTop || again.noteLeft != first.noteLeft ||
        again.clientHeight != first.clientHeight || again.clientWidth != first.clientWidth ||
        again.text != first.text || again.fontSize != first.fontSize ||
        again.foreColor != first.foreColor || again.isUp != first.isUp ||
        again.stripWidth != first.stripWidth || !tb::sameSettings(again, first))
        std::abort();
    return 0;
}
