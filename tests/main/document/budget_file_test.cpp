/*
 * Checks that budgets survive loading and saving in both file forms, that damaged input is cut
 * down or dropped with a finding, and that a failed save leaves the previous file as it was. The
 * load tests build bytes with the fixture helpers, pass them to the loader and inspect the
 * records, the findings and the re-encoded bytes. The save tests start from a loaded budget and an
 * older file in a temporary folder, arm a fault or queue an answer, then compare the result, the
 * file, the message boxes and the modified flag. Budget, options and prompts are shared program
 * state, so a comparison of two loads resets the program between them.
 */
#include "budget_fixtures.h"
#include "document_test.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "main/document/budget_file.h"
#include "main/document/budget_lock.h"
#include "main/document/report_parameters.h"
#include "main/document/user_icon.h"
#include "platform/core/files.h"

namespace {

class BudgetFileTest : public DocumentTest {
protected:
    // The bytes go to the loader from memory, so a test can pass any content without a file. An
    // empty vector is allowed: the size is then 0 and data() may be null, so the loader must not
    // read through it.
    LoadReport load(const Bytes& bytes) {
        return loadBudget(bytes.data(), bytes.size(), LoadOptions{false});
    }
    // Counts one kind only, so that a test can require an exact number of, say, cut texts while
    // the same report holds other findings.
    int countOf(LoadFinding::Kind kind, const LoadReport& report) {
        int n = 0;
        for (const LoadFinding& f : report.findings)
            n += f.kind == kind;
        return n;
    }
};

// Goes full circle: load, inspect, encode. The byte comparison at the end covers the fields that
// are not inspected one by one, since a nonzero field lost in loading would change the saved
// bytes.
TEST_F(BudgetFileTest, TheFixedFixtureLoadsEveryRecordAndSavesBackToTheSameBytes) {
    const Bytes file = fixedFixture();
    const LoadReport report = load(file);
    EXPECT_EQ(report.form, FileForm::fixed);
    EXPECT_TRUE(report.findings.empty());
    Budget& b = budget();
    ASSERT_EQ(b.accounts.size(), 2);
    const auto* checking = static_cast<Account*>(b.accounts.first());
    EXPECT_STREQ(checking->name, "Checking");
    EXPECT_STREQ(checking->descriptionText, "First Bank");
    EXPECT_EQ(checking->balance.amount, 123456);
    EXPECT_EQ(checking->lastCheckNumber, 1005);
    EXPECT_EQ(checking->interestRate, 525);
    EXPECT_EQ(checking->compoundDays, 30);
    EXPECT_EQ(checking->lastCompoundDate, day(1995, 1, 15));
    // The fixture record sets no such date, so it is derived: from 15 January, 16 days reach the
    // end of the month and the other 14 of the 30 give 14 February.
    EXPECT_EQ(checking->nextCompoundDate, day(1995, 2, 14));
    EXPECT_EQ(checking->interestCategoryId, 3);
    ASSERT_NE(checking->checkLayout, nullptr);
    EXPECT_EQ(checking->checkLayout->checkWidth, 600);
    // The layout record follows the first account in the file and is attached to it. Its fifth
    // area is written as 400, 20, 50, 150, so top is the fourth word.
    EXPECT_EQ(checking->checkLayout->areas[4].top, 150);
    EXPECT_EQ(b.categories.size(), 3);
    const auto* food = static_cast<Category*>(b.categories.first());
    // The fixed record holds just the bytes 95 and 3 for this, which load as the first day of
    // March 1995.
    EXPECT_EQ(food->expenseMonth, day(1995, 3, 1));
    EXPECT_EQ(food->monthTotal.amount, 4500);
    EXPECT_EQ(food->iconCode, 'A');
    // Categories and major categories share one list, here Food, Household, Interest. The static
    // cast holds only while the major category stays at index 1, so a fixture change that moves it
    // must change this line too.
    const auto* household = static_cast<MajorCategory*>(b.categories.recordAt(1));
    EXPECT_EQ(household->subCount(), 2);
    ASSERT_EQ(b.transactions.size(), 3);
    const auto* groceries = static_cast<Transaction*>(b.transactions.first());
    EXPECT_EQ(groceries->time, Time(9, 30, 15));
    EXPECT_STREQ(groceries->payee, "Market");
    EXPECT_EQ(std::string(groceries->note()), kFixtureNote);
    EXPECT_EQ(b.memorizedTransactions.size(), 1);
    EXPECT_EQ(static_cast<FutureTransaction*>(b.futureTransactions.first())->recurrence(), 3);
    ASSERT_EQ(b.memorizedReports.size(), 6);
    // The reports in this list are of different classes. The dynamic cast checks that the loader
    // built the class belonging to the kind number in the record.
    const auto* detail = dynamic_cast<TransactionReportParameters*>(b.memorizedReports.recordAt(2));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->selection, 4);
    EXPECT_EQ(detail->byCategory, 1);
    // No word of the fixture's report record holds -32768, so this is the position a report has
    // when the file gives none.
    EXPECT_EQ(detail->windowX, -32768);
    EXPECT_STREQ(detail->printerName, "PDF");
    const auto* graph = dynamic_cast<TrendGraphParameters*>(b.memorizedReports.recordAt(4));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->categoryCount, 2);
    EXPECT_EQ(graph->showBudgetLine, 1);
    EXPECT_EQ(b.userIcons.size(), 1);
    EXPECT_EQ(b.highestUserIconCode, 1);
    EXPECT_EQ(keysOf(b.payeeHistory), (std::vector<std::string>{"Market", "Landlord"}));
    EXPECT_FALSE(options().compress);

    EXPECT_EQ(encodeBudget(FileForm::fixed), file);
    // Every field of the fixture has its place in the compact form too.
    EXPECT_EQ(encodeBudget(FileForm::compact), compactFixture());
}

TEST_F(BudgetFileTest, TheCompactFixtureLoadsTheSameRecords) {
    load(fixedFixture());
    // Taken before the reset, as plain text, so that the two loads can be compared although their
    // files are laid out differently.
    const std::vector<std::string> fromFixed = describeRecords();
    resetProgram();
    const LoadReport report = load(compactFixture());
    EXPECT_EQ(report.form, FileForm::compact);
    EXPECT_TRUE(report.findings.empty());
    EXPECT_TRUE(options().compress);
    EXPECT_EQ(describeRecords(), fromFixed);
    EXPECT_EQ(encodeBudget(FileForm::compact), compactFixture());
    EXPECT_EQ(encodeBudget(FileForm::fixed), fixedFixture());
}

// The fixed form stores a category's month without its day and drops the date and time of a
// memorized transaction. The test edits the compact description to match those losses and then
// requires equality, so a third difference would fail.
TEST_F(BudgetFileTest, CompactAndFixedSavesDifferOnlyInMemorizedDatesAndCategoryDays) {
    Account* bank = addAccount("Bank");
    Category* food = addCategory("Food");
    food->expenseMonth = day(1995, 3, 16);
    food->monthTotal = DollarAmount(700);
    addTransaction(day(1995, 3, 2), "Lunch", 1, 700, bank->id, food->id, false);
    auto* memorized = budget().make<MemorizedTransaction>();
    memorized->setDescription("Coffee");
    memorized->date = day(1995, 3, 3);
    memorized->time = Time(8, 15, 0);
    ASSERT_TRUE(memorized->insertInto(budget().memorizedTransactions));
    const Bytes compact = encodeBudget(FileForm::compact);
    const Bytes fixed = encodeBudget(FileForm::fixed);

    resetProgram();
    load(compact);
    std::vector<std::string> fromCompact = describeRecords();
    resetProgram();
    load(fixed);
    const std::vector<std::string> fromFixed = describeRecords();
    ASSERT_EQ(fromCompact.size(), fromFixed.size());
    EXPECT_NE(fromCompact, fromFixed);
    // The lines follow the records: account 0, category 1, transaction 2, memorized transaction 3.
    // The counts 9 and 15 are the lengths of the texts replaced. If find misses, replace throws
    // instead of editing another place.
    auto& foodLine = fromCompact[1];
    foodLine.replace(foodLine.find("1995-3-16"), 9, "1995-3-1");
    auto& memorizedLine = fromCompact[3];
    memorizedLine.replace(memorizedLine.find("1995-3-3|8:15:0"), 15, "0-0-0|0:0:0");
    EXPECT_EQ(fromCompact, fromFixed);
}

// A new record goes before those that compare equal, so second precedes first. A load that
// inserted in the same way would reverse them, and the order is checked inside each round because
// two reversals would cancel out.
TEST_F(BudgetFileTest, RecordsThatCompareEqualKeepTheirOrderThroughSaveAndLoad) {
    Transaction* first = addTransaction(day(1995, 3, 1), "Rent", 1, 100, 0, 0, false);
    Transaction* second = addTransaction(day(1995, 3, 1), "Rent", 1, 200, 0, 0, false);
    ASSERT_EQ(budget().transactions.first(), second);
    const std::int16_t secondId = second->id;
    const std::int16_t firstId = first->id;
    Bytes saved = encodeBudget(FileForm::compact);
    for (int round = 0; round < 2; ++round) {
        resetProgram();
        load(saved);
        EXPECT_EQ(budget().transactions.recordAt(0)->id, secondId);
        EXPECT_EQ(budget().transactions.recordAt(1)->id, firstId);
        saved = encodeBudget(FileForm::compact);
    }
    // Records inserted afterwards follow the usual rule again.
    Transaction* third = addTransaction(day(1995, 3, 1), "Rent", 1, 300, 0, 0, false);
    EXPECT_EQ(budget().transactions.first(), third);
}

// Type 1 is the shorter account record, 103 bytes instead of 129, with nothing stored about
// interest. Both forms must give the same account, and a save writes it as type 12 with the added
// fields zero.
TEST_F(BudgetFileTest, AnOlderAccountIsReadAndWrittenAsTheNewForm) {
    Bytes fixed =
        FixedRecord(103, 1).i16(5, 7).text(7, "Old").i16(89, 2).i32(91, -500).i16(95, 12).bytes();
    Bytes compact{0xFF};
    // Here the kind, 2, comes before the id, 7. The fixed record above has them the other way
    // round, at offsets 89 and 5.
    append(compact,
           Sequence().u8(1).i16(2).i16(7).text("Old").text("").i32(-500).i16(12).zeros(4).bytes());
    for (const Bytes& file : {fixed, compact}) {
        resetProgram();
        const LoadReport report = load(file);
        EXPECT_TRUE(report.findings.empty());
        ASSERT_EQ(budget().accounts.size(), 1);
        const auto* old = static_cast<Account*>(budget().accounts.first());
        EXPECT_EQ(old->id, 7);
        EXPECT_EQ(old->kind, 2);
        EXPECT_EQ(old->balance.amount, -500);
        EXPECT_EQ(old->lastCheckNumber, 12);
        EXPECT_EQ(encodeBudget(FileForm::fixed), FixedRecord(129, 12)
                                                     .i16(5, 7)
                                                     .text(7, "Old")
                                                     .i16(89, 2)
                                                     .i32(91, -500)
                                                     .i16(95, 12)
                                                     .bytes());
    }
}

// The first byte picks the form: 0xFF means compact. An empty file has no first byte and counts as
// fixed. The compress option follows the form even when there is no record to load.
TEST_F(BudgetFileTest, EmptyAndMarkerOnlyFilesAreEmptyBudgets) {
    options().compress = true;
    EXPECT_EQ(load({}).form, FileForm::fixed);
    EXPECT_FALSE(options().compress);
    EXPECT_EQ(load({0xFF}).form, FileForm::compact);
    EXPECT_TRUE(options().compress);
    EXPECT_EQ(budget().accounts.size() + budget().transactions.size(), 0);
}

// Loading goes on past bytes that start no record. A note or a layout with no record before it to
// belong to is counted as an orphan and dropped.
TEST_F(BudgetFileTest, StrayNotesLayoutsAndBytesAreSkipped) {
    Bytes file{8};
    append(file, Sequence().u8(7).longText("nobody's note").bytes());
    append(file, Sequence().u8(10).zeros(44).bytes());
    append(file, FixedRecord(114, 3).i16(5, 1).date(7, 1995, 3, 1).text(15, "A").bytes());
    // These two bytes lie side by side and make one finding, the lone 8 at the start makes the
    // other. They do not cut the transaction off from the notes that follow.
    file.push_back(0);
    file.push_back(200);
    append(file, Sequence().u8(7).longText("first").bytes());
    append(file, Sequence().u8(7).longText("second").bytes());
    const LoadReport report = load(file);
    EXPECT_EQ(budget().transactions.size(), 1);
    // The second note replaces the first instead of being added to it.
    EXPECT_STREQ(static_cast<Transaction*>(budget().transactions.first())->note(), "second");
    EXPECT_EQ(countOf(LoadFinding::orphanNote, report), 1);
    EXPECT_EQ(countOf(LoadFinding::orphanLayout, report), 1);
    ASSERT_EQ(countOf(LoadFinding::skippedBytes, report), 2);
    EXPECT_EQ(report.findings[0].offset, 0u);
    EXPECT_EQ(report.findings[0].count, 1);
}

TEST_F(BudgetFileTest, ACategorySavedInTheFixedFormKeepsOnlyItsMonth) {
    Category* food = addCategory("Food");
    food->expenseMonth = day(1995, 3, 16);
    const Bytes fixed = encodeBudget(FileForm::fixed);
    resetProgram();
    load(fixed);
    EXPECT_EQ(static_cast<Category*>(budget().categories.first())->expenseMonth, day(1995, 3, 1));
}

// Text lengths come from the file and can exceed the fields, which keep one byte for the
// terminator: 21 bytes hold a name of 20, 61 a description of 60, 20 a payee of 19. The loader
// must still step over the whole text, or the next record would be read from the middle of it.
TEST_F(BudgetFileTest, TextsAndListsLongerThanTheirFieldsAreCutNeverOverrun) {
    Bytes file{0xFF};
    append(file, Sequence()
                     .u8(12)
                     .i16(1)
                     .i16(1)
                     .text(std::string(200, 'N'))
                     .text(std::string(255, 'D'))
                     .i32(0)
                     .i16(0)
                     .i32(0)
                     .i16(0)
                     .date(0, 0, 0)
                     .i16(0)
                     .zeros(4)
                     .bytes());
    Sequence major;
    major.u8(5).i16(1).i16(2).text("Major").text("").i32(0).u8(0).i16(25);
    // All 25 members that the count promises are present. Only 20 are kept, but the other 5 must
    // be read past for the transaction behind them to be found.
    for (int i = 0; i < 25; ++i)
        major.i16(100 + i);
    append(file, major.zeros(4).bytes());
    append(file, Sequence()
                     .u8(3)
                     .i16(1)
                     .i16(3)
                     .date(1995, 3, 1)
                     .time(0, 0, 0)
                     .text("T")
                     .text(std::string(100, 'P'))
                     .i32(1)
                     .i16(1)
                     .i16(0)
                     .i16(-1)
                     .i16(0)
                     .zeros(4)
                     .bytes());
    append(file, Sequence().u8(7).longText(std::string(6000, 'x')).bytes());
    append(file, Sequence().u8(9).i16(1).text(std::string(79, 'T')).bytes());
    append(file, Sequence().u8(13).longText(std::string(300, 'p')).bytes());
    append(file, Sequence().u8(11).longText(std::string(5000, '/')).u8(200).bytes());
    const LoadReport report = load(file);
    const auto* account = static_cast<Account*>(budget().accounts.first());
    EXPECT_EQ(std::strlen(account->name), 20u);
    EXPECT_EQ(std::strlen(account->descriptionText), 60u);
    const auto* majorRecord = static_cast<MajorCategory*>(budget().categories.first());
    EXPECT_EQ(majorRecord->subCount(), 20);
    const auto* t = static_cast<Transaction*>(budget().transactions.first());
    EXPECT_EQ(std::strlen(t->payee), 19u);
    EXPECT_EQ(std::strlen(t->note()), 4094u);
    EXPECT_EQ(std::strlen(budget().memorizedReports.first()->description()), 79u);
    EXPECT_EQ(std::strlen(budget().payeeHistory.first()->description()), 19u);
    // A code outside the user icons' range is given a fresh one.
    EXPECT_EQ(static_cast<UserIcon*>(budget().userIcons.first())->iconCode, 0);
    EXPECT_EQ(countOf(LoadFinding::extraMembers, report), 1);
    // Account, transaction, note, payee and icon path make five. The account counts once although
    // both its name and its description are cut, and the title of 79 characters fits whole.
    EXPECT_EQ(countOf(LoadFinding::textCut, report), 5) << "one finding per record";

    // A title of 79 characters is stored with the length byte 79.
    const Bytes saved = encodeBudget(FileForm::compact);
    const Bytes title = Sequence().u8(9).i16(1).text(std::string(79, 'T')).bytes();
    EXPECT_NE(std::search(saved.begin(), saved.end(), title.begin(), title.end()), saved.end());
}

// Cuts both fixtures at each length from 0 to one byte short of the whole. Records that end at or
// before the cut must be present; a record split by the cut must be reported once and leave
// nothing behind.
TEST_F(BudgetFileTest, ARecordCutShortIsDroppedAndTheRecordsBeforeItStay) {
    for (bool compact : {false, true}) {
        const Bytes whole = compact ? compactFixture() : fixedFixture();
        const auto spans = fixtureRecordSpans(compact);
        ASSERT_EQ(spans.back().second, whole.size());
        for (std::size_t length = 0; length < whole.size(); ++length) {
            resetProgram();
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(length));
            const LoadReport report = load(cut);
            std::size_t complete = 0;
            bool inside = false;
            for (const auto& [begin, end] : spans) {
                complete += end <= length;
                // A cut on a border splits nothing: in the fixed file, length 129 ends the first
                // account and gives no finding, while 130 is one byte into its layout.
                inside = inside || (begin < length && length < end);
            }
            const Budget& b = budget();
            const std::size_t records = static_cast<std::size_t>(
                b.accounts.size() + b.categories.size() + b.transactions.size() +
                b.memorizedTransactions.size() + b.futureTransactions.size() +
                b.memorizedReports.size() + b.userIcons.size() + b.payeeHistory.size());
            // The layout and the note are records in the file but sit in none of the lists. They
            // come second and eighth, so with 8 complete records the lists hold 6 and this adds 2.
            const std::size_t attached = (complete > 1 ? 1 : 0) + (complete > 7 ? 1 : 0);
            ASSERT_EQ(records + attached, complete) << "length " << length;
            ASSERT_EQ(countOf(LoadFinding::cutShort, report), inside ? 1 : 0)
                << "length " << length;
        }
    }
}

// Nothing is compared: a crash or a sanitizer report is the failure. Encoding afterwards walks the
// records that survived, so that damage let in by the loader can show up there.
TEST_F(BudgetFileTest, GarbledFilesLoadWithoutHarm) {
    const Bytes whole = compactFixture();
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        Bytes garbled = whole;
        for (int flips = 0; flips < 8; ++flips) {
            // A linear congruential step from a fixed seed, so each run garbles the same bytes and
            // a failing round can be repeated. Unsigned arithmetic wraps by definition. A position
            // may be hit twice or get its old value, so at most 8 bytes change.
            seed = seed * 1103515245u + 12345u;
            garbled[(seed >> 8) % garbled.size()] = static_cast<std::uint8_t>(seed >> 24);
        }
        resetProgram();
        load(garbled);
        encodeBudget(FileForm::fixed);
    }
}

// 32767 is the largest signed 16-bit id. The report and the payees carry no id in the file, so
// loading them must not fail for want of a higher number.
TEST_F(BudgetFileTest, ABudgetThatUsedTheLastIdLoadsWhole) {
    Bytes file = FixedRecord(129, 12).i16(5, 32767).text(7, "Bank").i16(89, 1).bytes();
    append(file, Sequence().u8(9).i16(1).text("Balances").bytes());
    append(file, Sequence().u8(13).longText("Market").bytes());
    append(file, Sequence().u8(13).longText("Landlord").bytes());
    const LoadReport report = load(file);
    EXPECT_TRUE(report.findings.empty());
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    EXPECT_EQ(budget().payeeHistory.size(), 2);
    EXPECT_EQ(encodeBudget(FileForm::fixed), file);
}

// The accounts come early in the file and get in before the store is full; the transactions do
// not. The user sees one message, not one for each record left out.
TEST_F(BudgetFileTest, AnExhaustedStoreStopsTheLoadWithAMessage) {
    budget().limitStoreForTesting(400);
    load(fixedFixture());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Insufficient Storage"});
    EXPECT_GE(budget().accounts.size(), 1);
    EXPECT_EQ(budget().transactions.size(), 0);
}

TEST_F(BudgetFileTest, LoadingShowsProgressAndACancelLeavesAnEmptyBudget) {
    std::vector<int> commands;
    frame().sendCommand = [&](int command) { commands.push_back(command); };
    budget().fileName = "/budgets/home.bgt";
    const Bytes file = fixedFixture();
    load(file);
    ASSERT_EQ(prompts().progressRuns().size(), 1u);
    const auto& run = prompts().progressRuns()[0];
    EXPECT_EQ(run.caption, "File Load Progress");
    EXPECT_EQ(run.message, "Loading File /budgets/home.bgt");
    EXPECT_EQ(run.total, static_cast<long>(file.size()));
    EXPECT_EQ(run.done, static_cast<long>(file.size()));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(prompts().waitCursorDepth(), 0);
    EXPECT_EQ(commands, std::vector<int>{10});

    resetProgram();
    // Byte 200 lies in the second account, which spans 174 to 303, so the first account is already
    // behind it. The empty lists show that a cancel also discards what was read before.
    prompts().cancelProgressAt(200);
    const LoadReport report = load(file);
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(budget().accounts.empty());
    EXPECT_TRUE(budget().categories.empty());
}

// Each test starts with the fixture's records in memory, loaded from the fixed form, and the same
// records on disk in the compact form. A fixed save therefore changes the file visibly, while a
// compact save of the unchanged budget gives the old bytes again, and there the return value has
// to tell success from failure.
class SaveTest : public BudgetFileTest {
protected:
    void SetUp() override {
        // This load leaves compress off and adds one progress run, which tests that count the runs
        // must include.
        load(fixedFixture());
        target = folder.path("home.bgt");
        writeFile(target, oldBytes);
    }
    TempFolder folder;
    std::string target;
    const Bytes oldBytes = compactFixture();
};

TEST_F(SaveTest, ASaveWritesTheFormCompressChoosesAndClearsTheModifiedFlag) {
    budget().modified = true;
    options().compress = false;
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 1);
    EXPECT_EQ(readFile(target), fixedFixture());
    EXPECT_FALSE(budget().modified);
    options().compress = true;
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 1);
    EXPECT_EQ(readFile(target), compactFixture());
    ASSERT_EQ(prompts().progressRuns().size(), 3u) << "the load, then two saves";
    const auto& run = prompts().progressRuns().back();
    EXPECT_EQ(run.caption, "File Save Progress");
    EXPECT_EQ(run.message, "Saving File " + target);
    // One step for each account, category, transaction, memorized transaction, future transaction
    // and report, 16 in all. The icon and the two payees are saved too but not counted.
    EXPECT_EQ(run.total, 2 + 3 + 3 + 1 + 1 + 6);
    EXPECT_TRUE(boxTexts().empty());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path("")))
        ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

TEST_F(SaveTest, ABudgetWithoutTransactionsAsksFirst) {
    budget().transactions.clearAll();
    // The answer is queued beforehand because the box opens inside saveBudget.
    prompts().answerNext(winsys::IDNO);
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(target), oldBytes);
    ASSERT_EQ(prompts().boxes().size(), 1u);
    EXPECT_EQ(prompts().boxes()[0].text, "Attempt to save file with no transactions.  Proceed?");
    EXPECT_EQ(prompts().boxes()[0].caption, "Varnolt");
    EXPECT_EQ(prompts().boxes()[0].type & winsys::MB_ICONMASK, winsys::MB_ICONQUESTION);
    prompts().answerNext(winsys::IDYES);
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 1);
    EXPECT_NE(readFile(target), oldBytes);
}

TEST_F(SaveTest, AFolderThatCannotBeWrittenIsReported) {
    const std::string missing = folder.path("no such folder/home.bgt");
    budget().modified = true;
    EXPECT_EQ(saveBudget(missing.c_str(), nullptr), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Unable to Open File " + missing});
    // A failed save must keep the flag, or unsaved changes would pass for saved ones.
    EXPECT_TRUE(budget().modified);
}

TEST_F(SaveTest, AFailedWriteLeavesTheOldFileWhole) {
    // One write per record, the marker, a note and a layout: find how many a save makes.
    options().compress = true;
    int writes = 1;
    // Fails write 1, then write 2 and so on, until the number lies beyond the last write and the
    // save succeeds. The bound ends the loop if no save ever does.
    for (; writes < 100; ++writes) {
        winsys::failNthFileWrite(writes);
        prompts().clear();
        budget().modified = true;
        if (saveBudget(target.c_str(), nullptr) == 1)
            break;
        ASSERT_EQ(readFile(target), oldBytes) << "write " << writes;
        ASSERT_EQ(boxTexts(), std::vector<std::string>{"Error Writing to File"});
        ASSERT_TRUE(budget().modified);
        writeFile(target, oldBytes);
    }
    // The last round armed a fault that no write reached; 0 disarms it.
    winsys::failNthFileWrite(0);
    // The marker and the 21 records make 22 writes, so the first save to succeed is the one told
    // to fail at write 23.
    EXPECT_EQ(writes, 1 + static_cast<int>(fixtureRecordTypes().size()) + 1);
    resetProgram();
    EXPECT_EQ(openBudget(target.c_str(), LoadOptions{false}), OpenResult::loaded);
    EXPECT_EQ(budget().transactions.size(), 3);
}

// Every way a save can fail, in both forms: each write in turn, then the sync, the close and
// the rename. Each time the old file loads whole, no temporary file is left and the user is
// told.
TEST_F(SaveTest, EveryFaultLeavesTheOldFileWholeInBothForms) {
    auto filesInFolder = [&] {
        int files = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(folder.path("")))
            ++files;
        return files;
    };
    // A fatal assertion in a lambda leaves only the lambda, so a failure here is recorded and the
    // loops below go on.
    auto failsCleanly = [&](const std::string& what) {
        prompts().clear();
        budget().modified = true;
        ASSERT_EQ(saveBudget(target.c_str(), nullptr), 0) << what;
        ASSERT_EQ(readFile(target), oldBytes) << what;
        ASSERT_EQ(filesInFolder(), 1) << what;
        ASSERT_EQ(boxTexts(), std::vector<std::string>{"Error Writing to File"}) << what;
        ASSERT_TRUE(budget().modified) << what;
    };
    for (const bool compact : {false, true}) {
        options().compress = compact;
        const std::string form = compact ? "compact " : "fixed ";
        int writes = 1;
        for (;; ++writes) {
            // The loop has no condition of its own; this ends it if no save succeeds.
            ASSERT_LT(writes, 100);
            winsys::failNthFileWrite(writes);
            prompts().clear();
            budget().modified = true;
            if (saveBudget(target.c_str(), nullptr) == 1)
                break;
            ASSERT_EQ(readFile(target), oldBytes) << form << "write " << writes;
            ASSERT_EQ(filesInFolder(), 1) << form << "write " << writes;
            ASSERT_EQ(boxTexts(), std::vector<std::string>{"Error Writing to File"});
        }
        winsys::failNthFileWrite(0);
        EXPECT_GT(writes, 5) << form;
        // The save that succeeded has replaced the target, in the fixed form with different bytes.
        // The old content must be back before the commit faults are checked against it.
        writeFile(target, oldBytes);
        for (const auto step :
             {winsys::CommitStep::sync, winsys::CommitStep::close, winsys::CommitStep::rename}) {
            winsys::failNextCommit(step);
            failsCleanly(form + "commit step " + std::to_string(static_cast<int>(step)));
        }
    }
    resetProgram();
    EXPECT_EQ(openBudget(target.c_str(), LoadOptions{false}), OpenResult::loaded);
    EXPECT_EQ(encodeBudget(FileForm::compact), oldBytes);
}

// A read-only budget is refused as it was on Windows; any other keeps its permissions.
TEST_F(SaveTest, AReadOnlyBudgetIsRefusedAndTheModeIsKept) {
    namespace fs = std::filesystem;
    // Replacing a file by rename needs write permission on its folder, not on the file itself, so
    // the refusal has to come from a check of the target.
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    budget().modified = true;
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Unable to Open File " + target});
    EXPECT_EQ(readFile(target), oldBytes);

    // The new content arrives as a new file, so the old mode must be carried over. 0640 is neither
    // the 0600 of mkstemp nor the common default 0644, so a mode that was not carried over would
    // show.
    const auto privateMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(target, privateMode);
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 1);
    EXPECT_EQ(fs::status(target).permissions(), privateMode);
}

// A save that was killed left its temporary file; the next save or load removes it, but never
// the file of a save still going on.
TEST_F(SaveTest, TemporaryFilesOfKilledSavesAreRemoved) {
    namespace fs = std::filesystem;
    // A save under way: its temporary file exists and commit has not been called, so the clean-up
    // must spare it.
    winsys::SafeFileWriter running;
    ASSERT_TRUE(running.create(folder.path("other.bgt").c_str()));
    const std::string killed = folder.path(".varnolt-save-Ab12Cd");
    writeFile(killed, oldBytes);
    // Seven characters follow the prefix here and six in the killed save's name, so the prefix
    // alone must not decide what is removed.
    const std::string notOurs = folder.path(".varnolt-save-notours");
    writeFile(notOurs, oldBytes);
    auto temporaries = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder.path("")))
            n += entry.path().filename().string().rfind(".varnolt-save-", 0) == 0;
        return n;
    };
    EXPECT_EQ(temporaries(), 3);
    EXPECT_EQ(openBudget(target.c_str(), LoadOptions{false}), OpenResult::loaded);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(notOurs)) << "another program's file of a name not made by a save";
    EXPECT_EQ(temporaries(), 2) << "the running save keeps its file";

    // The load has removed this file; it is put back to check that a save cleans up as well.
    writeFile(killed, oldBytes);
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 1);
    EXPECT_FALSE(fs::exists(killed));
    ASSERT_TRUE(running.write("x", 1));
    EXPECT_TRUE(running.commit());
    EXPECT_EQ(readFile(folder.path("other.bgt")), Bytes{'x'});
}

// Two programs saving the same budget at once: the last rename wins whole.
TEST_F(SaveTest, TwoSavesAtOnceNeverMixTheirBytes) {
    // The lengths and fill bytes differ, so that mixed or left-over bytes would show. The 150
    // chunks of second are written between chunks of first, which works only if each writer
    // collects in a file of its own.
    const Bytes first(200000, 0x11);
    const Bytes second(150000, 0x22);
    winsys::SafeFileWriter a;
    winsys::SafeFileWriter b;
    ASSERT_TRUE(a.create(target.c_str()));
    ASSERT_TRUE(b.create(target.c_str()));
    for (std::size_t at = 0; at < first.size(); at += 1000) {
        ASSERT_TRUE(a.write(first.data() + at, 1000));
        if (at < second.size()) {
            ASSERT_TRUE(b.write(second.data() + at, 1000));
        }
    }
    ASSERT_TRUE(b.commit());
    EXPECT_EQ(readFile(target), second);
    ASSERT_TRUE(a.commit());
    EXPECT_EQ(readFile(target), first);
}

// A load that stopped early left records in the file that the budget lacks: saving over that
// file asks first (No by default); saving elsewhere does not.
TEST_F(SaveTest, SavingOverAPartlyLoadedFileAsksFirst) {
    budget().limitStoreForTesting(400);
    ASSERT_EQ(openBudget(target.c_str(), LoadOptions{false}), OpenResult::loaded);
    budget().limitStoreForTesting(-1);
    ASSERT_EQ(budget().partlyLoadedFrom, target);
    prompts().clear();
    // No answer is queued, so both boxes take their defaults: the one about transactions lets the
    // save go on, the one about the file stops it.
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 0);
    ASSERT_EQ(boxTexts().size(), 2u) << "no transactions, then the file";
    EXPECT_NE(boxTexts()[1].find("Not every record of " + target + " could be loaded"),
              std::string::npos)
        << boxTexts()[1];
    EXPECT_EQ(readFile(target), oldBytes);

    // Save As another name names the budget after it first, as the frame does.
    const std::string elsewhere = folder.path("copy.bgt");
    budget().fileName = elsewhere;
    prompts().clear();
    EXPECT_EQ(saveBudget(elsewhere.c_str(), nullptr), 1);
    EXPECT_EQ(boxTexts().size(), 1u) << "only the question about no transactions";

    prompts().clear();
    prompts().answerNext(winsys::IDYES);
    prompts().answerNext(winsys::IDYES);
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 1);
    EXPECT_TRUE(budget().partlyLoadedFrom.empty()) << "the file now holds what the budget holds";
}

// Another running Varnolt's mark beside a budget: opening it asks, unless the mark's process is
// gone or is this program.
TEST_F(SaveTest, ABudgetHeldByAnotherProgramIsOpenedOnlyWhenTheUserSaysSo) {
    const std::string lock = budgetLockPath(target);
    EXPECT_EQ(lock, folder.path(".home.bgt.varnolt-lock"));
    EXPECT_TRUE(confirmOpenHeldBudget(target));

    // gethostname may leave a truncated name unterminated; the zeroed array and the size less one
    // keep a terminator in the last byte.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Yields a process number known to be dead. The child leaves through _exit so that it runs
    // none of the test program's exit handlers, and waitpid reaps it, since an unreaped child
    // would still exist as a process.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // A mark is one line with host name and process number. The temporary stream closes at the end
    // of the statement, so the mark is written out before the next check reads it.
    auto markBy = [&](const std::string& who, long process) {
        std::ofstream(lock) << who << ' ' << process << '\n';
    };
    markBy(host, gone);
    EXPECT_FALSE(otherBudgetHolder(target)) << "its process is gone";
    // The parent process is alive and is not this program, so it serves as another holder on the
    // same computer.
    markBy(host, ::getppid());
    ASSERT_TRUE(otherBudgetHolder(target));
    EXPECT_EQ(otherBudgetHolder(target)->process, static_cast<long>(::getppid()));
    prompts().clear();
    EXPECT_FALSE(confirmOpenHeldBudget(target)) << "No is the default";
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find(target + " is open in another Varnolt"), std::string::npos);
    markBy("elsewhere.example", 1);
    prompts().answerNext(winsys::IDYES);
    EXPECT_TRUE(confirmOpenHeldBudget(target)) << "a process of another computer counts";

    // Holding the budget replaces the foreign mark with this program's own. The empty name below
    // gives up the hold and removes the mark.
    holdBudget(target);
    EXPECT_FALSE(otherBudgetHolder(target)) << "the mark is this program's own";
    holdBudget("");
    EXPECT_FALSE(std::filesystem::exists(lock));
}

TEST_F(SaveTest, ACancelledSaveLeavesTheOldFileWhole) {
    // The total is 16 steps, so 5 stops the save part-way. The user is told the same as after a
    // write error.
    prompts().cancelProgressAt(5);
    budget().modified = true;
    EXPECT_EQ(saveBudget(target.c_str(), nullptr), 0);
    EXPECT_EQ(readFile(target), oldBytes);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Error Writing to File"});
    EXPECT_TRUE(budget().modified);
    EXPECT_EQ(prompts().waitCursorDepth(), 0);
}

// Had backupMade stayed set from the budget before, the newly opened one would get no backup.
TEST_F(SaveTest, OpeningAFileResetsTheDocumentState) {
    program().backupMade = true;
    program().lastDailyProcessing = day(1995, 3, 16);
    budget().modified = true;
    LoadReport report;
    EXPECT_EQ(openBudget(target.c_str(), LoadOptions{false}, &report), OpenResult::loaded);
    EXPECT_EQ(report.form, FileForm::compact);
    EXPECT_EQ(budget().fileName, target);
    EXPECT_FALSE(budget().modified);
    EXPECT_FALSE(program().backupMade);
    EXPECT_TRUE(program().lastDailyProcessing.empty());
    // An open that finds no file must leave the current name alone. The folder tried last does
    // exist but cannot be read as a file, so its result is a different one.
    EXPECT_EQ(openBudget(folder.path("missing.bgt").c_str()), OpenResult::missing);
    EXPECT_EQ(budget().fileName, target);
    EXPECT_EQ(openBudget(folder.path("").c_str()), OpenResult::unreadable);
}

// The extension starts at the last dot of the last component. The dot in data.v2 belongs to a
// folder, so home gets .BAK added instead of the path being cut at v2.
TEST(BackupName, ReplacesTheExtensionOfTheFinalComponent) {
    EXPECT_EQ(backupName("/data/home.bgt"), "/data/home.BAK");
    EXPECT_EQ(backupName("/data.v2/home"), "/data.v2/home.BAK");
    EXPECT_EQ(backupName("home.v1.bgt"), "home.v1.BAK");
    EXPECT_EQ(backupName("home"), "home.BAK");
}

TEST_F(SaveTest, TheBackupIsMadeOnceBeforeTheFirstChange) {
    options().createBackup = true;
    budget().fileName = target;
    backupIfDue(nullptr);
    const std::string backup = folder.path("home.BAK");
    // The target on disk is compact, yet the backup is in the fixed form: it is written from the
    // budget in memory under the current compress option, not copied from the file.
    EXPECT_EQ(readFile(backup), fixedFixture());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Backup File " + backup + " saved"});
    EXPECT_TRUE(program().backupMade);
    // Removed so that a second backup would be noticed; backupMade is what prevents one.
    std::filesystem::remove(backup);
    backupIfDue(nullptr);
    EXPECT_FALSE(std::filesystem::exists(backup));
}

// The committed fixtures are the seed corpus of the loader's fuzz target.
TEST_F(BudgetFileTest, GoldenFixturesMatchTheTables) {
    const char* data = std::getenv("VARNOLT_TEST_DATA");
    // Fatal, because building a string from a null pointer below would be undefined.
    ASSERT_NE(data, nullptr);
    const std::string folder = std::string(data) + "/document/budgets/";
    const Bytes fixed = fixedFixture();
    const Bytes compact = compactFixture();
    // Length 300 ends three bytes before the second account does, at 303. Length 200 falls in the
    // major category, which spans 175 to 206 in the compact file.
    const std::vector<std::pair<std::string, Bytes>> golden = {
        {"every_record_fixed.bgt", fixed},
        {"every_record_compact.bgt", compact},
        {"cut_short_fixed.bgt", Bytes(fixed.begin(), fixed.begin() + 300)},
        {"cut_short_compact.bgt", Bytes(compact.begin(), compact.begin() + 200)},
    };
    for (const auto& [name, bytes] : golden) {
        // With this variable set the files are rewritten first, so the comparison then only proves
        // that they can be read back.
        if (std::getenv("VARNOLT_UPDATE_GOLDEN")) {
            std::filesystem::create_directories(folder);
            writeFile(folder + name, bytes);
        }
        EXPECT_EQ(readFile(folder + name), bytes) << name;
    }
}

} // namespace
