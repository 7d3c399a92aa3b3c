#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class TransactionBase;

// A transaction on the clipboard (the dialogs put it there and take it back, see
// transaction_fields.h): one item of the registered format "VARNOLT:TRANSACTION",
// 114 bytes laid out as the fixed-form transaction record of the budget file with the record
// type, the reserved bytes, the id and the four bytes at the end zero.
inline constexpr std::size_t kClipboardTransactionSize = 114;
inline constexpr const char* kTransactionFormatName = "VARNOLT:TRANSACTION";

using ClipboardTransaction = std::array<std::uint8_t, kClipboardTransactionSize>;

ClipboardTransaction encodeClipboardTransaction(const TransactionBase& transaction);
// Reads the fields (all but the id) from the bytes another program may have put there: a short
// item is refused, texts are cut to their fields, the time's hundredths are 0.
bool decodeClipboardTransaction(std::span<const std::uint8_t> bytes, TransactionBase& out);
