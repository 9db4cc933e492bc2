// The note record: one comma-separated line (which may span lines inside its
// quoted text) holding a note's place, size, text, font size, text colour,
// roll state and strip width, then optional items. Text stays bytes here,
// whatever they encode (the program writes UTF-8; notetext.h says how bytes
// read as text); this module never converts characters.
//
// The optional items follow the ninth. Each is one quoted text item
// "name=value", written only when its setting differs from the default, so a
// note with default settings is exactly the nine items, and a reader that
// knows only nine stops before them:
//   "color=TOKEN"  the note's colour (noteColorToken); none: yellow
//   "ontop=1"      kept above other windows; none (or "ontop=0"): not
// The known items are written first, in that order. Any other item after the
// ninth, quoted or not, and a known name with a value this version cannot
// read, is kept verbatim and written back after them in file order. For a
// name given twice the first item this version can read counts (later
// versions must read it the same way, which is why known items go first);
// later readable items of that name are dropped, as they count for no one.
// An empty unquoted item (two commas) carries nothing and is dropped. The
// optional items end with the line: what follows the line end after the
// ninth item (or after an optional one) is no part of the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/notefields.h"

namespace tb {

// Builds one record item by item, the way the notes are saved:
// integers as plain decimals, single-precision floats in their shortest form
// with ".", text between double quotes, Booleans as #TRUE#/#FALSE#.
class RecordWriter {
  public:
    RecordWriter& integer(std::int64_t value);
    RecordWriter& single(float value);
    RecordWriter& text(std::string_view bytes);
    RecordWriter& boolean(bool value);
    // An item exactly as given, e.g. one kept from the file it was read from.
    RecordWriter& verbatim(std::string_view item);
    // The record with its closing CR LF.
    std::string finish() const&;
    std::string finish() &&; // hands over the built record without a copy

  private:
    void separate();
    std::string out_;
};

// Formats a single-precision value as the record stores it: at most seven
// significant digits, no trailing zeros, "." as separator whatever the locale.
std::string formatSingle(float value);

// Reads a record item by item. Each read returns false when no item is left
// (the record ended early); the destination is then left untouched.
// Malformed numbers and Booleans read as 0/false and the read goes on.
class RecordReader {
  public:
    explicit RecordReader(std::string_view bytes) : in_(bytes) {}

    bool integer(std::int32_t& dest);
    bool text(std::string& dest);
    bool boolean(bool& dest);
    bool atEnd() const;

  private:
    friend bool hasNoteRecordShape(std::string_view bytes);
    friend int readNoteRecord(std::string_view bytes, NoteFields& fields);
    // The items after the ninth into the optional settings (the rules
    // above); those not given take their defaults.
    void readOptionalItems(NoteFields& fields);
    // The raw item (quoted items unquoted) or false at the end of the data.
    // `source`, when given, is the item as it stands in the data (without
    // the blanks around it): what an unknown item is kept as.
    bool next(std::string& item, bool& quoted, std::string_view* source = nullptr);
    std::string_view in_;
    std::size_t pos_ = 0;
    bool lineEnded_ = false; // the last item read ended its line (or the data)
};

// Reads the items in order into fields. Stops at the first missing item,
// leaving that and every later field (the optional settings too) as it was.
// A complete record sets the optional settings as well: those it lacks take
// their defaults. Returns how many of the nine items were read (9 for a
// complete record, with or without optional items).
int readNoteRecord(std::string_view bytes, NoteFields& fields);

// The complete record: the nine items, then the optional ones.
std::string writeNoteRecord(const NoteFields& fields);

// The name a colour has in the record ("yellow", "dark", ...), and back;
// nothing for a name no colour has.
const char* noteColorToken(NoteColor color);
std::optional<NoteColor> noteColorFromToken(std::string_view token);

// Whether the bytes start the way a note record does: four items the reader
// takes as numbers (its own number rules, so fractional or signed twips
// count), then an item that opens with a double quote. Tells a note file from
// any other text file that happens to sit in the notes folder.
bool hasNoteRecordShape(std::string_view bytes);

} // namespace tb
