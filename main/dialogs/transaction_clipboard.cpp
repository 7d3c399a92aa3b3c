#include "main/dialogs/transaction_clipboard.h"

#include <algorithm>

#include "main/document/byte_stream.h"
#include "main/document/record_format.h"
#include "main/document/transaction.h"

namespace {

// Record type, reserved bytes and id: left zero on the clipboard.
constexpr std::size_t kHeaderSize = 7;

} // namespace

ClipboardTransaction encodeClipboardTransaction(const TransactionBase& transaction) {
    ByteWriter bytes;
    encodeTransaction(bytes, FileForm::fixed, kTransactionRecord, transaction);
    ClipboardTransaction out{};
    const auto& written = bytes.bytes();
    const std::size_t n = std::min(written.size(), out.size());
    std::copy_n(written.begin(), n, out.begin());
    std::fill_n(out.begin(), kHeaderSize, std::uint8_t{0});
    std::fill(out.begin() + 110, out.end(), std::uint8_t{0});
    return out;
}

bool decodeClipboardTransaction(std::span<const std::uint8_t> bytes, TransactionBase& out) {
    if (bytes.size() < kClipboardTransactionSize)
        return false;
    // The reader starts after the record type; the id it reads is not taken.
    RecordReader in(bytes.subspan(1, kClipboardTransactionSize - 1));
    const std::int16_t id = out.id;
    decodeTransaction(in, FileForm::fixed, false, out);
    out.id = id;
    out.time.hundredths = 0;
    return !in.cutShort();
}
