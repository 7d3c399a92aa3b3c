/*
 * Turns record fields into file bytes and back. ByteWriter appends each field to one growing
 * buffer, while RecordReader takes bytes in sequence, so fields must be read in exactly the order
 * and widths in which they were written. The text reads all end in counted, which does the cutting
 * and the counting of cuts.
 */
#include "main/document/byte_stream.h"

#include <algorithm>
#include <cstring>

void ByteWriter::u16(std::uint16_t value) {
    bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::i32(std::int32_t value) {
    // Shifting the unsigned bits keeps negative values well defined: -2 goes out as FE FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        bytes_.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
}

void ByteWriter::date(const Date& value) {
    i16(value.year);
    u8(static_cast<std::uint8_t>(value.day));
    u8(static_cast<std::uint8_t>(value.month));
}

// The order is minute, hour, hundredths, second; RecordReader::time picks bytes 1, 0 and 3 to
// match.
void ByteWriter::time(const Time& value) {
    u8(value.minute);
    u8(value.hour);
    u8(value.hundredths);
    u8(value.second);
}

namespace {

std::size_t boundedLength(const char* text, std::size_t limit) {
    std::size_t n = 0;
    if (text)
        while (n < limit && text[n])
            ++n;
    return n;
}

} // namespace

void ByteWriter::fixedText(const char* text, std::size_t width) {
    if (width == 0)
        return;
    // One byte is held back for the NUL: 30 characters in a width of 21 become 20 and one zero.
    const std::size_t n = boundedLength(text, width - 1);
    bytes_.insert(bytes_.end(), text, text + n);
    zeros(width - n);
}

void ByteWriter::shortText(const char* text, std::size_t limit) {
    // The cap keeps the length within its single byte.
    const std::size_t n = boundedLength(text, std::min<std::size_t>(limit, 0xFF));
    u8(static_cast<std::uint8_t>(n));
    bytes_.insert(bytes_.end(), text, text + n);
}

void ByteWriter::longText(const char* text, std::size_t limit) {
    const std::size_t n = boundedLength(text, std::min<std::size_t>(limit, 0xFFFF));
    u16(static_cast<std::uint16_t>(n));
    bytes_.insert(bytes_.end(), text, text + n);
}

Date RecordReader::date() {
    const std::uint8_t* p = take(4);
    if (!p)
        return Date();
    return Date(static_cast<std::int8_t>(p[3]), static_cast<std::int8_t>(p[2]),
                static_cast<std::int16_t>(p[0] | (p[1] << 8)));
}

Time RecordReader::time() {
    const std::uint8_t* p = take(4);
    if (!p)
        return Time();
    return Time(p[1], p[0], p[3]);
}

void RecordReader::counted(char* out, std::size_t size, std::size_t length) {
    std::memset(out, 0, size);
    const std::uint8_t* p = take(length);
    if (!p || size == 0)
        return;
    // A NUL inside the stored text ends it, as it would have ended it in memory.
    const void* nul = std::memchr(p, 0, length);
    const std::size_t real =
        nul ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - p) : length;
    // For 30 stored characters and a size of 21, 20 are kept and one cut is counted; the memset
    // above supplies the final NUL.
    const std::size_t kept = std::min(real, size - 1);
    if (kept < real)
        ++textsCut_;
    std::memcpy(out, p, kept);
}

void RecordReader::fixedText(char* out, std::size_t size, std::size_t width) {
    counted(out, size, width);
}

void RecordReader::shortText(char* out, std::size_t size) {
    counted(out, size, u8());
}

void RecordReader::longText(char* out, std::size_t size) {
    counted(out, size, u16());
}
