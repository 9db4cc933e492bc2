// Emoji in colour. Qt 6.4 picks a font for each character on its own, so a
// smiley the text font also has comes out in that font's monochrome, and a
// skin tone or a joined family split across fonts falls apart. The runs of
// a text that are emoji get the desktop's colour emoji font instead.
#pragma once

#include <QStringView>
#include <vector>

class QTextDocument;

namespace tb::platform {

struct TextRun {
    int start, length; // in UTF-16 code units
    bool operator==(const TextRun&) const = default;
};

// The emoji in a text, each with what belongs to it (variation selector,
// skin tone, keycap, tags, the pictures joined to it by zero-width joiners).
std::vector<TextRun> emojiRuns(QStringView text);

// The colour emoji font installed, or an empty name.
QString colourEmojiFamily();

// Shows the document's emoji in the colour emoji font, now and as the text
// changes; does nothing when no such font is installed.
void showEmojiInColour(QTextDocument* document);

} // namespace tb::platform
