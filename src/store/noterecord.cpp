#include "store/noterecord.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/rounding.h"

namespace tb {

namespace {

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A number as a person or another program might have written it: optional
// blanks and sign, digits with an optional fraction and exponent. Anything
// else is not a number.
bool parseNumber(std::string_view s, double& out) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    if (s.empty()) {
        out = 0; // an empty item reads as zero
        return true;
    }
    std::string buf(s);
    std::size_t i = 0;
    if (buf[i] == '+' || buf[i] == '-') ++i;
    bool digits = false;
    while (i < buf.size() && buf[i] >= '0' && buf[i] <= '9')
        ++i, digits = true;
    if (i < buf.size() && buf[i] == '.') {
        ++i;
        while (i < buf.size() && buf[i] >= '0' && buf[i] <= '9')
            ++i, digits = true;
    }
    if (!digits) return false;
    if (i < buf.size() && (buf[i] == 'e' || buf[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < buf.size() && (buf[j] == '+' || buf[j] == '-')) ++j;
        bool expDigits = false;
        while (j < buf.size() && buf[j] >= '0' && buf[j] <= '9')
            ++j, expDigits = true;
        if (!expDigits) return false;
        i = j;
    }
    if (i != buf.size()) return false;
    // strtod follows the C locale's separator; the record always uses '.'.
    char* end = nullptr;
    errno = 0;
    out = std::strtod(buf.c_str(), &end);
    return end == buf.c_str() + buf.size() && std::isfinite(out);
}

} // namespace

void RecordWriter::separate() {
    if (!out_.empty()) out_ += ',';
}

RecordWriter& RecordWriter::integer(std::int64_t value) {
    separate();
    out_ += std::to_string(value);
    return *this;
}

RecordWriter& RecordWriter::single(float value) {
    separate();
    out_ += formatSingle(value);
    return *this;
}

RecordWriter& RecordWriter::text(std::string_view bytes) {
    separate();
    out_.reserve(out_.size() + bytes.size() + 3);
    out_ += '"';
    // A quote inside the text is doubled so that it cannot end the item.
    for (std::size_t q; (q = bytes.find('"')) != std::string_view::npos;) {
        out_.append(bytes.substr(0, q + 1));
        out_ += '"';
        bytes.remove_prefix(q + 1);
    }
    out_.append(bytes);
    out_ += '"';
    return *this;
}

RecordWriter& RecordWriter::verbatim(std::string_view item) {
    separate();
    out_.append(item);
    return *this;
}

RecordWriter& RecordWriter::boolean(bool value) {
    separate();
    out_ += value ? "#TRUE#" : "#FALSE#";
    return *this;
}

std::string RecordWriter::finish() const& {
    return out_ + "\r\n";
}

std::string RecordWriter::finish() && {
    out_ += "\r\n";
    return std::move(out_);
}

std::string formatSingle(float value) {
    if (value == 0) return "0"; // also covers -0
    char buf[48];
    // Seven significant digits is all a single carries reliably; to_chars
    // always writes '.', whatever the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                 std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    std::string exponent = e == std::string::npos ? "" : s.substr(e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0')
            mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    return mantissa + exponent;
}

bool RecordReader::atEnd() const {
    std::size_t p = pos_;
    while (p < in_.size() && (isBlank(in_[p]) || isLineEnd(in_[p])))
        ++p;
    return p >= in_.size();
}

bool RecordReader::next(std::string& item, bool& quoted, std::string_view* source) {
    // Blanks and line ends before an item separate nothing; skip them.
    while (pos_ < in_.size() && (isBlank(in_[pos_]) || isLineEnd(in_[pos_])))
        ++pos_;
    if (pos_ >= in_.size()) return false;
    const std::size_t start = pos_;
    bool unclosed = false;
    item.clear();
    quoted = in_[pos_] == '"';
    if (quoted) {
        ++pos_;
        // Runs between quotes go over whole; a doubled quote is one quote, a
        // single one ends the text (no closing quote: the text runs to the end).
        for (;;) {
            const std::size_t q = in_.find('"', pos_);
            if (q == std::string_view::npos) {
                item.append(in_.substr(pos_));
                pos_ = in_.size();
                unclosed = true;
                break;
            }
            item.append(in_.substr(pos_, q - pos_));
            pos_ = q + 1;
            if (pos_ < in_.size() && in_[pos_] == '"') {
                item += '"';
                ++pos_;
                continue;
            }
            break;
        }
        // Whatever stands between the closing quote and the separator is dropped.
        while (pos_ < in_.size() && in_[pos_] != ',' && !isLineEnd(in_[pos_]))
            ++pos_;
    } else {
        while (pos_ < in_.size() && in_[pos_] != ',' && !isLineEnd(in_[pos_]))
            ++pos_;
        item.assign(in_.substr(start, pos_ - start));
        while (!item.empty() && isBlank(item.back()))
            item.pop_back();
    }
    if (source) {
        // Without its trailing blanks; an unclosed text also without the line
        // end that closes the file, which the writer adds again: written back,
        // the item then reads as the same bytes.
        std::size_t end = pos_;
        while (end > start && (isBlank(in_[end - 1]) || (unclosed && isLineEnd(in_[end - 1]))))
            --end;
        *source = in_.substr(start, end - start);
    }
    lineEnded_ = true;
    if (pos_ < in_.size()) {
        if (in_[pos_] == ',') {
            ++pos_;
            lineEnded_ = false;
        } else if (in_[pos_] == '\r') {
            ++pos_;
            if (pos_ < in_.size() && in_[pos_] == '\n') ++pos_;
        } else if (in_[pos_] == '\n') {
            ++pos_;
        }
    }
    return true;
}

bool RecordReader::integer(std::int32_t& dest) {
    std::string item;
    bool quoted = false;
    if (!next(item, quoted)) return false;
    double value = 0;
    std::int32_t result = 0;
    if (parseNumber(item, value)) {
        // Out of range or not a number: the item reads as 0.
        if (auto rounded = toInt32HalfEven(value)) result = *rounded;
    }
    dest = result;
    return true;
}

bool RecordReader::text(std::string& dest) {
    std::string item;
    bool quoted = false;
    if (!next(item, quoted)) return false;
    dest = std::move(item);
    return true;
}

bool RecordReader::boolean(bool& dest) {
    std::string item;
    bool quoted = false;
    if (!next(item, quoted)) return false;
    dest = !quoted && item == "#TRUE#";
    return true;
}

namespace {

// Each colour's name in the record: written by later versions too, so a
// name never changes.
struct ColorToken {
    NoteColor color;
    const char* token;
};
constexpr std::array<ColorToken, kNoteColorCount> kColorTokens{{{NoteColor::Yellow, "yellow"},
                                                                {NoteColor::Green, "green"},
                                                                {NoteColor::Blue, "blue"},
                                                                {NoteColor::Pink, "pink"},
                                                                {NoteColor::Purple, "purple"},
                                                                {NoteColor::Gray, "gray"},
                                                                {NoteColor::Dark, "dark"}}};

constexpr std::string_view kColorName = "color";
constexpr std::string_view kOnTopName = "ontop";

} // namespace

const char* noteColorToken(NoteColor color) {
    for (const ColorToken& t : kColorTokens)
        if (t.color == color) return t.token;
    return kColorTokens[0].token; // every colour has its name
}

std::optional<NoteColor> noteColorFromToken(std::string_view token) {
    for (const ColorToken& t : kColorTokens)
        if (token == t.token) return t.color;
    return std::nullopt;
}

void RecordReader::readOptionalItems(NoteFields& f) {
    f.color = NoteColor::Yellow;
    f.onTop = false;
    f.unknownItems.clear();
    bool haveColor = false;
    bool haveOnTop = false;
    std::string item;
    bool quoted = false;
    std::string_view source;
    // The record ends with the line its ninth item ends on: what follows
    // that line is no part of it.
    while (!lineEnded_ && next(item, quoted, &source)) {
        if (!quoted && item.empty()) continue; // ",," holds nothing
        const std::size_t eq = quoted ? item.find('=') : std::string::npos;
        const std::string_view name =
            eq == std::string::npos ? std::string_view() : std::string_view(item).substr(0, eq);
        const std::string_view value =
            eq == std::string::npos ? std::string_view() : std::string_view(item).substr(eq + 1);
        if (name == kColorName) {
            if (const auto c = noteColorFromToken(value)) {
                if (!haveColor) f.color = *c;
                haveColor = true;
                continue;
            }
        } else if (name == kOnTopName) {
            if (value == "0" || value == "1") {
                if (!haveOnTop) f.onTop = value == "1";
                haveOnTop = true;
                continue;
            }
        }
        f.unknownItems.emplace_back(source);
    }
}

int readNoteRecord(std::string_view bytes, NoteFields& f) {
    RecordReader r(bytes);
    int n = 0;
    if (!r.integer(f.noteTop)) return n;
    ++n;
    if (!r.integer(f.noteLeft)) return n;
    ++n;
    if (!r.integer(f.clientHeight)) return n;
    ++n;
    if (!r.integer(f.clientWidth)) return n;
    ++n;
    if (!r.text(f.text)) return n;
    ++n;
    if (!r.integer(f.fontSize)) return n;
    ++n;
    if (!r.integer(f.foreColor)) return n;
    ++n;
    if (!r.boolean(f.isUp)) return n;
    ++n;
    if (!r.integer(f.stripWidth)) return n;
    ++n;
    r.readOptionalItems(f);
    return n;
}

bool hasNoteRecordShape(std::string_view bytes) {
    RecordReader r(bytes);
    std::string item;
    bool quoted = false;
    double value = 0;
    for (int i = 0; i < 4; ++i)
        if (!r.next(item, quoted) || !parseNumber(item, value)) return false;
    return r.next(item, quoted) && quoted;
}

std::string writeNoteRecord(const NoteFields& f) {
    RecordWriter w;
    w.integer(f.noteTop)
        .integer(f.noteLeft)
        .integer(f.clientHeight)
        .integer(f.clientWidth)
        .text(f.text)
        .integer(f.fontSize)
        .integer(f.foreColor)
        .boolean(f.isUp)
        .integer(f.stripWidth);
    if (f.color != NoteColor::Yellow)
        w.text(std::string(kColorName) + '=' + noteColorToken(f.color));
    if (f.onTop) w.text(std::string(kOnTopName) + "=1");
    for (const std::string& item : f.unknownItems)
        w.verbatim(item);
    // The record is built once, not copied: a long note's text then needs
    // one buffer, not two.
    return std::move(w).finish();
}

} // namespace tb
