#include <cstddef>
#include <cstdint>
#include <span>

#include "main/dialogs/transaction_clipboard.h"
#include "main/document/transaction.h"

// A transaction item on the clipboard may come from any program that registered the format:
// reading it must stay within the bytes and within the record's fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Transaction out;
    if (decodeClipboardTransaction(std::span(data, size), out))
        encodeClipboardTransaction(out);
    return 0;
}
