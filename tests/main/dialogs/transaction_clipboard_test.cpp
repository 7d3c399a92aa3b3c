/*
 * Checks the byte layout that encodeClipboardTransaction writes and what
 * decodeClipboardTransaction accepts back. One sample transaction feeds the first three tests: its
 * bytes are compared at fixed offsets, then decoded again, then damaged by cutting or overwriting.
 * The last test decodes files from the test data folder instead. Decoding returns false for an
 * item that is too short and fills the caller's Transaction otherwise.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/dialogs/transaction_clipboard.h"
#include "main/document/transaction.h"

namespace {

Transaction sample() {
    Transaction t;
    t.id = 77;
    t.date = Date(3, 16, 1995);
    t.time = Time(9, 5, 30);
    t.setDescription("Groceries");
    t.setPayee("Grocer");
    t.amount = DollarAmount(2500);
    t.kind = TransactionBase::kTransfer;
    t.accountId = 0x0102;
    t.categoryId = 0x0304;
    t.checkNumber = 1005;
    t.cleared = 1;
    return t;
}

// Joins two bytes with the low one first: 1995 is 0x07CB, so offset 7 holds 0xCB and offset 8
// holds 0x07. Both offset and offset + 1 must lie inside the record.
int16_t wordAt(const ClipboardTransaction& bytes, std::size_t offset) {
    return static_cast<int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(TransactionClipboard, BytesFollowTheFixedRecordWithHeaderAndTrailerZero) {
    const ClipboardTransaction bytes = encodeClipboardTransaction(sample());
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 110u, 111u, 112u, 113u})
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(wordAt(bytes, 7), 1995);
    EXPECT_EQ(bytes[9], 16);
    EXPECT_EQ(bytes[10], 3);
    EXPECT_EQ(bytes[11], 5);  // minute
    EXPECT_EQ(bytes[12], 9);  // hour
    EXPECT_EQ(bytes[14], 30); // second
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[15]), "Groceries");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[76]), "Grocer");
    // This compares the low 16 bits of the amount, which is enough for 2500; bytes 98 and 99 are
    // not looked at here.
    EXPECT_EQ(wordAt(bytes, 96), 2500);
    EXPECT_EQ(wordAt(bytes, 100), TransactionBase::kTransfer);
    EXPECT_EQ(wordAt(bytes, 102), 0x0102);
    EXPECT_EQ(wordAt(bytes, 104), 0x0304);
    EXPECT_EQ(wordAt(bytes, 106), 1005);
    EXPECT_EQ(wordAt(bytes, 108), 1);
}

TEST(TransactionClipboard, ReadingBackGivesEveryFieldButTheId) {
    ClipboardTransaction bytes = encodeClipboardTransaction(sample());
    bytes[13] = 42; // hundredths from another program are dropped
    Transaction out;
    // The id differs from the sample's 77, so a decoder that touched it would be noticed.
    out.id = 5;
    ASSERT_TRUE(decodeClipboardTransaction(bytes, out));
    const Transaction in = sample();
    EXPECT_EQ(out.id, 5);
    EXPECT_EQ(out.date, in.date);
    EXPECT_EQ(out.time, in.time);
    EXPECT_STREQ(out.descriptionText, in.descriptionText);
    EXPECT_STREQ(out.payee, in.payee);
    EXPECT_EQ(out.amount, in.amount);
    EXPECT_EQ(out.kind, in.kind);
    EXPECT_EQ(out.accountId, in.accountId);
    EXPECT_EQ(out.categoryId, in.categoryId);
    EXPECT_EQ(out.checkNumber, in.checkNumber);
    EXPECT_EQ(out.cleared, in.cleared);
}

TEST(TransactionClipboard, ShortOrUnterminatedItemsAreReadSafely) {
    ClipboardTransaction bytes = encodeClipboardTransaction(sample());
    Transaction out;
    EXPECT_FALSE(decodeClipboardTransaction(std::span(bytes.data(), 113), out));
    // The 81 bytes run from 15 to 95: 61 of description and 20 of payee, stopping just before the
    // amount at 96. Each text must then be cut to leave room for its NUL, giving lengths 60 and
    // 19.
    std::memset(&bytes[15], 'x', 81); // description and payee without their NULs
    ASSERT_TRUE(decodeClipboardTransaction(bytes, out));
    EXPECT_EQ(std::strlen(out.descriptionText), 60u);
    EXPECT_EQ(std::strlen(out.payee), 19u);
}

// The seed items of the clipboard fuzzer, as another program could leave them.
TEST(TransactionClipboard, FixtureItemsReadAsTheirNamesSay) {
    // The environment variable must be set before this test runs, because a std::string can't be
    // built from a null pointer.
    const std::string folder =
        std::string(std::getenv("VARNOLT_TEST_DATA")) + "/dialogs/clipboard/";
    auto read = [&](const char* name) {
        std::ifstream in(folder + name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    Transaction out;
    ASSERT_TRUE(decodeClipboardTransaction(read("expense.bin"), out));
    EXPECT_STREQ(out.descriptionText, "Groceries");
    EXPECT_EQ(out.date, Date(3, 16, 1995));
    EXPECT_EQ(out.checkNumber, 1005);
    EXPECT_FALSE(decodeClipboardTransaction(read("short.bin"), out));
    ASSERT_TRUE(decodeClipboardTransaction(read("transfer_unterminated.bin"), out));
    EXPECT_EQ(out.kind, TransactionBase::kTransfer);
    EXPECT_EQ(std::strlen(out.payee), 19u);
}

} // namespace
