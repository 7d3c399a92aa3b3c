// The readers alone: bytes in, transactions and findings out, no budget touched.
#include "document_test.h"

#include <cstdlib>
#include <string>

#include "main/document/byte_stream.h"
#include "main/exchange/delimited_text.h"
#include "main/exchange/export_file.h"
#include "main/exchange/qif_reader.h"

namespace {

// Returns a file from the exchange test data as a string of its raw bytes. VARNOLT_TEST_DATA has
// to be set, because the result of getenv goes straight into a std::string, which must not be
// built from a null pointer.
std::string fixture(const std::string& name) {
    const std::vector<std::uint8_t> bytes =
        readFile(std::string(std::getenv("VARNOLT_TEST_DATA")) + "/exchange/" + name);
    // Building the string from a range keeps CR, LF and NUL bytes as they were read, and the line
    // end tests depend on that.
    return std::string(bytes.begin(), bytes.end());
}

// A delimiter of 0 leaves the choice to the reader, which then looks for a comma or tab in the
// text; another value is used as given.
DelimitedOptions englishColumns(char delimiter = 0) {
    DelimitedOptions options;
    options.delimiter = delimiter;
    // The headings are in lower case here, while a test header such as "Date,Description,Type"
    // still matches them, so the comparison ignores case.
    options.columnNames = {"description", "type",     "to",   "date",        "account",
                           "amount",      "category", "time", "check number"};
    // The order follows the transaction kinds: 1 for an expense, 2 for income and 3 for a
    // transfer.
    options.typeNames = {"Expense", "Income", "Transfer"};
    return options;
}

// The size goes along with the pointer, so a text with a NUL inside it reaches the reader at its
// full length and the reader itself has to stop there.
DelimitedContents readText(const std::string& text, char delimiter = 0) {
    return readDelimitedText(text.data(), text.size(), englishColumns(delimiter));
}

class ExportFileTest : public DocumentTest {};

// Five transactions lie around the range 3/10 to 5/1: one on each end, one between them, one
// before and one after. The two outer ones must be left out, which leaves 3.
TEST_F(ExportFileTest, TheRangeIncludesBothEndsAndDaysAfterToday) {
    Account* bank = addAccount("Bank");
    Category* food = addCategory("Food");
    addTransaction(day(1995, 3, 1), "Before", 1, 100, bank->id, food->id);
    addTransaction(day(1995, 3, 10), "First day", 1, 200, bank->id, food->id);
    Transaction* noted =
        addTransaction(day(1995, 4, 20), "After today", 2, 300, bank->id, food->id);
    ASSERT_TRUE(noted->setNote("a note"));
    addTransaction(day(1995, 5, 1), "Last day", 1, 400, bank->id, food->id);
    addTransaction(day(1995, 5, 2), "Beyond", 1, 500, bank->id, food->id);

    // encodeExport reports through this variable how many transactions it wrote; the bytes
    // themselves are its return value.
    int written = 0;
    const auto bytes =
        encodeExport(budget().transactions, day(1995, 3, 10), day(1995, 5, 1), written);
    EXPECT_EQ(written, 3);
    const ExportFileContents read = readExportFile(bytes.data(), bytes.size());
    ASSERT_EQ(read.transactions.size(), 3u);
    EXPECT_EQ(read.transactions[0].description, "First day");
    // The note travels as a record of its own in the file, so this also checks that the reader
    // joins it to the right transaction.
    EXPECT_EQ(read.transactions[1].note, "a note");
    EXPECT_EQ(read.transactions[1].amount.amount, 300);
    EXPECT_EQ(read.transactions[1].kind, 2);
    EXPECT_EQ(read.transactions[1].accountId, bank->id);
    EXPECT_EQ(read.transactions[1].categoryId, food->id);
    EXPECT_EQ(read.transactions[2].description, "Last day");
    // Zero means that no record was cut short; a cut record would be named by its number, counted
    // from 1.
    EXPECT_EQ(read.cutShortRecord, 0);

    // An empty From takes everything up to To.
    encodeExport(budget().transactions, Date(), day(1995, 3, 10), written);
    // "Before" and "First day" make 2. The count is set anew by each call and not added to the 3
    // of the first one.
    EXPECT_EQ(written, 2);
}

// The bytes are put together in this order: the record "One", an overlong note, one stray byte,
// the record "Tne" and the first 50 bytes of that record again. The reader has to find its place
// again after each disturbance.
TEST_F(ExportFileTest, StrayBytesLongNotesAndACutRecord) {
    Account* bank = addAccount("Bank");
    Transaction* t = addTransaction(day(1995, 3, 1), "One", 1, 100, bank->id, 0);
    int written = 0;
    std::vector<std::uint8_t> bytes =
        encodeExport(budget().transactions, Date(), day(1995, 12, 31), written);
    // Kept so that the end of the test can show that 50 bytes are less than a whole record.
    const std::size_t oneRecord = bytes.size();
    // A note longer than a note holds: its whole length is read past.
    ByteWriter note;
    // The note is written by hand as a type byte, a 16-bit length and the characters, since the
    // test needs a length that goes beyond Transaction::kMaxNote.
    note.u8(7);
    const std::string longNote(5000, 'n');
    note.u16(static_cast<std::uint16_t>(longNote.size()));
    for (char c : longNote)
        note.u8(static_cast<std::uint8_t>(c));
    // The position matters: a note belongs to the transaction before it, so this one has to follow
    // "One" directly.
    bytes.insert(bytes.end(), note.bytes().begin(), note.bytes().end());
    bytes.push_back(42); // stray
    // Changing the first letter in place turns "One" into "Tne", which tells the second copy from
    // the first when both are read back.
    t->descriptionText[0] = 'T';
    const std::vector<std::uint8_t> again =
        encodeExport(budget().transactions, Date(), day(1995, 12, 31), written);
    bytes.insert(bytes.end(), again.begin(), again.end());
    bytes.insert(bytes.end(), again.begin(), again.begin() + 50); // cut short

    const ExportFileContents read = readExportFile(bytes.data(), bytes.size());
    ASSERT_EQ(read.transactions.size(), 2u);
    // The note is shortened to the limit and not dropped, and notesCut counts it. Had the reader
    // skipped just the part it keeps, the remaining characters would be taken for records or stray
    // bytes.
    EXPECT_EQ(read.transactions[0].note.size(), std::size_t(Transaction::kMaxNote));
    EXPECT_EQ(read.notesCut, 1);
    EXPECT_EQ(read.strayBytes, 1);
    EXPECT_EQ(read.transactions[1].description, "Tne");
    // The long note must not carry over to the transaction that follows it.
    EXPECT_TRUE(read.transactions[1].note.empty());
    // The note and the stray byte take no number: "One" is 1, "Tne" is 2 and the cut copy is 3.
    EXPECT_EQ(read.cutShortRecord, 3);
    // Guards the test itself: if a whole record took 50 bytes or fewer, the last insert would not
    // cut anything.
    EXPECT_GT(oneRecord, 100u);
}

TEST(DelimitedTextTest, HeaderInAnyOrderAndCaseQuotesAndLineEnds) {
    // Both temporary strings live until the end of this full expression, so the pointer stays
    // valid during the call. What is checked afterwards comes from the returned contents.
    const DelimitedContents read = readDelimitedText(
        fixture("text/mixed.csv").data(), fixture("text/mixed.csv").size(), englishColumns());
    ASSERT_EQ(read.status, DelimitedContents::Status::read);
    EXPECT_EQ(read.delimiter, ',');
    ASSERT_EQ(read.lines.size(), 3u);
    const ImportedTransaction& first = read.lines[0].values;
    // kIgnoredColumn stands for "no bad column", so here it means that the whole line was
    // accepted.
    EXPECT_EQ(read.lines[0].badColumn, kIgnoredColumn);
    // Records are counted from the header, which is 1, so the first line of data is 2.
    EXPECT_EQ(first.record, 2);
    EXPECT_EQ(first.kind, TransactionBase::kExpense);
    EXPECT_EQ(first.date, day(1995, 3, 16));
    EXPECT_EQ(first.payee, "Corner Shop");
    EXPECT_EQ(first.accountName, "Bank");
    EXPECT_EQ(first.categoryName, "Food");
    // Amounts are held in hundredths: 1250 is 12.50.
    EXPECT_EQ(first.amount.amount, 1250);
    EXPECT_EQ(first.checkNumber, 1001);
    // The empty line counts; quoted fields keep their commas; LF alone ends a line.
    const ImportedTransaction& second = read.lines[1].values;
    EXPECT_EQ(read.lines[1].badColumn, kIgnoredColumn);
    EXPECT_EQ(second.record, 4);
    EXPECT_EQ(second.description, "Smith, John");
    EXPECT_EQ(second.amount.amount, 123450);
    // An absent cheque number is read as kNoCheck and is no error, unlike the number on the next
    // line, which is present but out of range.
    EXPECT_EQ(second.checkNumber, TransactionBase::kNoCheck);
    // A cheque number that would wrap is refused.
    EXPECT_EQ(read.lines[2].values.record, 5);
    // The refused line stays in the list with its record number and bad column, so that the caller
    // can report it.
    EXPECT_EQ(read.lines[2].badColumn, kCheckNumberColumn);
}

TEST(DelimitedTextTest, HeadersAndDelimiters) {
    EXPECT_EQ(readText("no delimiter here\r\n").status, DelimitedContents::Status::noDelimiter);
    // Each required heading except To is present, so the reader has to name exactly that column.
    const DelimitedContents noTo = readText("Date,Description,Type,Account,Category,Amount\r\n");
    EXPECT_EQ(noTo.status, DelimitedContents::Status::missingColumn);
    EXPECT_EQ(noTo.missingColumn, kToColumn);
    // A comma before the first tab splits at commas.
    EXPECT_EQ(readText("Da,te\tDescription\r\n").delimiter, ',');
    // The clipboard's tab, whatever the text holds; the text ends at a NUL.
    const std::string clip =
        std::string("date\tdescription\tto\ttype\taccount\tcategory\tamount\r\n"
                    "3/16/95\tA, b\tShop\tINCOME\tBank\tPay\t-3\r\n\0junk\r\n",
                    94);
    // The clip is built with an explicit length, which keeps the NUL at offset 88 and the junk
    // behind it in the buffer. One line in the result shows that reading stopped at the NUL.
    const DelimitedContents read = readText(clip, '\t');
    ASSERT_EQ(read.lines.size(), 1u);
    // The comma stays inside the field because the caller fixed the delimiter as a tab.
    EXPECT_EQ(read.lines[0].values.description, "A, b");
    EXPECT_EQ(read.lines[0].values.kind, TransactionBase::kIncome);
    // The sign is kept as written and does not change the kind: -3 is stored as -300 and the line
    // remains income.
    EXPECT_EQ(read.lines[0].values.amount.amount, -300);
}

// Each line has at most one kind of mistake, so the reported column can be traced to it. Time and
// check number may be missing at the end of a line. When both amount and category are missing, the
// amount is reported, as the first of the two.
TEST(DelimitedTextTest, EachBadFieldNamesItsColumn) {
    const std::string header =
        "description,type,to,date,account,amount,category,time,check number\r\n";
    struct Case {
        const char* line;
        int column;
    } cases[] = {
        {"Ok,Expense,Shop,3/16/95,Bank,1.00,Food,10:30,7", kIgnoredColumn},
        {"Ok,Expense,Shop,3/16/95,Bank,1.00,Food", kIgnoredColumn},
        {"Ok,Expense,Shop,3/16/95,Bank", kAmountColumn},
        {"Ok,Spend,Shop,3/16/95,Bank,1.00,Food", kTypeColumn},
        {"Ok,Expense,Shop,2/30/95,Bank,1.00,Food", kDateColumn},
        {"Ok,Expense,Shop,3/16/95,Bank,1.0.0,Food", kAmountColumn},
        {"Ok,Expense,Shop,3/16/95,Bank,1.00,Food,25:00", kTimeColumn},
        {"Ok,Expense,Shop,3/16/95,Bank,1.00,Food,,0", kCheckNumberColumn},
        {"Ok,Expense,Shop,3/16/95,Bank,1.00,Food,,abc", kCheckNumberColumn},
        {"Ok,Expense,A payee of twenty chr,3/16/95,Bank,1.00,Food", kToColumn},
        {"Ok,Expense,Shop,3/16/95,An account name too long,1.00,Food", kAccountColumn},
    };
    for (const Case& c : cases) {
        // Every case is read as a text of its own with a fresh header, so a bad line cannot affect
        // the next one.
        const DelimitedContents read = readText(header + c.line + "\r\n");
        ASSERT_EQ(read.lines.size(), 1u) << c.line;
        EXPECT_EQ(read.lines[0].badColumn, c.column) << c.line;
    }
    // The limit of a description from both sides: 60 characters are accepted, and the 61st, the
    // extra "d" below, makes the field invalid. It is not shortened to fit.
    const std::string sixty(60, 'd');
    EXPECT_EQ(readText(header + sixty + ",Expense,Shop,3/16/95,Bank,1,Food\r\n").lines[0].badColumn,
              kIgnoredColumn);
    EXPECT_EQ(
        readText(header + sixty + "d,Expense,Shop,3/16/95,Bank,1,Food\r\n").lines[0].badColumn,
        kDescriptionColumn);
}

// The account is the one option set here; the rest keep their defaults, so the reader has to work
// out the date order from the text.
QifContents readQifText(const std::string& text, const std::string& chosen = "") {
    QifOptions options;
    options.chosenAccount = chosen;
    return readQif(text.data(), text.size(), options);
}

// Order 0 reads month first and order 2 day first, so "1.12.08" is January 12 or December 1. A
// first part of four digits is the year in either case. Short years are completed: '03 gives 2003,
// 5 gives 2005 and 99 gives 1999.
TEST(QifTest, DatesAsProgramsWriteThem) {
    struct Case {
        const char* text;
        int order;
        Date date;
    } cases[] = {
        {"1/ 2'03", 0, day(2003, 1, 2)},    {"2/14'2020", 0, day(2020, 2, 14)},
        {"12/31/99", 0, day(1999, 12, 31)}, {"2020-01-15", 0, day(2020, 1, 15)},
        {"1.12.08", 2, day(2008, 12, 1)},   {"1.12.08", 0, day(2008, 1, 12)},
        {" 3/ 7/ 5", 0, day(2005, 3, 7)},
    };
    for (const Case& c : cases) {
        Date date;
        EXPECT_TRUE(readQifDate(c.text, c.order, date)) << c.text;
        EXPECT_EQ(date, c.date) << c.text;
    }
    Date date;
    // A month of 13 is refused and not silently swapped with the day; below, a date without a year
    // is refused too.
    EXPECT_FALSE(readQifDate("13/1/2020", 0, date));
    EXPECT_FALSE(readQifDate("1/2", 0, date));
}

TEST(QifTest, ABankDownloadWithCrLf) {
    const QifContents read = readQifText(fixture("qif/bank_download_crlf.qif"), "Bank");
    ASSERT_EQ(read.items.size(), 3u);
    const QifItem& shop = read.items[0];
    EXPECT_EQ(shop.kind, QifItem::Kind::transaction);
    EXPECT_EQ(shop.values.record, 1);
    EXPECT_EQ(shop.values.date, day(2003, 1, 2));
    EXPECT_EQ(shop.values.kind, TransactionBase::kExpense);
    // The amount is stored without a sign, and the direction is carried by the kind.
    EXPECT_EQ(shop.values.amount.amount, 123450);
    EXPECT_EQ(shop.values.checkNumber, TransactionBase::kNoCheck); // ATM
    // QIF payees are cut to 19 characters, where the delimited reader refuses a field that is too
    // long. The description is filled from the same text.
    EXPECT_EQ(shop.values.payee, "Corner Grocery Stor");
    EXPECT_EQ(shop.values.description, "Corner Grocery Stor");
    EXPECT_EQ(shop.values.categoryName, "Food:Groceries");
    EXPECT_EQ(shop.values.note, "weekly shop");
    const QifItem& refund = read.items[1];
    EXPECT_EQ(refund.values.kind, TransactionBase::kIncome);
    EXPECT_EQ(refund.values.date, day(2020, 2, 14));
    EXPECT_EQ(refund.values.amount.amount, 1250);
    // The record without a category is left out and counted.
    EXPECT_EQ(read.incomplete, 1);
    const QifItem& tools = read.items[2];
    // Record 3 is the incomplete one. It yields no item but still uses up its number, so this item
    // is 4.
    EXPECT_EQ(tools.values.record, 4);
    EXPECT_EQ(tools.values.checkNumber, 1042);
    EXPECT_EQ(tools.values.cleared, 1);
    // The last item ends exactly at the end of the text.
    EXPECT_EQ(tools.values.endOffset, read.textSize);
}

TEST(QifTest, AWholeFileExportWithAccountsSplitsTransfersAndOtherSections) {
    const QifContents read = readQifText(fixture("qif/quicken_export_lf.qif"));
    std::vector<std::string> seen;
    // Turns each item into one line of text, so that order, numbers and kinds can be compared in a
    // single check.
    for (const QifItem& item : read.items) {
        std::string line = std::to_string(item.values.record) + " ";
        switch (item.kind) {
        case QifItem::Kind::account:
            line += "account " + item.accountName;
            break;
        case QifItem::Kind::openingBalance:
            line += "opening " + std::to_string(item.values.amount.amount);
            break;
        case QifItem::Kind::invalid:
            line += "invalid " + std::to_string(item.badColumn);
            break;
        case QifItem::Kind::transaction:
            // "from" marks a transfer that brings money in; for transfers categoryName holds the
            // other account.
            line += std::to_string(item.values.kind) + (item.incoming ? " from " : " ") +
                    item.values.categoryName + " " + std::to_string(item.values.amount.amount) +
                    " " + item.values.description;
            break;
        }
        seen.push_back(line);
    }
    // Category, class, investment and memorized sections and the AutoSwitch account list are
    // skipped; the Savings copy of the 1/5 transfer is left out; each split keeps its own sign.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "7 account Checking",
                        "8 opening 10000",
                        "9 3 Savings 5000 To savings",
                        "10 2 Salary 20000 Salary",
                        "10 1 Taxes 25000 Taxes",
                        "10 3 Savings 5000 Savings",
                        "11 account Savings",
                        "13 2 Interest Inc 2000 Interest",
                    }));
    EXPECT_EQ(read.otherHalves, 1);
    // Skipped records are counted apart from incomplete ones and from the other halves of
    // transfers.
    EXPECT_EQ(read.skippedRecords, 2 + 1 + 3 + 1 + 1 + 1);
    EXPECT_EQ(read.incomplete, 0);
}

TEST(QifTest, CrAloneDayFirstAndIncomingTransfers) {
    const QifContents read = readQifText(fixture("qif/european_cr.qif"), "Card");
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].values.date, day(2008, 12, 1));
    EXPECT_EQ(read.items[1].values.date, day(2008, 12, 3));

    // Money from Savings into this account; a transfer read from both lists once.
    const QifContents both = readQifText("!Account\nNChecking\n^\n!Type:Bank\n"
                                         "D1/5/20\nT25\nPMove\nL[Savings]\n^\n"
                                         "D1/5/20\nT25\nPMove\nL[Savings]\n^\n"
                                         "!Account\nNSavings\n^\n!Type:Bank\n"
                                         "D1/5/20\nT-25\nPMove\nL[Checking]\n^\n");
    // Two account items and two transfers. The equal transfers within Checking are both kept, as
    // they are separate movements; the Savings record of -25 matches one of them from the other
    // side and is dropped.
    ASSERT_EQ(both.items.size(), 4u);
    EXPECT_TRUE(both.items[1].incoming);
    EXPECT_EQ(both.items[1].values.kind, TransactionBase::kTransfer);
    EXPECT_EQ(both.items[1].values.categoryName, "Savings");
    EXPECT_EQ(both.items[2].values.categoryName, "Savings");
    EXPECT_EQ(both.items[3].kind, QifItem::Kind::account);
    EXPECT_EQ(both.otherHalves, 1);
}

// A bad total or date makes the whole record one invalid item, while a bad split spoils just
// itself. In record 3 the split "SFood" is good, the one with an empty S has no category, and the
// second $ in a row opens another split without one, which makes five items.
TEST(QifTest, FieldsThatDropARecordOrASplit) {
    const QifContents read = readQifText("!Type:Bank\n"
                                         "D1/5/20\nTten\nPA\nLFood\n^\n"
                                         "D1/35/20\nT1\nPB\nLFood\n^\n"
                                         "D1/5/20\nT1\nPC\nLFood\nSFood\n$1\nS\n$2\n$3\n^\n");
    ASSERT_EQ(read.items.size(), 5u);
    EXPECT_EQ(read.items[0].badColumn, kAmountColumn);
    EXPECT_EQ(read.items[1].badColumn, kDateColumn);
    EXPECT_EQ(read.items[2].kind, QifItem::Kind::transaction);
    EXPECT_EQ(read.items[3].badColumn, kCategoryColumn);
    EXPECT_EQ(read.items[4].badColumn, kCategoryColumn);
    // Invalid splits keep the number of the record they came from.
    EXPECT_EQ(read.items[4].values.record, 3);
}

} // namespace
