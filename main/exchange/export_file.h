#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "classlib/values/date_time.h"
#include "main/exchange/imported_transaction.h"

class TransactionList;

// The export file: the budget file's transaction records and their note records, always in
// the fixed form, with nothing before or after them.

// The transactions dated `from` to `to` (both included; an empty `from` is earlier than every
// date), in list order, each followed by its note. `written` counts the transactions.
std::vector<std::uint8_t> encodeExport(const TransactionList& transactions, const Date& from,
                                       const Date& to, int& written);

struct ExportFileContents {
    // In file order, each with the note of the note record that followed it. Their ids name
    // accounts and categories of the budget the file came from.
    std::vector<ImportedTransaction> transactions;
    // The number of the transaction record that the end of the file cut short (it is dropped);
    // 0 when none was.
    int cutShortRecord = 0;
    // Notes longer than a note holds, kept cut.
    int notesCut = 0;
    // Bytes at record boundaries that start no record, skipped.
    int strayBytes = 0;
};

ExportFileContents readExportFile(const std::uint8_t* data, std::size_t size);
