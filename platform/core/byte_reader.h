#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace winsys {

// Reads little-endian fields from outside bytes, one after another or at an offset from the
// start. A read past the end yields zeros and marks the reader cut short; one in order also
// leaves the reading position at the end, so that every later read in order is cut too.
// Nothing is ever read past the bytes given, whatever lengths and offsets the bytes claim.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(std::span<const std::uint8_t> bytes)
        : ByteReader(bytes.data(), bytes.size()) {}

    std::uint8_t u8() {
        const std::uint8_t* p = take(1);
        return p ? p[0] : 0;
    }
    std::uint16_t u16() {
        const std::uint8_t* p = take(2);
        return p ? word(p) : 0;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        const std::uint8_t* p = take(4);
        return p ? dword(p) : 0;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    void skip(std::size_t n) { take(n); }
    // The next n bytes, or null (and the reader cut short) when fewer are left.
    const std::uint8_t* take(std::size_t n) {
        if (n > size_ - offset_) {
            offset_ = size_;
            cutShort_ = true;
            return nullptr;
        }
        const std::uint8_t* p = data_ + offset_;
        offset_ += n;
        return p;
    }

    // Reads at an offset from the start, for formats that point into themselves; the reading
    // position stays where it is.
    std::uint8_t u8At(std::size_t at) {
        const std::uint8_t* p = bytesAt(at, 1);
        return p ? p[0] : 0;
    }
    std::uint16_t u16At(std::size_t at) {
        const std::uint8_t* p = bytesAt(at, 2);
        return p ? word(p) : 0;
    }
    std::uint32_t u32At(std::size_t at) {
        const std::uint8_t* p = bytesAt(at, 4);
        return p ? dword(p) : 0;
    }
    // Whether n bytes at `at` lie inside the bytes.
    bool has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
    // The n bytes at `at`, or null (and the reader cut short) when they run past the end.
    const std::uint8_t* bytesAt(std::size_t at, std::size_t n) {
        if (!has(at, n)) {
            cutShort_ = true;
            return nullptr;
        }
        return data_ + at;
    }
    // The bytes from `at`, at most `length` of them, as a reader of their own: a part said to
    // run past the end is read up to the end, and one that starts past it is empty.
    ByteReader part(std::size_t at, std::size_t length) const {
        const std::size_t from = std::min(at, size_);
        return ByteReader(data_ + from, std::min(length, size_ - from));
    }

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool atEnd() const { return offset_ >= size_; }
    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return size_ - offset_; }
    // Whether a read ran past the end of the bytes, or the reading was stopped.
    bool cutShort() const { return cutShort_; }
    // Stops the reading as the end of the bytes would: for bytes that are there but that the
    // reader refuses.
    void stop() {
        offset_ = size_;
        cutShort_ = true;
    }

protected:
    // For readers that go on to the next record after noting that one was cut short.
    void clearCutShort() { cutShort_ = false; }

private:
    static std::uint16_t word(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static std::uint32_t dword(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
               (std::uint32_t{p[3]} << 24);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool cutShort_ = false;
};

} // namespace winsys
