// The note record: one comma-separated line (which may span lines inside its
// quoted text) holding a note's place, size, text, font size, colour, roll
// state and strip width. Text stays bytes here, whatever they encode (the
// program writes UTF-8; notetext.h says how bytes read as text); this module
// never converts characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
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
    // The raw item (quoted items unquoted) or false at the end of the data.
    bool next(std::string& item, bool& quoted);
    std::string_view in_;
    std::size_t pos_ = 0;
};

// Reads the items in order into fields. Stops at the first missing item,
// leaving that and every later field as it was. Returns how many items were
// read (9 for a complete record).
int readNoteRecord(std::string_view bytes, NoteFields& fields);

// The complete nine-item record.
std::string writeNoteRecord(const NoteFields& fields);

// Whether the bytes start the way a note record does: four items the reader
// takes as numbers (its own number rules, so fractional or signed twips
// count), then an item that opens with a double quote. Tells a note file from
// any other text file that happens to sit in the notes folder.
bool hasNoteRecordShape(std::string_view bytes);

} // namespace tb
