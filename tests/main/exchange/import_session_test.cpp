// The imports into the budget: duplicates, unknown names, transfers and splits, and the
// messages the user sees.
#include "document_test.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

#include "main/exchange/export_file.h"
#include "main/exchange/import_session.h"

using winsys::IDCANCEL;
using winsys::IDNO;
using winsys::IDYES;

namespace {

// The file is read as bytes so that line ends and binary exports arrive unchanged. The unnamed
// namespace keeps this helper apart from the one of the same name in the readers' tests.
std::string fixture(const std::string& name) {
    const std::vector<std::uint8_t> bytes =
        readFile(std::string(std::getenv("VARNOLT_TEST_DATA")) + "/exchange/" + name);
    return std::string(bytes.begin(), bytes.end());
}

// The transactions' lines of describeRecords, without their ids.
std::vector<std::string> withoutIds(const std::vector<std::string>& lines) {
    // Imported transactions get new ids, so the ids have to go before the lines are compared. The
    // space after "type 3" keeps a type such as 30 from matching.
    std::vector<std::string> transactions;
    for (const std::string& line : lines)
        if (line.starts_with("type 3 "))
            transactions.push_back(std::regex_replace(line, std::regex(" id [0-9]+ "), " "));
    return transactions;
}

// Runs whole imports against a budget with the dialogs replaced and the message boxes recorded.
// Answers are queued with answerNext before the import starts and are used up in the order of the
// questions.
class ImportSessionTest : public DocumentTest {
protected:
    ImportSessionTest() {
        // The account and category dialogs answer OK with what they opened with.
        dialogs().editRecord = [this](winsys::HWND, const char* name, BudgetRecord& record) {
            dialogsOpened.push_back(name);
            if (auto* account = dynamic_cast<Account*>(&record); account && account->kind == 0)
                account->kind = Account::kBank;
            return acceptDialogs ? 1 : 0;
        };
    }

    // Gives one line per transaction in the order of the store: date, description, kind, amount,
    // account and category. The account has to exist, since its name is read without a check; a
    // missing category is shown as "?".
    std::vector<std::string> transactionLines() {
        std::vector<std::string> lines;
        for (BudgetRecord* record : budget().transactions) {
            const auto& t = static_cast<const Transaction&>(*record);
            const BudgetRecord* category = budget().categoryOf(t);
            // get_date writes into the caller's buffer, which therefore has the size that Date
            // asks for.
            char date[Date::kShortTextSize];
            t.date.get_date(date);
            lines.push_back(std::string(date) + " " + t.descriptionText + " " +
                            std::to_string(t.kind) + " " + std::to_string(t.amount.amount) + " " +
                            budget().findAccount(t.accountId)->name + ">" +
                            (category ? category->sortKey() : "?"));
        }
        return lines;
    }

    // A chosen id of 0 means that no account was picked, so the text has to name one itself. Empty
    // answers leave the questions to the prompts.
    ImportTally qif(const std::string& text, std::int16_t chosen = 0, ImportAnswers answers = {}) {
        return importQif(text.data(), text.size(), chosen, "test.qif", answers);
    }
    ImportTally delimited(const std::string& text, ImportAnswers answers = {}) {
        return importDelimitedText(text.data(), text.size(), 0, "test.txt", answers);
    }

    // Names of the dialogs in the order they were opened, which lets a test show that a declined
    // question opened none.
    std::vector<std::string> dialogsOpened;
    bool acceptDialogs = true;
};

// Takes the same bytes through three imports: into an emptied budget, again with questions about
// duplicates, and again with duplicates allowed.
TEST_F(ImportSessionTest, AnExportImportsBackWithEveryFieldAndDuplicatesAsk) {
    Account* bank = addAccount("Bank");
    Category* food = addCategory("Food");
    Transaction* t = addTransaction(day(1995, 3, 1), "Groceries", 1, 1250, bank->id, food->id);
    t->time = Time(10, 30, 0);
    t->setPayee("Corner Shop");
    t->checkNumber = 1001;
    t->cleared = 1;
    ASSERT_TRUE(t->setNote("milk"));
    addTransaction(day(1995, 3, 2), "Pay", 2, 100000, bank->id, food->id);
    int written = 0;
    const auto bytes = encodeExport(budget().transactions, Date(), day(1995, 3, 31), written);
    ASSERT_EQ(written, 2);
    // Has to be taken before the transactions are cleared, as it is what the imported ones are
    // compared with.
    const std::vector<std::string> before = describeRecords();

    budget().transactions.clearAll();
    // The balance is set to zero by hand, so that the 98750 expected below comes from the import
    // alone: 100000 of income less 1250 spent.
    bank->balance = DollarAmount(0);
    ImportTally tally = importExportFile(bytes.data(), bytes.size());
    EXPECT_EQ(tally.added, 2);
    EXPECT_EQ(bank->balance.amount, 100000 - 1250);
    // New ids, otherwise every field as exported.
    EXPECT_EQ(withoutIds(describeRecords()), withoutIds(before));
    EXPECT_EQ(boxTexts().back(), "Transaction Import Complete");

    // Again: each is a duplicate; No skips it, and its note does not go to the next one.
    prompts().clear();
    // One answer for each of the two duplicates: No passes over the first, and Cancel ends the
    // import at the second.
    prompts().answerNext(IDNO);
    prompts().answerNext(IDCANCEL);
    tally = importExportFile(bytes.data(), bytes.size());
    EXPECT_EQ(tally.added, 0);
    // The transaction at which the user cancelled counts as skipped too, which makes 2.
    EXPECT_EQ(tally.duplicatesSkipped, 2);
    EXPECT_TRUE(tally.stopped);
    EXPECT_EQ(boxTexts()[0], "Duplicate Description Groceries for date 3/1/95 - Edit Transaction?");
    EXPECT_EQ(budget().transactions.size(), 2);

    // With duplicates allowed no question is asked, so no answer is queued, and both transactions
    // are added a second time.
    options().allowDups = true;
    tally = importExportFile(bytes.data(), bytes.size());
    EXPECT_EQ(tally.added, 2);
    EXPECT_EQ(budget().transactions.size(), 4);
}

TEST_F(ImportSessionTest, AnExportIntoABudgetWithoutItsAccountsWarnsOnce) {
    const std::string file = fixture("export/stray_and_cut.exp");
    // The reader takes unsigned bytes while the fixture is a string; the cast looks at the same
    // memory without copying, so the string has to outlive the call.
    const ImportTally tally =
        importExportFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    // The transaction is added although its account or category is unknown here; the user gets one
    // warning with the count. The cut record is the one not imported.
    EXPECT_EQ(tally.added, 1);
    EXPECT_EQ(tally.notImported, 1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Record #2 is cut short by the end of the file and was not imported",
                              "1 imported transaction(s) name accounts or categories that this "
                              "budget does not have",
                              "Transaction Import Complete"}));
    const auto* t = static_cast<const Transaction*>(budget().transactions.first());
    // The note in the file still reaches the transaction before it.
    EXPECT_STREQ(t->note(), "orphan? no: follows the first");
}

TEST_F(ImportSessionTest, DelimitedLinesWithUnknownNamesAndBadFields) {
    addAccount("Bank");
    addCategory("Food");
    // Household exists as a major category, which a transaction cannot use. Its line is therefore
    // refused without an offer to create it, and two queued answers are enough.
    addMajor("Household", {});
    const std::string header = "Date,Description,To,Type,Account,Category,Amount\r\n";
    prompts().answerNext(IDYES); // create Salary
    prompts().answerNext(IDNO);  // do not create Fun
    const ImportTally tally = delimited(header + "3/16/95,Pay,Boss,Income,Bank,Salary,100\r\n"
                                                 "3/16/95,Party,Pub,Expense,Bank,Fun,5\r\n"
                                                 "3/16/95,Rent,Owner,Expense,Bank,Household,5\r\n"
                                                 "3/16/95,Bread,Baker,Expense,Bank,Food,2\r\n");
    // Pay is added once Salary has been created, and Bread uses the existing Food. Party fails
    // because its category was declined, and Rent because it names a major category.
    EXPECT_EQ(tally.added, 2);
    EXPECT_EQ(tally.notImported, 2);
    // The header counts as record 1, so the line with Pay is #2. Declining a new category leads to
    // a second box, which reports the record as invalid.
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Record #2 - category Salary is undefined.  Create?",
                                        "Record #3 - category Fun is undefined.  Create?",
                                        "Record #3 invalid - category field is missing or invalid",
                                        "Record #4 invalid - category field is missing or invalid",
                                        "Transaction Import Complete"}));
    const auto* salary = static_cast<const Category*>(budget().categories.findByKey("Salary"));
    ASSERT_TRUE(salary);
    // The dialog leaves a category as it was offered, so this kind was filled in from the type of
    // the transaction that needed it.
    EXPECT_EQ(salary->kind, CategoryBase::kIncome);
    // One dialog for Salary and none for Fun, whose question was answered with No.
    EXPECT_EQ(dialogsOpened, std::vector<std::string>{"VARNOLT_CATEGORY"});
}

TEST_F(ImportSessionTest, DelimitedCancelAndRefusedFiles) {
    addAccount("Bank");
    // The category column of a transfer names an account, so the question is about an account.
    // After Cancel the second line is not tried, although it would raise the same question.
    prompts().answerNext(IDCANCEL);
    const std::string header = "Date,Description,To,Type,Account,Category,Amount\r\n";
    ImportTally tally = delimited(header + "3/16/95,Pay,Boss,Transfer,Bank,Savings,100\r\n"
                                           "3/16/95,Pay2,Boss,Transfer,Bank,Savings,100\r\n");
    EXPECT_TRUE(tally.stopped);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Record #2 - account Savings is undefined.  Create?",
                                        "Transaction Import Complete"}));
    prompts().clear();
    tally = delimited("Date,Description,Type,Account,Category,Amount\r\n");
    // A refused file differs from a stopped one: nothing is imported from it, and the closing
    // "Transaction Import Complete" is not shown.
    EXPECT_TRUE(tally.refused);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{
                  "Invalid Import Header Record - Missing Required 'to' Column Heading"});
    prompts().clear();
    tally = delimited("nothing\r\n");
    EXPECT_TRUE(tally.refused);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{
                              "Invalid Import File test.txt - No standard delimeters found"});
}

TEST_F(ImportSessionTest, AWholeQuickenFileMakesItsAccountsTransfersAndSplits) {
    // The preset Yes lets the import create unknown accounts and categories without a queued
    // answer for each of them.
    const ImportTally tally = qif(fixture("qif/quicken_export_lf.qif"), 0, {0, IDYES});
    // One transfer, three splits and the interest make 5. The opening balance goes into the
    // account and is not counted as a transaction.
    EXPECT_EQ(tally.added, 5);
    EXPECT_EQ(tally.notImported, 0);
    const auto* checking = static_cast<const Account*>(budget().accounts.findByKey("Checking"));
    const auto* savings = static_cast<const Account*>(budget().accounts.findByKey("Savings"));
    ASSERT_TRUE(checking && savings);
    EXPECT_EQ(budget().accounts.size(), 2);
    // Opening balance, transfer, salary, taxes and split transfer add up to -5000.
    EXPECT_EQ(checking->balance.amount, 10000 - 5000 + 20000 - 25000 - 5000);
    // Both transfers out of Checking arrive here, and the interest brings the sum to 12000. If the
    // second half of the first transfer were imported too, its 5000 would count twice.
    EXPECT_EQ(savings->balance.amount, 5000 + 5000 + 2000);
    // The store orders a day by description, so the split for Savings comes before Taxes, although
    // the file has them the other way round.
    EXPECT_EQ(transactionLines(), (std::vector<std::string>{
                                      "1/5/20 To savings 3 5000 Checking>Savings",
                                      "1/6/20 Salary 2 20000 Checking>Salary",
                                      "1/6/20 Savings 3 5000 Checking>Savings",
                                      "1/6/20 Taxes 1 25000 Checking>Taxes",
                                      "1/7/20 Interest 2 2000 Savings>Interest Inc",
                                  }));
    // The category is created from the split that names it, and that split has a negative amount,
    // so it becomes an expense category.
    EXPECT_EQ(static_cast<const Category*>(budget().categories.findByKey("Taxes"))->kind,
              CategoryBase::kExpense);
}

// Records that follow no account section go into the chosen account. Without a chosen account the
// import has nowhere to put them and stops.
TEST_F(ImportSessionTest, QifIntoAChosenAccountAndWithoutOne) {
    Account* card = addAccount("Card", Account::kCreditCard);
    addCategory("Food");
    ImportTally tally = qif(fixture("qif/european_cr.qif"), card->id);
    EXPECT_EQ(tally.added, 2);
    EXPECT_EQ(card->balance.amount, -2300);

    prompts().clear();
    // Two records would each lack an account, yet a single message appears, because the import
    // ends at the first one.
    tally = qif("!Type:Bank\nD1/5/20\nT-1\nPA\nLFood\n^\nD1/6/20\nT-1\nPB\nLFood\n^\n");
    EXPECT_TRUE(tally.stopped);
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"Account Missing from QIF file - Impossible to Import"});

    // An incoming transfer and the count of incomplete records.
    prompts().clear();
    Account* savings = addAccount("Savings");
    // The positive amount with [Savings] brings 7.00 into Card, so Savings falls to -700. The
    // second record has no payee and is left out, and a box gives the count.
    tally = qif("D1/5/20\nT7\nPMove\nL[Savings]\n^\nD1/5/20\nT1\nLFood\n^\n", card->id);
    EXPECT_EQ(tally.added, 1);
    EXPECT_EQ(savings->balance.amount, -700);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{
                              "1 record(s) without a date, an amount, a payee or a category "
                              "were not imported"});
}

// Checks that a store which fills up during an import ends it early instead of failing again for
// every line that is left.
TEST_F(ImportSessionTest, AFullStoreStopsTheImportWithOneMessage) {
    addAccount("Bank");
    addCategory("Food");
    std::string text = "Date,Description,To,Type,Account,Category,Amount\r\n";
    // The numbered descriptions keep the lines from being duplicates of each other, since they
    // share one date and a question would get in the way.
    for (int i = 0; i < 50; ++i)
        text += "3/16/95,Item " + std::to_string(i) + ",Shop,Expense,Bank,Food,1\r\n";
    // The limit is set after the account and the category are in place, so it is the imported
    // transactions that run into it.
    budget().limitStoreForTesting(2000);
    const ImportTally tally = delimited(text);
    EXPECT_TRUE(tally.stopped);
    EXPECT_LT(tally.added, 50);
    const std::vector<std::string> boxes = boxTexts();
    // The text holds far more lines than fit, so an import that carried on would show this message
    // many times.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Insufficient Storage"), 1);
}

} // namespace
