/*
 * Divides one transaction over up to seven rows of description, category and amount. initialise
 * puts the working transaction in the first row; OK runs accept, which reads and checks the rows,
 * makes a transaction for each further row with a category and writes the first row back last. A
 * refused row or a failed allocation keeps the dialog open with the working transaction untouched.
 * Nothing is posted here: that is left to the caller once openSplitDialog has returned 1.
 */
#include "main/dialogs/split_dialog.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib/framework/controls.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/dialogs/transaction_fields.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/shell_state.h"

using namespace winsys;
using namespace split_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_TRANS_SPLIT");
constexpr int kDescriptionLimit = TransactionBase::kDescriptionSize - 1;
// A buffer of kTextSize characters includes the terminating zero, so the field takes one character
// less.
constexpr int kAmountLimit = DollarAmount::kTextSize - 1;
constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};
const DialogTraits kTraits{kHelpContext, kButtons, {}};

// The controls of one row, bound by ids that advance by three: row 2 has 16, 17 and 18.
struct SplitRow {
    SplitRow(WinDialog* dialog, int row)
        : description(dialog, split_ids::description(row)),
          category(dialog, split_ids::category(row)), amount(dialog, split_ids::amount(row)) {}
    EditControl description;
    RecordListControl category;
    EditControl amount;
    // The amount as last shown in the total.
    std::int32_t counted = 0;
};

struct SplitDialog final : ProgramDialog {
    SplitDialog(HWND hdlg, const SplitRequest& split) : ProgramDialog(hdlg), request(split) {
        rows.reserve(kRows);
        for (int row = 0; row < kRows; ++row)
            rows.push_back(std::make_unique<SplitRow>(&dialog, row));
    }
    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    // A copy of the request, whose pointers still lead to the caller's transaction and parts list;
    // accept writes its results through them.
    SplitRequest request;
    std::vector<std::unique_ptr<SplitRow>> rows;
};

std::string amountText(DollarAmount amount) {
    char text[DollarAmount::kTextSize] = {};
    amount.AmountChar(text);
    return text;
}

// Adds the stored `counted` values and not the field texts, so a refused text leaves the last
// accepted amount in the total: rows counted as 2000 and 500 stay at 2500 while the second field
// holds something unreadable.
void showTotal(SplitDialog& d) {
    // The additions are done unsigned, where overflow is defined, and cast back: 2147483647 and 1
    // give -2147483648.
    std::int32_t total = 0;
    // Wraps as the 32-bit amounts of the postings do.
    for (const auto& row : d.rows)
        total = static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                          static_cast<std::uint32_t>(row->counted));
    SetDlgItemText(d.dialog.hwnd, kTotal, amountText(DollarAmount(total)).c_str());
}

// The row's amount: 0 for an empty field; false after "Invalid Amount" for a text that is not
// an amount.
bool readRowAmount(SplitDialog& d, int row, std::int32_t& out) {
    const std::string text = controlText(d.dialog.hwnd, amount(row), kAmountLimit);
    if (text.empty()) {
        // An empty field is not an error here, so that unused rows pass; checkRows decides whether
        // the row needs an amount.
        out = 0;
        return true;
    }
    DollarAmount value;
    if (!value.CvtDollarAmount(text.c_str())) {
        refuse(d.dialog.hwnd, msg::kInvalidAmount, amount(row));
        return false;
    }
    out = value.amount;
    return true;
}

// Runs when an amount field loses the focus, so the total follows finished entries and not each
// keystroke. A refused text returns before `counted` is changed.
void amountLeft(SplitDialog& d, int row) {
    std::int32_t value = 0;
    if (!readRowAmount(d, row, value))
        return;
    d.rows[static_cast<std::size_t>(row)]->counted = value;
    showTotal(d);
}

// One row as OK reads it.
struct RowEntry {
    std::string description;
    const Category* category = nullptr;
    std::int32_t amount = 0;
};

// Checks the rows from the top and stops at the first refusal. The first row needs description,
// category and a nonzero amount. A further row may be blank, but a category calls for an amount,
// and an amount or a description calls for a category. Where duplicates are allowed, a further row
// may lack a description; makeParts then gives it the one above.
bool checkRows(SplitDialog& d, std::array<RowEntry, kRows>& entries) {
    const HWND hdlg = d.dialog.hwnd;
    const Transaction& working = *d.request.working;
    for (int row = 0; row < kRows; ++row) {
        RowEntry& entry = entries[static_cast<std::size_t>(row)];
        SplitRow& controls = *d.rows[static_cast<std::size_t>(row)];
        entry.description = controlText(hdlg, description(row), kDescriptionLimit);
        // With no line selected the record is null and the cast keeps it null, which the tests
        // below read as no category.
        entry.category =
            dynamic_cast<const Category*>(controls.category.selectedRecord(budget().categories));
        // The field is read again: OK pressed with Enter leaves the focus where it was.
        if (!readRowAmount(d, row, entry.amount))
            return false;
        controls.counted = entry.amount;
        const bool first = row == 0;
        // An empty field and a typed zero both arrive as 0, so both count as missing.
        if ((entry.category || first) && entry.amount == 0) {
            refuse(hdlg, msg::kAmountMissing, amount(row));
            return false;
        }
        if (!entry.category && (first || entry.amount != 0 || !entry.description.empty())) {
            refuse(hdlg, msg::kCategoryNameMissing, category(row));
            return false;
        }
        // Without allowDups an empty description is refused at once, as the row would inherit the
        // one above. Any other is compared exactly with the rows above that have a category, then
        // with the budget's transactions: "Rent", "Food", "Rent" is refused at the third row.
        if (!options().allowDups && entry.category) {
            bool duplicate = entry.description.empty();
            for (int above = 0; above < row && !duplicate; ++above) {
                const RowEntry& other = entries[static_cast<std::size_t>(above)];
                duplicate = other.category && other.description == entry.description;
            }
            if (duplicate || isDuplicate(budget().transactions, entry.description.c_str(),
                                         &working.date, d.request.edited)) {
                refuse(hdlg, msg::kDuplicateDescription, description(row));
                return false;
            }
        }
        if (first && entry.description.empty()) {
            refuse(hdlg, msg::kDescriptionMissing, description(row));
            return false;
        }
    }
    showTotal(d);
    return true;
}

void dropParts(RecordList& parts) {
    // Takes the first part each time, because removing a record while iterating over the list
    // would upset the iteration.
    while (BudgetRecord* part = parts.first()) {
        part->removeFrom(parts);
        destroyRecord(part);
    }
}

// Makes a transaction for every further row with a category; false (and none made) when the
// record store is exhausted.
bool makeParts(SplitDialog& d, const std::array<RowEntry, kRows>& entries) {
    Transaction& working = *d.request.working;
    RecordList& parts = *d.request.parts;
    // The last description given so far, starting with row 0. With "Rent" in row 0, none in row 1
    // and "Gas" in row 2, the parts are described "Rent" and "Gas".
    std::string carried;
    for (int row = 0; row < kRows; ++row) {
        const RowEntry& entry = entries[static_cast<std::size_t>(row)];
        if (!entry.category)
            continue;
        if (!entry.description.empty())
            carried = entry.description;
        // Row 0 is needed here only for its description; accept stores it in the working
        // transaction.
        if (row == 0)
            continue;
        Transaction* part = budget().make<Transaction>();
        if (!part) {
            // Empties the list again, so that another OK in the still open dialog does not add to
            // leftovers.
            dropParts(parts);
            return false;
        }
        part->kind = working.kind;
        part->date = working.date;
        part->time = working.time;
        part->setPayee(working.payee);
        part->accountId = working.accountId;
        part->checkNumber = working.checkNumber;
        part->cleared = working.cleared;
        part->setDescription(carried.c_str());
        part->categoryId = entry.category->id;
        part->amount = DollarAmount(entry.amount);
        // A part that was not inserted is out of reach of dropParts and has to be destroyed
        // separately.
        if (!part->insertInto(parts)) {
            destroyRecord(part);
            dropParts(parts);
            return false;
        }
    }
    return true;
}

void accept(SplitDialog& d) {
    std::array<RowEntry, kRows> entries;
    if (!checkRows(d, entries))
        return;
    if (!makeParts(d, entries)) {
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        return;
    }
    Transaction& working = *d.request.working;
    const RowEntry& first = entries[0];
    working.setDescription(first.description.c_str());
    // Not null: checkRows refuses a first row without a category.
    working.categoryId = first.category->id;
    working.amount = DollarAmount(first.amount);
    EndDialog(d.dialog.hwnd, 1);
}

void initialise(SplitDialog& d) {
    const Transaction& working = *d.request.working;
    // Transactions and categories have their own kind constants. Every transaction kind other than
    // expense is offered the income categories.
    const int kind =
        working.kind == TransactionBase::kExpense ? CategoryBase::kExpense : CategoryBase::kIncome;
    for (const auto& row : d.rows) {
        row->description.Limit(kDescriptionLimit);
        row->amount.Limit(kAmountLimit);
        row->category.fill(budget().categories, kind, kCategoryRecord);
    }
    SplitRow& first = *d.rows[0];
    first.description.SetItem(working.descriptionText);
    first.amount.SetItem(amountText(working.amount).c_str());
    // Set directly, since filling the field causes no loss of focus that would count the amount.
    first.counted = working.amount.amount;
    // A category that is unknown, or not among the lines filled for this kind, leaves the row
    // without a selection, and OK then asks for one.
    if (const CategoryBase* category = budget().findCategory(working.categoryId))
        first.category.selectText(category->listText());
    showTotal(d);
}

bool SplitDialog::command(int id, WORD code, HWND) {
    SplitDialog& d = *this;
    // The amount fields have ids 12, 15 and so on up to 30. Their other notifications are claimed
    // too, without any action.
    for (int row = 0; row < kRows; ++row)
        if (id == amount(row)) {
            if (code == EN_KILLFOCUS)
                amountLeft(d, row);
            return true;
        }
    switch (id) {
    case IDOK:
        accept(d);
        return true;
    default:
        return false;
    }
}

bool SplitDialog::open() {
    initialise(*this);
    return true;
}

} // namespace

// Turns every result but 1 into 0, so a dialog that could not be opened, for which DialogBoxParam
// returns -1 or 0, looks like Cancel to the caller.
int openSplitDialog(HWND owner, SplitRequest& request) {
    return DialogBoxParam(shell().resources, "VARNOLT_TRANS_SPLIT", owner, TRANSPLITPROC,
                          reinterpret_cast<LPARAM>(&request)) == 1
               ? 1
               : 0;
}

HWND newestSplitDialog() {
    return openDialogs().newestWindow<SplitDialog>();
}

BOOL TRANSPLITPROC(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hdlg, message, wParam, lParam,
                     [](HWND dialog, LPARAM parameter) -> std::unique_ptr<ProgramDialog> {
                         // The working transaction and the parts list are required, since accept
                         // writes to both; `edited` may be null.
                         const auto* request = reinterpret_cast<const SplitRequest*>(parameter);
                         if (!request || !request->working || !request->parts)
                             return nullptr;
                         return std::make_unique<SplitDialog>(dialog, *request);
                     });
}
