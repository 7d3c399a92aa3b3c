/*
 * Builds budget files byte by byte, so that the loader and the encoder are tested against bytes
 * that neither of them produced. One builder places values at given offsets in a zeroed record,
 * the other appends them in sequence, and the setters of both return the builder for chaining. Two
 * lists describe the same records in the two forms, and the functions at the end join these lists
 * into files or report their types and borders. The lists must keep the order in which a save
 * writes, because tests compare whole files.
 */
#include "budget_fixtures.h"

// Bytes that are not set stay zero, and the records rely on it: bytes 1 to 4 are left alone and
// short texts get their terminator this way. The size must be at least 1 to hold the type.
FixedRecord::FixedRecord(std::size_t size, std::uint8_t type) : bytes_(size, 0) {
    bytes_[0] = type;
}

FixedRecord& FixedRecord::u8(std::size_t at, int value) {
    // An offset beyond the record throws instead of making it longer; a value beyond a byte keeps
    // its low 8 bits.
    bytes_.at(at) = static_cast<std::uint8_t>(value);
    return *this;
}

// Low byte first: 1005, or 0x03ED, becomes ED 03, and -1 becomes FF FF.
FixedRecord& FixedRecord::i16(std::size_t at, int value) {
    u8(at, value & 0xFF);
    return u8(at + 1, (value >> 8) & 0xFF);
}

FixedRecord& FixedRecord::i32(std::size_t at, std::int32_t value) {
    // Shifting the unsigned bits gives two's complement for negative values too: -500 becomes 0C
    // FE FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        u8(at + i, static_cast<int>((bits >> (8 * i)) & 0xFF));
    return *this;
}

// Writes neither length nor terminator. The text must end at least one byte before the next field,
// so a name at 7 may have 20 characters when the description starts at 28.
FixedRecord& FixedRecord::text(std::size_t at, const std::string& value) {
    for (std::size_t i = 0; i < value.size(); ++i)
        u8(at + i, static_cast<unsigned char>(value[i]));
    return *this;
}

// The day comes before the month: 10 March 1995 becomes CB 07 0A 03.
FixedRecord& FixedRecord::date(std::size_t at, int year, int month, int day) {
    i16(at, year);
    u8(at + 2, day);
    return u8(at + 3, month);
}

// The minute comes before the hour, and a zero byte before the second: 9:30:15 becomes 1E 09 00
// 0F.
FixedRecord& FixedRecord::time(std::size_t at, int hour, int minute, int second) {
    u8(at, minute);
    u8(at + 1, hour);
    u8(at + 2, 0);
    return u8(at + 3, second);
}

Sequence& Sequence::u8(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
}

Sequence& Sequence::i16(int value) {
    u8(value & 0xFF);
    return u8((value >> 8) & 0xFF);
}

Sequence& Sequence::i32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        u8(static_cast<int>((bits >> (8 * i)) & 0xFF));
    return *this;
}

// The length has one byte, so 255 characters are the limit. With 256 the length would be written
// as 0 and the characters would be taken for the next fields.
Sequence& Sequence::text(const std::string& value) {
    u8(static_cast<int>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
}

// Two length bytes, low one first, for longer texts: 6000 becomes 70 17.
Sequence& Sequence::longText(const std::string& value) {
    i16(static_cast<int>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
    return *this;
}

Sequence& Sequence::date(int year, int month, int day) {
    i16(year);
    u8(day);
    return u8(month);
}

Sequence& Sequence::time(int hour, int minute, int second) {
    u8(minute);
    u8(hour);
    u8(0);
    return u8(second);
}

Sequence& Sequence::zeros(std::size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
}

void append(Bytes& file, const Bytes& record) {
    file.insert(file.end(), record.begin(), record.end());
}

namespace {

// The records that the two forms store alike.
Bytes checkLayout() {
    Sequence s;
    // One type byte, two words and five areas of four words make 45 bytes.
    s.u8(10).i16(600).i16(280);
    const int areas[5][4] = {{80, 20, 350, 80},
                             {30, 20, 450, 80},
                             {350, 20, 100, 120},
                             {100, 20, 480, 120},
                             {400, 20, 50, 150}};
    for (const auto& area : areas)
        for (int word : area)
            s.i16(word);
    return s.bytes();
}

Bytes note() {
    return Sequence().u8(7).longText(kFixtureNote).bytes();
}

// Report settings: every kind, in the order of their titles.
// clang-format off
std::vector<Bytes> reports() {
    // The word after the type is the report's kind and decides what follows the title; for
    // Balances nothing does. Trend graph precedes Trends because a space sorts before the letter
    // s.
    return {
        Sequence().u8(9).i16(1).text("Balances").bytes(),
        Sequence().u8(9).i16(4).text("Checking history").date(1995, 1, 1).date(1995, 3, 31).i16(1)
                .bytes(),
        Sequence().u8(9).i16(2).text("March detail").date(1995, 3, 1).date(1995, 3, 31).i16(4)
                .i16(1).i16(0).i16(1).i16(0).text("PDF").bytes(),
        Sequence().u8(9).i16(6).text("Pie").date(1995, 1, 1).date(1995, 3, 31).i16(0).i16(1)
                .i16(0).i16(1).i16(4).bytes(),
        Sequence().u8(9).i16(5).text("Trend graph").date(1995, 1, 1).date(1995, 3, 31).i16(0)
                .i16(1).i16(0).i16(1).i16(2).i16(4).i16(5).bytes(),
        Sequence().u8(9).i16(3).text("Trends").date(1995, 1, 1).date(1995, 3, 31).i16(0).i16(1)
                .i16(1).i16(4).bytes(),
    };
}
// clang-format on

Bytes userIcon() {
    return Sequence().u8(11).longText("house.ico").u8(1).bytes();
}

Bytes payee(const std::string& name) {
    return Sequence().u8(13).longText(name).bytes();
}

// clang-format off
std::vector<Bytes> fixedRecords() {
    // Ids do not follow file order: the categories come as 4, 5, 3. A loader must therefore take
    // ids from the records, not from their positions.
    std::vector<Bytes> records;
    records.push_back(FixedRecord(129, 12).i16(5, 1).text(7, "Checking").text(28, "First Bank")
            .i16(89, 1).i32(91, 123456).i16(95, 1005).i32(97, 525).i16(101, 30)
            .date(103, 1995, 1, 15).i16(111, 3).bytes());
    // Carries no account id; it belongs to the account just before it, so the two must stay
    // together. The same holds for the note after the first transaction.
    records.push_back(checkLayout());
    records.push_back(FixedRecord(129, 12).i16(5, 2).text(7, "Wallet").i16(89, 3).i32(91, 2000)
            .bytes());
    records.push_back(FixedRecord(103, 2).i16(5, 4).text(7, "Food")
            .text(28, "Groceries and meals").i16(89, 1).i32(91, 30000).u8(95, 95).u8(96, 3)
            .i32(97, 4500).u8(101, 'A').bytes());
    // At 96 stands the number of members, then their ids: 4 is Food and 3 is Interest, which comes
    // later in the file.
    records.push_back(FixedRecord(139, 5).i16(5, 5).text(7, "Household").i16(89, 1).i32(91, 50000)
            .u8(95, 'B').i16(96, 2).i16(98, 4).i16(100, 3).bytes());
    records.push_back(FixedRecord(103, 2).i16(5, 3).text(7, "Interest").i16(89, 2).bytes());
    records.push_back(FixedRecord(114, 3).i16(5, 6).date(7, 1995, 3, 10).time(11, 9, 30, 15)
            .text(15, "Groceries").text(76, "Market").i32(96, 4500).i16(100, 1).i16(102, 1)
            .i16(104, 4).i16(106, 1005).i16(108, 0).bytes());
    records.push_back(note());
    records.push_back(FixedRecord(114, 3).i16(5, 7).date(7, 1995, 3, 12).time(11, 17, 5, 0)
            .text(15, "Salary").i32(96, 250000).i16(100, 2).i16(102, 1).i16(104, 3).i16(106, -1)
            .i16(108, 1).bytes());
    records.push_back(FixedRecord(114, 3).i16(5, 10).date(7, 1995, 3, 13)
            .text(15, "To the wallet").i32(96, 5000).i16(100, 3).i16(102, 1).i16(104, 2)
            .i16(106, 1006).bytes());
    // Uses the transaction's offsets but leaves date and time zero, since this form does not keep
    // them for memorized transactions.
    records.push_back(FixedRecord(114, 4).i16(5, 8).text(15, "Rent").text(76, "Landlord")
            .i32(96, 80000).i16(100, 1).i16(102, 1).i16(104, 4).i16(106, -1).bytes());
    // A future transaction has a date but no time, so its texts start 4 bytes earlier than a
    // transaction's, at 11 instead of 15. The 3 at 102 is the recurrence.
    records.push_back(FixedRecord(112, 6).i16(5, 9).date(7, 1995, 4, 1).text(11, "Rent")
            .text(72, "Landlord").i32(92, 80000).i16(96, 1).i16(98, 1).i16(100, 4).i16(102, 3)
            .bytes());
    for (const Bytes& report : reports())
        records.push_back(report);
    records.push_back(userIcon());
    records.push_back(payee("Market"));
    records.push_back(payee("Landlord"));
    return records;
}
// clang-format on

// clang-format off
std::vector<Bytes> compactRecords() {
    // Must match fixedRecords record for record, or the tests that load one form and save the
    // other fail. Here the kind comes before the id, and an empty text still takes its length
    // byte.
    std::vector<Bytes> records;
    records.push_back(Sequence().u8(12).i16(1).i16(1).text("Checking").text("First Bank")
            .i32(123456).i16(1005).i32(525).i16(30).date(1995, 1, 15).i16(3).zeros(4).bytes());
    records.push_back(checkLayout());
    records.push_back(Sequence().u8(12).i16(3).i16(2).text("Wallet").text("").i32(2000).i16(0)
            .i32(0).i16(0).date(0, 0, 0).i16(0).zeros(4).bytes());
    // The month is a full date here, with day 1 to match what the fixed form's 95 and 3 load as.
    records.push_back(Sequence().u8(2).i16(1).i16(4).text("Food").text("Groceries and meals")
            .i32(30000).u8('A').date(1995, 3, 1).i32(4500).zeros(4).bytes());
    records.push_back(Sequence().u8(5).i16(1).i16(5).text("Household").text("").i32(50000).u8('B')
            .i16(2).i16(4).i16(3).zeros(4).bytes());
    records.push_back(Sequence().u8(2).i16(2).i16(3).text("Interest").text("").i32(0).u8(0)
            .date(0, 0, 0).i32(0).zeros(4).bytes());
    records.push_back(Sequence().u8(3).i16(1).i16(6).date(1995, 3, 10).time(9, 30, 15)
            .text("Groceries").text("Market").i32(4500).i16(1).i16(4).i16(1005).i16(0).zeros(4)
            .bytes());
    records.push_back(note());
    records.push_back(Sequence().u8(3).i16(2).i16(7).date(1995, 3, 12).time(17, 5, 0)
            .text("Salary").text("").i32(250000).i16(1).i16(3).i16(-1).i16(1).zeros(4).bytes());
    records.push_back(Sequence().u8(3).i16(3).i16(10).date(1995, 3, 13).time(0, 0, 0)
            .text("To the wallet").text("").i32(5000).i16(1).i16(2).i16(1006).i16(0).zeros(4)
            .bytes());
    records.push_back(Sequence().u8(4).i16(1).i16(8).date(0, 0, 0).time(0, 0, 0).text("Rent")
            .text("Landlord").i32(80000).i16(1).i16(4).i16(-1).i16(0).zeros(4).bytes());
    records.push_back(Sequence().u8(6).i16(1).i16(9).date(1995, 4, 1).text("Rent")
            .text("Landlord").i32(80000).i16(1).i16(4).i16(3).zeros(4).bytes());
    for (const Bytes& report : reports())
        records.push_back(report);
    records.push_back(userIcon());
    records.push_back(payee("Market"));
    records.push_back(payee("Landlord"));
    return records;
}
// clang-format on

} // namespace

Bytes fixedFixture() {
    Bytes file;
    for (const Bytes& record : fixedRecords())
        append(file, record);
    return file;
}

Bytes compactFixture() {
    // The marker 0xFF tells this form from the fixed one, which starts directly with a record
    // type.
    Bytes file{0xFF};
    for (const Bytes& record : compactRecords())
        append(file, record);
    return file;
}

std::vector<int> fixtureRecordTypes() {
    std::vector<int> types;
    // The fixed list serves for both forms, since their types come in the same order.
    for (const Bytes& record : fixedRecords())
        types.push_back(record.front());
    return types;
}

// Spans are half-open, so each end is the next begin: the fixed ones start 0 to 129, 129 to 174,
// 174 to 303. The last end equals the file's size.
std::vector<std::pair<std::size_t, std::size_t>> fixtureRecordSpans(bool compact) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    // Skips the marker, which belongs to no record.
    std::size_t at = compact ? 1 : 0;
    for (const Bytes& record : compact ? compactRecords() : fixedRecords()) {
        spans.emplace_back(at, at + record.size());
        at += record.size();
    }
    return spans;
}
