/*
 * Writes JSON straight to a stream while tracking the open levels on a stack. Each value or key
 * first passes through beforeValue, which places commas and line breaks, so callers only make
 * begin, key, value and end calls in document order. Nothing checks that order.
 */
#include "cli/json_writer.h"

#include <cstdio>

namespace {

// Windows-1252 characters 0x80..0x9F; the five it leaves undefined keep their C1 code.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes in one to three bytes: 0xE9 becomes C3 A9 and 0x20AC becomes E2 82 AC. Three suffice
// because quote passes no code above 0x2122.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string JsonWriter::quote(const char* text) {
    std::string out = "\"";
    // Read as unsigned so that bytes from 0x80 up stay positive for the range tests and the table
    // index. A null text is written as "".
    for (const auto* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        const unsigned char c = *p;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else if (c >= 0x80 && c < 0xA0) {
                appendUtf8(out, kHighControls[c - 0x80]);
            } else {
                // From 0xA0 up, Windows-1252 codes equal their Unicode numbers, so no table is
                // needed.
                appendUtf8(out, c);
            }
        }
    }
    return out + "\"";
}

void JsonWriter::newline() {
    out_ << '\n' << std::string(levels_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    // The key has already placed the comma and line break, so its value follows on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty())
        return;
    if (!levels_.back().empty)
        out_ << ',';
    levels_.back().empty = false;
    newline();
}

JsonWriter& JsonWriter::key(const char* name) {
    beforeValue();
    out_ << quote(name) << ": ";
    // Makes the next beforeValue call skip its separator, once.
    afterKey_ = true;
    return *this;
}

void JsonWriter::beginObject() {
    beforeValue();
    out_ << '{';
    levels_.push_back({true});
}

void JsonWriter::beginArray() {
    beforeValue();
    out_ << '[';
    levels_.push_back({false});
}

// Needs an open level. It is popped before the line break so that the brace lines up with the
// parent's indent; an empty object stays "{}".
void JsonWriter::endObject() {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty)
        newline();
    out_ << '}';
}

void JsonWriter::endArray() {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty)
        newline();
    out_ << ']';
}

void JsonWriter::value(const char* text) {
    beforeValue();
    out_ << quote(text);
}

void JsonWriter::value(std::int64_t number) {
    beforeValue();
    out_ << number;
}

void JsonWriter::boolean(bool flag) {
    beforeValue();
    out_ << (flag ? "true" : "false");
}

void JsonWriter::null() {
    beforeValue();
    out_ << "null";
}

void JsonWriter::finish() {
    out_ << '\n';
}
