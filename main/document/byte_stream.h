#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classlib/values/date_time.h"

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

// Reads fields from outside bytes. A read past the end yields zeros and marks the reader as
// cut short; nothing is ever read or written past a buffer, whatever lengths the bytes claim.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint16_t u16();
    std::int32_t i32();
    // Hundredths of a time are always 0 once read.
    Date date();
    Time time();
    void skip(std::size_t n);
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

    bool atEnd() const { return offset_ >= size_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return size_ - offset_; }
    // Whether a read ran past the end of the bytes.
    bool cutShort() const { return cutShort_; }
    // How many texts were longer than the field that received them.
    int textsCut() const { return textsCut_; }
    void resetFindings() {
        cutShort_ = false;
        textsCut_ = 0;
    }

private:
    const std::uint8_t* take(std::size_t n);
    void counted(char* out, std::size_t size, std::size_t length);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool cutShort_ = false;
    int textsCut_ = 0;
};
