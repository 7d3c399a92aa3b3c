/*
 * Writes a date range of the transaction list as a flat run of typed records, and reads such a run
 * back into plain values. Each transaction is written first and its note, if it has one, straight
 * after, and the reader relies on that order to attach a note to the transaction before it.
 * Reading changes no budget data: the caller imports the values and learns from the counts what
 * was cut or skipped.
 */
#include "main/exchange/export_file.h"

#include "main/document/budget_record.h"
#include "main/document/record_format.h"
#include "main/document/record_list.h"

std::vector<std::uint8_t> encodeExport(const TransactionList& transactions, const Date& from,
                                       const Date& to, int& written) {
    written = 0;
    ByteWriter out;
    // An empty date becomes null, which asks for the list from its head.
    const Date* start = from.empty() ? nullptr : &from;
    for (const BudgetRecord* record = transactions.first(start); record;
         record = transactions.next(*record)) {
        const auto& transaction = static_cast<const Transaction&>(*record);
        // Stopping at the first later date, instead of skipping it, relies on the list running in
        // date order.
        if (transaction.date.CompareDate(to) > 0)
            break;
        encodeTransaction(out, FileForm::fixed, kTransactionRecord, transaction);
        if (transaction.noteText)
            encodeNote(out, transaction.noteText);
        ++written;
    }
    return out.bytes();
}

ExportFileContents readExportFile(const std::uint8_t* data, std::size_t size) {
    ExportFileContents contents;
    RecordReader in(data, size);
    int record = 0;
    // Whether the last transaction record was read whole, so that a note may follow it.
    bool pending = false;
    while (!in.atEnd()) {
        const std::uint8_t type = in.u8();
        if (type == kTransactionRecord) {
            ++record;
            Transaction read;
            // Reset before each record so that cutShort() below speaks of this record alone.
            in.resetFindings();
            decodeTransaction(in, FileForm::fixed, false, read);
            if (in.cutShort()) {
                contents.cutShortRecord = record;
                break;
            }
            // The list grows only after a whole decode, so a half-read transaction never enters
            // it.
            ImportedTransaction& t = contents.transactions.emplace_back();
            t.record = record;
            t.kind = read.kind;
            t.date = read.date;
            t.time = read.time;
            t.description = read.descriptionText;
            t.payee = read.payee;
            t.amount = read.amount;
            t.accountId = read.accountId;
            t.categoryId = read.categoryId;
            t.checkNumber = read.checkNumber;
            t.cleared = read.cleared;
            t.endOffset = in.offset();
            pending = true;
        } else if (type == kNoteRecord) {
            char text[Transaction::kMaxNote + 1];
            in.resetFindings();
            decodeNote(in, text, sizeof text);
            // The transaction before a cut-short note is kept without it, and cutShortRecord stays
            // 0.
            if (in.cutShort())
                break;
            if (in.textsCut())
                ++contents.notesCut;
            // A note ahead of the first transaction is decoded only to get past its bytes. A
            // second note replaces the first.
            if (pending) {
                contents.transactions.back().note = text;
                contents.transactions.back().endOffset = in.offset();
            }
        } else {
            ++contents.strayBytes;
        }
    }
    return contents;
}
