// The note colours as values: what each part of a note is drawn in, for each
// colour a note can have, and how the colour is named in the note menu. The
// record names a colour by noteColorToken (store/noterecord.h).
#pragma once

#include <QColor>
#include <cstdint>
#include <span>

#include "store/notefields.h"

namespace tb {

struct NotePalette {
    NoteColor color;
    const char* menuCaption; // in the note menu's colour submenu, with its access key; English,
                             // translated in the context "NoteColor" when shown
    QRgb background;         // the note's bare background, the top strip the label is on
    QRgb textBox;            // the text box: a paler shade of the background
    QRgb questionGround;     // the ground the '?' picture is drawn on
    QRgb grip;               // the size grip's ground, at the text box's corner
    QRgb link;               // the label's caption
    QRgb linkHover;          // the label's caption under the pointer
    // Text in the default text colour (the record's system window text):
    // dark on the light notes, light on the dark one.
    QRgb defaultText;
};

// A colour as the note's controls take it (platform::colorFromOle):
// 0x00BBGGRR.
inline constexpr std::int32_t oleColor(QRgb c) {
    return static_cast<std::int32_t>(qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
}

// Every colour in menu order, Yellow (every note's look before colours, and
// the default) first.
std::span<const NotePalette> notePalettes();
const NotePalette& notePalette(NoteColor color);

} // namespace tb
