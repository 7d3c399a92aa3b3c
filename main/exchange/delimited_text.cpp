/*
 * Turns delimited text into transaction values in one pass. The delimiter is settled first, then
 * the header line is split and each heading mapped to a column number, and every later line is
 * split the same way and read field by field through that map. A missing delimiter or required
 * column ends the reading with a status, whereas a bad field only marks its own line, which stays
 * in the result with the column at fault. Nothing is shown to the user or added to the budget
 * here.
 */
#include "main/exchange/delimited_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int kMaxFields = 15;
// The largest value that the 16-bit cheque number of a transaction holds.
constexpr int kLargestCheck = 32767;

// Only the letters A to Z are folded, whatever the locale; any other byte, such as an accented
// letter, must be the same in both words.
bool sameWord(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// One line's fields; none when the line holds only blanks.
std::vector<std::string> splitLine(const char* begin, const char* end, char delimiter) {
    std::vector<std::string> fields;
    bool anything = false;
    for (const char* c = begin; c < end; ++c)
        anything = anything || *c != ' ';
    if (!anything)
        return fields;
    const char* c = begin;
    for (;;) {
        while (c < end && *c == ' ')
            ++c;
        std::string field;
        // The number of characters that came from inside quotes, which the trimming of trailing
        // blanks must not touch. For a field written as "ab " and followed by two more blanks,
        // keep is 3: the two outer blanks go and the quoted one stays.
        std::size_t keep = 0;
        if (c < end && *c == '"') {
            ++c;
            while (c < end) {
                if (*c == '"') {
                    if (c + 1 < end && c[1] == '"') {
                        field += '"';
                        c += 2;
                        continue;
                    }
                    ++c;
                    break;
                }
                field += *c++;
            }
            keep = field.size();
        }
        // Text between a closing quote and the delimiter is joined to the field, so "ab"c gives
        // abc. A delimiter inside the quotes was already consumed above and does not end the
        // field.
        while (c < end && *c != delimiter)
            field += *c++;
        while (field.size() > keep && field.back() == ' ')
            field.pop_back();
        // Fields past the fifteenth are still scanned but dropped, which also limits the header to
        // 15 columns.
        if (fields.size() < kMaxFields)
            fields.push_back(std::move(field));
        // The test comes before the delimiter is skipped, so a line that ends with a delimiter
        // gets one more, empty field: "a," gives "a" and "".
        if (c >= end)
            break;
        ++c; // the delimiter
    }
    return fields;
}

// The leading whole number of a cheque field: an optional sign and digits.
std::optional<long> leadingNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Digits stop counting once the value is past the limit, which keeps a long run from
        // overflowing. 9999999 stops at 99999, still too large for the caller to accept.
        if (value <= kLargestCheck)
            value = value * 10 + (text[i] - '0');
    }
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

// Reads `field` into `t` by the rule of `column`; false when it breaks the rule.
bool readField(int column, const std::string& field, const DelimitedOptions& options,
               ImportedTransaction& t) {
    switch (column) {
    case kDescriptionColumn:
        t.description = field;
        // The text is stored even when it is too long; the false result is what marks the line as
        // bad.
        return field.size() <= kImportDescriptionLength;
    case kTypeColumn:
        for (int k = 0; k < 3; ++k)
            if (sameWord(field, options.typeNames[k])) {
                // The kinds are numbered from 1 in the order of typeNames: 1 expense, 2 income, 3
                // transfer.
                t.kind = static_cast<std::int16_t>(k + 1);
                return true;
            }
        return false;
    case kToColumn:
        t.payee = field;
        return field.size() <= kImportPayeeLength;
    case kDateColumn:
        return field.size() <= Date::kMaxShortText && t.date.set_date(field.c_str());
    case kAccountColumn:
        t.accountName = field;
        return field.size() <= kImportNameLength;
    case kAmountColumn:
        return t.amount.CvtDollarAmount(field.c_str()) != 0;
    case kCategoryColumn:
        t.categoryName = field;
        return field.size() <= kImportNameLength;
    case kTimeColumn:
        return field.size() <= Time::kMaxTimeText && t.time.set_time(field.c_str());
    case kCheckNumberColumn: {
        // A number outside 1..32767 would wrap round to another cheque's number.
        const std::optional<long> number = leadingNumber(field);
        if (!number || *number < 1 || *number > kLargestCheck)
            return false;
        t.checkNumber = static_cast<std::int16_t>(*number);
        return true;
    }
    default:
        return true;
    }
}

} // namespace

DelimitedContents readDelimitedText(const char* text, std::size_t size,
                                    const DelimitedOptions& options) {
    DelimitedContents contents;
    const std::size_t length = strnlen(text, size);
    contents.textSize = length;
    const char* const end = text + length;

    contents.delimiter = options.delimiter;
    if (!contents.delimiter) {
        const char* found = std::find_if(text, end, [](char c) { return c == ',' || c == '\t'; });
        if (found == end) {
            contents.status = DelimitedContents::Status::noDelimiter;
            return contents;
        }
        contents.delimiter = *found;
    }

    // Each call gives the next line and steps past its end.
    const char* cursor = text;
    auto nextLine = [&](const char*& lineEnd) {
        const char* begin = cursor;
        lineEnd = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        cursor = lineEnd;
        // CR LF is stepped over as one line end. Were the two taken apart, each such line would be
        // followed by an empty one and the record numbers would run too high.
        if (cursor < end && *cursor == '\r')
            ++cursor;
        if (cursor < end && *cursor == '\n')
            ++cursor;
        return begin;
    };

    const char* headerEnd = nullptr;
    const char* headerBegin = nextLine(headerEnd);
    std::vector<int> columns;
    bool present[kColumnCount] = {};
    for (const std::string& heading : splitLine(headerBegin, headerEnd, contents.delimiter)) {
        int column = kIgnoredColumn;
        for (int k = 0; k < kColumnCount; ++k)
            if (sameWord(heading, options.columnNames[k])) {
                column = k;
                break;
            }
        // One entry per heading, ignored ones included, so that a field's position in a line finds
        // its column here.
        columns.push_back(column);
        if (column != kIgnoredColumn)
            present[column] = true;
    }
    contents.headerEnd = static_cast<std::size_t>(cursor - text);
    // The search follows the order of DelimitedColumn, not that of the header, so with several
    // columns missing the lowest one is reported.
    for (int k = 0; k < kRequiredColumns; ++k)
        if (!present[k]) {
            contents.status = DelimitedContents::Status::missingColumn;
            contents.missingColumn = k;
            return contents;
        }

    int record = 1;
    while (cursor < end) {
        const char* lineEnd = nullptr;
        const char* begin = nextLine(lineEnd);
        ++record;
        const std::vector<std::string> fields = splitLine(begin, lineEnd, contents.delimiter);
        if (fields.empty())
            continue;
        DelimitedLine& line = contents.lines.emplace_back();
        line.values.record = record;
        line.values.endOffset = static_cast<std::size_t>(cursor - text);
        // The header's columns drive the loop: fields beyond them are not looked at, and a line
        // that is too short counts as having empty fields. An empty optional field keeps its
        // default value.
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const int column = columns[k];
            const bool missing = k >= fields.size() || fields[k].empty();
            if (missing) {
                if (column != kIgnoredColumn && column < kRequiredColumns) {
                    line.badColumn = column;
                    break;
                }
                continue;
            }
            if (!readField(column, fields[k], options, line.values)) {
                line.badColumn = column;
                // Reading stops at the first bad field, so the values of the columns after it keep
                // their defaults.
                break;
            }
        }
    }
    return contents;
}
