#include "notes/notecolors.h"

#include <QtGlobal>
#include <array>

namespace tb {

namespace {

// Each light note: a background, its text box about half-way to white, black
// text and a blue link. Yellow keeps the look notes have always had, its
// bright red hover included; the other light notes hover in a darker red, as
// bright red is hard to read on their stronger grounds. The dark note is the
// low-glare one: its text box darker than its strip, its text and link light.
constexpr std::array<NotePalette, kNoteColorCount> kPalettes{{
    {NoteColor::Yellow, QT_TRANSLATE_NOOP("NoteColor", "&Yellow"), 0xFFFF80, 0xFFFFC0, 0xFFFF80,
     0xFFFFC0, 0x0000FF, 0xFF0000, 0x000000},
    {NoteColor::Green, QT_TRANSLATE_NOOP("NoteColor", "&Green"), 0xC6EFA8, 0xE4F7D6, 0xC6EFA8,
     0xE4F7D6, 0x0000FF, 0xB00000, 0x000000},
    {NoteColor::Blue, QT_TRANSLATE_NOOP("NoteColor", "&Blue"), 0xB4DCFF, 0xDDEEFF, 0xB4DCFF,
     0xDDEEFF, 0x0000E0, 0xB00000, 0x000000},
    {NoteColor::Pink, QT_TRANSLATE_NOOP("NoteColor", "&Pink"), 0xFFC4E1, 0xFFE3F1, 0xFFC4E1,
     0xFFE3F1, 0x0000FF, 0xB00000, 0x000000},
    {NoteColor::Purple, QT_TRANSLATE_NOOP("NoteColor", "P&urple"), 0xDCCBFF, 0xEFE6FF, 0xDCCBFF,
     0xEFE6FF, 0x0000FF, 0xB00000, 0x000000},
    {NoteColor::Gray, QT_TRANSLATE_NOOP("NoteColor", "G&ray"), 0xD6D6D6, 0xEDEDED, 0xD6D6D6,
     0xEDEDED, 0x0000FF, 0xB00000, 0x000000},
    {NoteColor::Dark, QT_TRANSLATE_NOOP("NoteColor", "&Dark"), 0x3B3D40, 0x2A2B2D, 0x3B3D40,
     0x2A2B2D, 0x8AB4F8, 0xFF9E80, 0xE8E8E8},
}};

} // namespace

std::span<const NotePalette> notePalettes() {
    return kPalettes;
}

const NotePalette& notePalette(NoteColor color) {
    for (const NotePalette& p : kPalettes)
        if (p.color == color) return p;
    return kPalettes.front(); // every colour is in the table
}

} // namespace tb
