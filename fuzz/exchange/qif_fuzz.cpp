// The QIF reader over any bytes, with and without a chosen account: items within the text and
// in order, names and amounts as the budget can hold them.
#include <cstdint>
#include <cstdlib>

#include "main/exchange/qif_reader.h"

namespace {

void check(const QifContents& read) {
    std::size_t offset = 0;
    for (const QifItem& item : read.items) {
        const ImportedTransaction& t = item.values;
        if (t.endOffset < offset || t.endOffset > read.textSize)
            std::abort();
        offset = t.endOffset;
        if (item.kind == QifItem::Kind::transaction &&
            (t.amount.amount < 0 || t.payee.size() > kImportPayeeLength ||
             t.categoryName.size() > kImportNameLength || t.note.size() > Transaction::kMaxNote))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    check(readQif(text, size, QifOptions{}));
    check(readQif(text, size, QifOptions{"Chosen"}));
    return 0;
}
