// The delimited text reader over any bytes, with the delimiter found and given: lines in
// order, within the text, and every field it keeps within its limit.
#include <cstdint>
#include <cstdlib>

#include "main/exchange/delimited_text.h"

namespace {

void check(const DelimitedContents& read) {
    int record = 1;
    std::size_t offset = read.headerEnd;
    for (const DelimitedLine& line : read.lines) {
        if (line.values.record <= record || line.values.endOffset < offset ||
            line.values.endOffset > read.textSize)
            std::abort();
        record = line.values.record;
        offset = line.values.endOffset;
        if (line.badColumn == kIgnoredColumn &&
            (line.values.payee.size() > kImportPayeeLength ||
             line.values.categoryName.size() > kImportNameLength))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DelimitedOptions options;
    options.columnNames = {"description", "type",     "to",   "date",        "account",
                           "amount",      "category", "time", "check number"};
    options.typeNames = {"Expense", "Income", "Transfer"};
    const char* text = reinterpret_cast<const char*>(data);
    check(readDelimitedText(text, size, options));
    options.delimiter = '\t';
    check(readDelimitedText(text, size, options));
    return 0;
}
