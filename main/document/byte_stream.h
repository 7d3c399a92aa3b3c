#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classlib/values/date_time.h"
#include "platform/core/byte_reader.h"

// The two forms of the budget file: every field at a fixed offset, or texts with a length
// byte in place of their full width (the file then opens with the byte 255).
enum class FileForm { fixed, compact };

inline constexpr std::uint8_t kCompactMarker = 0xFF;

// Builds the bytes of a record: little-endian integers, dates and times as their four bytes.
class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void i16(std::int16_t value) { u16(static_cast<std::uint16_t>(value)); }
    void u16(std::uint16_t value);
    void i32(std::int32_t value);
    void date(const Date& value);
    void time(const Time& value);
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // The text, a NUL and zeros to the end of a field of `width` bytes.
    void fixedText(const char* text, std::size_t width);
    // A u8 length and the characters (at most `limit` of them, never more than 255).
    void shortText(const char* text, std::size_t limit);
    // A u16 length and the characters (at most `limit`).
    void longText(const char* text, std::size_t limit);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    void clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads the fields of a record from outside bytes: the general reads, and dates, times and
// texts as the budget file stores them. A text longer than the field that receives it is cut
// to fit and counted.
class RecordReader : public winsys::ByteReader {
public:
    using winsys::ByteReader::ByteReader;

    // Hundredths of a time are always 0 once read.
    Date date();
    Time time();
    // A field of `width` bytes into `out` (`size` bytes): the characters before its first
    // NUL, cut to size - 1.
    void fixedText(char* out, std::size_t size, std::size_t width);
    // A u8-length text into `out`, cut to size - 1 characters; the whole text is consumed.
    void shortText(char* out, std::size_t size);
    // A u16-length text likewise.
    void longText(char* out, std::size_t size);

    template <std::size_t N>
    void fixedText(char (&out)[N]) {
        fixedText(out, N, N);
    }
    template <std::size_t N>
    void shortText(char (&out)[N]) {
        shortText(out, N);
    }
    template <std::size_t N>
    void longText(char (&out)[N]) {
        longText(out, N);
    }

    // How many texts were longer than the field that received them.
    int textsCut() const { return textsCut_; }
    // Forgets what the last record met, before the next one is read.
    void resetFindings() {
        clearCutShort();
        textsCut_ = 0;
    }

private:
    void counted(char* out, std::size_t size, std::size_t length);

    int textsCut_ = 0;
};
