#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Budget files written byte by byte from the record layout tables (offsets and widths in the
// fixed form, field order in the compact form), independently of the program's writer.

using Bytes = std::vector<std::uint8_t>;

// A fixed-form record: `size` zero bytes with the record type first, fields put at offsets.
class FixedRecord {
public:
    FixedRecord(std::size_t size, std::uint8_t type);
    FixedRecord& u8(std::size_t at, int value);
    FixedRecord& i16(std::size_t at, int value);
    FixedRecord& i32(std::size_t at, std::int32_t value);
    FixedRecord& text(std::size_t at, const std::string& value);
    FixedRecord& date(std::size_t at, int year, int month, int day);
    FixedRecord& time(std::size_t at, int hour, int minute, int second);
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// Fields appended in order, as the compact form and the shared record types hold them.
class Sequence {
public:
    Sequence& u8(int value);
    Sequence& i16(int value);
    Sequence& i32(std::int32_t value);
    Sequence& text(const std::string& value);     // u8 length, characters
    Sequence& longText(const std::string& value); // u16 length, characters
    Sequence& date(int year, int month, int day);
    Sequence& time(int hour, int minute, int second);
    Sequence& zeros(std::size_t n);
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

void append(Bytes& file, const Bytes& record);

// One budget with a record of every type the program writes, in list order, in each form.
// Its user icon names "house.ico", which the tests that load icons provide.
Bytes fixedFixture();
Bytes compactFixture();
// Record types, in file order, of the records that both fixtures hold.
std::vector<int> fixtureRecordTypes();
// Where each record of the fixture begins and ends.
std::vector<std::pair<std::size_t, std::size_t>> fixtureRecordSpans(bool compact);

inline const std::string kFixtureNote = "Paid at the market.\r\nReceipt in the drawer.";
