/*
 * Tests two dialogs that work on data handed to them by the caller: one divides a transaction into
 * several rows, the other edits a note. Both get a pointer to a block in the fixture, and the
 * tests check that it changes on OK and stays as it was on a refusal or a cancel. The split writes
 * its first row back to the working transaction and puts further rows on a separate list, without
 * touching account balances. The note tests add import from a file, with a replaced file chooser,
 * and the clipboard.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "main/dialogs/note_dialog.h"
#include "main/dialogs/split_dialog.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/commdlg.h"
#include "transaction_test_support.h"

using namespace winsys;
using namespace split_ids;

namespace {

// The split dialog on an expense of 100.00 for groceries, dated today.
class SplitDialogTest : public TransactionDialogTest {
protected:
    // working_ is not in the budget, so the duplicate check does not meet the entry being split.
    // request_ points at members of the fixture, which outlive the dialogs.
    void SetUp() override {
        TransactionDialogTest::SetUp();
        working_.kind = TransactionBase::kExpense;
        working_.date = Date(3, 16, 1995);
        working_.setDescription("Groceries");
        working_.setPayee("Grocer");
        working_.amount = DollarAmount(10000);
        working_.accountId = checking_->id;
        working_.categoryId = food_->id;
        working_.checkNumber = 1005;
        request_ = {&working_, &parts_, nullptr};
    }
    // Empties parts_ before the base clears up, because the list itself is destroyed only after
    // TearDown. `first` gives null once the list is empty, which ends the loop.
    void TearDown() override {
        while (BudgetRecord* part = parts_.first())
            part->removeFrom(parts_);
        TransactionDialogTest::TearDown();
    }
    HWND openSplit() { return open("VARNOLT_TRANS_SPLIT", TRANSPLITPROC, &request_); }
    // A second row for soap in Household.
    static void fillSoap(HWND split, const char* amountText = "40.00") {
        setText(split, description(1), "Soap");
        pick(split, category(1), "Household");
        setText(split, amount(1), amountText);
    }

    Transaction working_;
    RecordList parts_;
    SplitRequest request_;
};

TEST_F(SplitDialogTest, OpensWithTheEntryInTheFirstRowAndKeepsTheTotal) {
    HWND split = openSplit();
    EXPECT_EQ(text(split, description(0)), "Groceries");
    EXPECT_EQ(text(split, amount(0)), "100.00");
    EXPECT_EQ(picked(split, category(0)), "Food");
    EXPECT_EQ(text(split, kTotal), "100.00");
    for (int row = 0; row < kRows; ++row)
        EXPECT_EQ(names(split, category(row)), (std::vector<std::string>{"Food", "Household"}));

    setText(split, amount(1), "40");
    // The total is checked after the field reports losing the focus, as when the user tabs on.
    // "40" counts as 40.00: 100.00 + 40.00 = 140.00.
    command(split, amount(1), EN_KILLFOCUS);
    EXPECT_EQ(text(split, kTotal), "140.00");
    // An empty amount counts as nothing, which leaves the 40.00 of the second row.
    setText(split, amount(0), "");
    command(split, amount(0), EN_KILLFOCUS);
    EXPECT_EQ(text(split, kTotal), "40.00");
    // A bad amount is refused as soon as the field is left: the focus returns to it and the total
    // keeps its last good value.
    setText(split, amount(1), "4x");
    command(split, amount(1), EN_KILLFOCUS);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Invalid Amount"});
    EXPECT_EQ(focusedId(), amount(1));
    EXPECT_EQ(text(split, kTotal), "40.00");
}

// Each row's category list, as tall as its icons, stands level with the row's fields.
TEST_F(SplitDialogTest, EachRowsCategoryListIsLevelWithItsFields) {
    // Set before the dialog opens, since icons make the category lists taller than the fields
    // beside them.
    options().showIcons = true;
    HWND split = openSplit();
    // Compares vertical centers rather than top edges, because the controls differ in height. Two
    // pixels of difference are allowed.
    const auto middle = [split](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(split, id), &r);
        return (r.top + r.bottom) / 2;
    };
    for (int row = 0; row < kRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(middle(category(row)), middle(description(row)), 2);
        EXPECT_NEAR(middle(amount(row)), middle(description(row)), 2);
    }
}

TEST_F(SplitDialogTest, EachRowRefusalNamesItsFaultAndFocusesItsField) {
    // Booked on another account than the entry being split, so the duplicate case below shows that
    // the check covers the whole day and not one account.
    addTransaction("Soap", Date(3, 16, 1995), TransactionBase::kExpense, 100, visa_->id,
                   household_->id);
    // One faulty entry: `fill` spoils a freshly opened dialog, `message` is the only box expected,
    // and `focus` is the control that should have the focus afterwards.
    struct Case {
        const char* what;
        std::function<void(HWND)> fill;
        const char* message;
        int focus;
    };
    // The order of the checks shows here too: in the first case "Soap" is also a duplicate of the
    // transaction above, yet the missing amount is what gets reported. An amount of "0" counts as
    // missing, and a description alone is enough to make a row need a category.
    const Case cases[] = {
        {"category without amount", [](HWND s) { fillSoap(s, ""); }, "Amount Missing", amount(1)},
        {"first row without amount", [](HWND s) { setText(s, amount(0), "0"); }, "Amount Missing",
         amount(0)},
        {"amount without category", [](HWND s) { setText(s, amount(2), "5.00"); },
         "Category Name Missing", category(2)},
        {"description without category", [](HWND s) { setText(s, description(2), "Stamps"); },
         "Category Name Missing", category(2)},
        {"first row without category", [](HWND s) { unpick(s, category(0)); },
         "Category Name Missing", category(0)},
        {"empty description",
         [](HWND s) {
             // A blank description stands for that of the row above, so with duplicates not
             // allowed it is reported as a duplicate rather than as missing.
             fillSoap(s);
             setText(s, description(1), "");
         },
         "Duplicate Description", description(1)},
        {"same as the row above",
         [](HWND s) {
             fillSoap(s);
             setText(s, description(1), "Groceries");
         },
         "Duplicate Description", description(1)},
        {"same as a transaction of the day", [](HWND s) { fillSoap(s); }, "Duplicate Description",
         description(1)},
        {"bad amount", [](HWND s) { setText(s, amount(3), "x"); }, "Invalid Amount", amount(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // boxTexts returns every box since the last clear, so without this each case would also
        // see the messages of those before it.
        prompts_->clear();
        HWND split = openSplit();
        c.fill(split);
        command(split, IDOK);
        EXPECT_FALSE(ended(split));
        EXPECT_EQ(boxTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(focusedId(), c.focus);
        // A refused split leaves no parts and the full 100.00 behind, so the next case starts from
        // the same entry.
        EXPECT_TRUE(parts_.empty());
        EXPECT_EQ(working_.amount, DollarAmount(10000));
    }
}

TEST_F(SplitDialogTest, AllowedDuplicatesTakeTheDescriptionOfTheRowAbove) {
    options().allowDups = true;
    HWND split = openSplit();
    // The first row has no row above to take a description from, so a blank one is refused even
    // with duplicates allowed.
    setText(split, description(0), "");
    command(split, IDOK);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Transaction Description Missing"});

    setText(split, description(0), "Market");
    setText(split, amount(0), "70.00");
    // Row 1 stays empty: used rows need not follow each other, and the blank description of row 2
    // still becomes "Market".
    pick(split, category(2), "Household");
    setText(split, amount(2), "30.00");
    command(split, IDOK);
    ASSERT_TRUE(ended(split)) << lastBox();
    EXPECT_STREQ(working_.descriptionText, "Market");
    EXPECT_EQ(working_.amount, DollarAmount(7000));
    // Only rows after the first become parts. The 70.00 stays with working_, and the part takes
    // its check number and payee from there.
    ASSERT_EQ(parts_.size(), 1);
    const auto* part = static_cast<const Transaction*>(parts_.first());
    EXPECT_STREQ(part->descriptionText, "Market");
    EXPECT_EQ(part->amount, DollarAmount(3000));
    EXPECT_EQ(part->categoryId, household_->id);
    EXPECT_EQ(part->checkNumber, 1005);
    EXPECT_STREQ(part->payee, "Grocer");
    EXPECT_EQ(checking_->balance, DollarAmount(10000)) << "the split list is not posted yet";
}

// The note dialog on a block that holds "Old".
class NoteDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        std::snprintf(note_.text, sizeof note_.text, "Old");
        // The process id in the name keeps test runs at the same time from sharing a file.
        file_ = std::filesystem::temp_directory_path() /
                ("varnolt-note-" + std::to_string(::getpid()) + ".TXT");
    }
    void TearDown() override {
        installFileChooser(nullptr);
        // Does nothing when the test made no file.
        std::filesystem::remove(file_);
        RecordDialogTest::TearDown();
    }
    HWND openNote() { return open("VARNOLT_NOTE", NOTEPROC, &note_); }
    // Answers the file dialog as a user who picks `path` would. The path is captured by value,
    // because the function runs later, when the import command asks for a file.
    void chooseFile(const std::string& path) {
        installFileChooser([path](OPENFILENAME& ofn, bool save) {
            EXPECT_FALSE(save);
            EXPECT_STREQ(ofn.lpstrTitle, "Select File to Import");
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", path.c_str());
            return TRUE;
        });
    }

    TransactionNote note_;
    std::filesystem::path file_;
};

TEST_F(NoteDialogTest, OkStoresTheWholeTextAndCancelKeepsTheBlock) {
    HWND dialog = openNote();
    EXPECT_EQ(text(dialog, note_ids::kText), "Old");
    setText(dialog, note_ids::kText, "New");
    command(dialog, note_ids::kMenuCancel);
    EXPECT_TRUE(ended(dialog));
    EXPECT_STREQ(note_.text, "Old");

    // The longest note allowed has to come back whole, without losing its last character to the
    // terminator.
    const std::string longest(Transaction::kMaxNote, 'n');
    dialog = openNote();
    setText(dialog, note_ids::kText, longest.c_str());
    command(dialog, IDOK);
    EXPECT_TRUE(ended(dialog));
    EXPECT_EQ(std::string(note_.text), longest);
}

TEST_F(NoteDialogTest, ImportShowsTheFirst4094BytesOfAFileAndNamesOneThatWillNotOpen) {
    std::string bytes;
    // 5000 bytes are more than a note holds, and the repeating alphabet would show a shifted or
    // missing byte that a single repeated letter would hide.
    for (int i = 0; i < 5000; ++i)
        bytes.push_back(static_cast<char>('a' + i % 26));
    std::ofstream(file_, std::ios::binary) << bytes;
    chooseFile(file_.string());
    HWND dialog = openNote();
    command(dialog, note_ids::kImport);
    // Larger than the limit, so that an import of too many bytes would show up here instead of
    // being cut by the buffer.
    char whole[Transaction::kMaxNote + 8] = {};
    GetDlgItemText(dialog, note_ids::kText, whole, sizeof whole);
    EXPECT_EQ(std::string(whole), bytes.substr(0, Transaction::kMaxNote));
    command(dialog, IDOK);
    EXPECT_EQ(std::string(note_.text), bytes.substr(0, Transaction::kMaxNote));

    // The OK above stored the imported text, so the block is reset before the failing import.
    std::snprintf(note_.text, sizeof note_.text, "Old");
    const std::string missing = file_.string() + ".gone";
    chooseFile(missing);
    dialog = openNote();
    command(dialog, note_ids::kImport);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Unable to Open File " + missing});
    EXPECT_EQ(text(dialog, note_ids::kText), "Old");
}

TEST_F(NoteDialogTest, EditMenuCutsCopiesAndPastesThroughTheClipboard) {
    HWND dialog = openNote();
    setText(dialog, note_ids::kText, "Paid in cash");
    // Positions count from 0 and the end is not included: 5 to 8 in "Paid in cash" is "in " with
    // its space, so the cut leaves "Paid cash".
    SendDlgItemMessage(dialog, note_ids::kText, EM_SETSEL, 0, MAKELPARAM(5, 8));
    command(dialog, note_ids::kCut);
    EXPECT_EQ(text(dialog, note_ids::kText), "Paid cash");
    // Start and end are equal, so nothing is selected and the paste goes in at the end of the nine
    // characters.
    SendDlgItemMessage(dialog, note_ids::kText, EM_SETSEL, 0, MAKELPARAM(9, 9));
    command(dialog, note_ids::kPaste);
    EXPECT_EQ(text(dialog, note_ids::kText), "Paid cashin ");
    // Selects "Paid"; the copy replaces the "in " left on the clipboard by the cut.
    SendDlgItemMessage(dialog, note_ids::kText, EM_SETSEL, 0, MAKELPARAM(0, 4));
    command(dialog, note_ids::kCopy);
    std::string clip;
    ASSERT_TRUE(OpenClipboard(dialog));
    EXPECT_TRUE(GetClipboardData(CF_TEXT, clip));
    CloseClipboard();
    // Compared as a C string, so a terminator counted in the clipboard data makes no difference.
    EXPECT_STREQ(clip.c_str(), "Paid");
}

} // namespace
