#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "main/exchange/imported_transaction.h"

// Rows of delimited text, the form in which spreadsheets exchange them: a header line naming
// the columns, then one transaction a line.

enum DelimitedColumn {
    kDescriptionColumn,
    kTypeColumn,
    kToColumn,
    kDateColumn,
    kAccountColumn,
    kAmountColumn,
    kCategoryColumn,
    kTimeColumn,
    kCheckNumberColumn,
    kColumnCount,
    // A heading that names none of the columns.
    kIgnoredColumn = -1,
};
// The columns before this one must be in the header.
inline constexpr int kRequiredColumns = kTimeColumn;

struct DelimitedOptions {
    // 0: the first comma or tab of the text.
    char delimiter = 0;
    // The headings, in DelimitedColumn order, matched without regard to case.
    std::array<std::string, kColumnCount> columnNames;
    // The words of the type column for an expense, an income and a transfer, matched without
    // regard to case.
    std::array<std::string, 3> typeNames;
};

struct DelimitedLine {
    // The column whose field dropped the line; kIgnoredColumn when the line was read whole.
    int badColumn = kIgnoredColumn;
    // Names in accountName and categoryName; for a transfer categoryName is the receiving
    // account.
    ImportedTransaction values;
};

struct DelimitedContents {
    enum class Status { read, noDelimiter, missingColumn };
    Status status = Status::read;
    // With missingColumn: the first required column the header lacks.
    int missingColumn = kIgnoredColumn;
    char delimiter = 0;
    // Bytes of the header line.
    std::size_t headerEnd = 0;
    // Every line that has a field, in order; its record number counts the header as 1 and the
    // empty lines too.
    std::vector<DelimitedLine> lines;
    // The size of the text (up to a NUL).
    std::size_t textSize = 0;
};

// The text ends at its first NUL or at `size`. A line ends with CR LF, LF or CR. A field that
// starts with a quote runs to its closing quote (never past the line), "" standing for one
// quote.
DelimitedContents readDelimitedText(const char* text, std::size_t size,
                                    const DelimitedOptions& options);
