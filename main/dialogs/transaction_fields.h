#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classlib/framework/controls.h"
#include "classlib/values/date_time.h"
#include "classlib/values/dollar_amount.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "platform/gui/dialog.h"

class Account;
class BudgetRecord;
class TransactionBase;

// Control ids of "VARNOLT_TRANS"; "VARNOLT_FUTURE_TRANS" uses the same ids for the controls it
// shares and adds the four recurrence buttons.
namespace trans_ids {
inline constexpr int kDescription = 3;
inline constexpr int kPayee = 4;
inline constexpr int kAmount = 5;
inline constexpr int kExpense = 6;
inline constexpr int kIncome = 7;
inline constexpr int kTransfer = 8;
inline constexpr int kAccount = 9;
inline constexpr int kNewAccount = 10;
inline constexpr int kCategory = 11;
inline constexpr int kNewCategory = 12;
inline constexpr int kDate = 13;
inline constexpr int kTime = 14;
inline constexpr int kAccountLabel = 16;
inline constexpr int kCategoryLabel = 17;
inline constexpr int kCheckNumber = 18;
inline constexpr int kCleared = 19;
inline constexpr int kCheckLabel = 20;
inline constexpr int kPayeeLabel = 21;
inline constexpr int kDateUp = 22;
inline constexpr int kDateDown = 23;
inline constexpr int kDaily = 24;
inline constexpr int kWeekly = 25;
inline constexpr int kMonthly = 26;
inline constexpr int kOnce = 27;
inline constexpr int kContainsNote = 28;
inline constexpr int kMemorize = 104;
inline constexpr int kSplit = 108;
inline constexpr int kCopy = 109;
inline constexpr int kPaste = 110;
inline constexpr int kNote = 111;
} // namespace trans_ids

// The clipboard format "VARNOLT:TRANSACTION", registered on first use when the shell has not
// done it yet.
winsys::UINT transactionClipboardFormat();
bool clipboardHoldsTransaction();
// False when the clipboard could not be opened or written.
bool copyTransactionToClipboard(winsys::HWND owner, const TransactionBase& transaction);
// False when the clipboard holds no whole transaction.
bool pasteTransactionFromClipboard(winsys::HWND owner, TransactionBase& out);

// The fields that the transaction and the future transaction dialogs share: filling them from
// a record, the kind buttons with their labels and lists, the cheque number field, the date
// buttons, Copy and Paste, and reading the fields back with the checks of OK. A control that
// the dialog's template lacks is left alone.
class TransactionFields : public ProgramDialog {
public:
    explicit TransactionFields(winsys::HWND hdlg);

    // Shows `shown`'s values. `offerNextCheck`: a bank expense or transfer gets the account's
    // next cheque number.
    void fill(const TransactionBase& shown, bool offerNextCheck);
    // The kind of the checked button (expense when none is).
    int checkedKind() const;
    // A kind button was clicked: labels, the second list, the cheque field and Split follow.
    void setKind(int kind);
    // The account list's selection changed.
    void accountChanged();
    // "New..." beside the account list (10) or the category list (12).
    void newAccount();
    void newCategory();
    // The date buttons: one day on or back; "Invalid Date" for a text that is not a date.
    void stepDate(int days);
    // Copy: the fields as they stand, unchecked; Paste: the clipboard's transaction shown.
    void copy();
    void paste();
    // WM_DRAWITEM of the date buttons; false for another control.
    bool drawItem(const winsys::DRAWITEMSTRUCT& item) override;
    // The commands both dialogs share: the kind buttons, the account list, the date buttons,
    // Copy and Paste; false for another.
    bool sharedCommand(int id, int code);

    // The checks of OK. Each shows its message, puts the focus on the field and answers false.
    Account* selectedAccount();
    // The category, or a transfer's receiving account.
    BudgetRecord* selectedCategory();
    bool readAccount(TransactionBase& work);
    bool readCategory(TransactionBase& work);
    bool readDate(Date& out);
    bool readTime(Time& out);
    bool readAmount(DollarAmount& out);
    // Description present and, when `duplicates` is given, unique there (on `date` when given,
    // `edited` excluded).
    bool readDescription(std::string& out, const RecordList* duplicates, const Date* date,
                         const BudgetRecord* edited);
    bool readPayee(int kind, std::string& out);
    bool readCheckNumber(std::int16_t& out);

    // The description and amount as typed, where they are one, without a message (the split
    // dialog starts from them and checks its rows itself).
    void readTypedEntry(TransactionBase& out);
    // Fills `out` from the controls without any check (Copy).
    void readUnchecked(TransactionBase& out);

    bool has(int id) const;

protected:
    // The kind changed; the future dialog hides the payee of a transfer.
    virtual void kindShown(int) {}
    // Shows the cheque field for a bank expense or transfer, with the next number when
    // `offerNext` is set; hides it otherwise.
    void updateCheckField(bool offerNext);
    void fillSecondList(int kind);
    void selectRecord(RecordListControl& list, const BudgetRecord* record);

    EditControl date_;
    EditControl description_;
    EditControl amount_;
    ComboBox payee_;
    RecordListControl accounts_;
    RecordListControl categories_;
    std::unique_ptr<EditControl> time_;
    std::unique_ptr<EditControl> checkNumber_;
    std::unique_ptr<ODButtonCtl> dateUp_;
    std::unique_ptr<ODButtonCtl> dateDown_;
    // Whether a bank account chosen now gets the next cheque number (the record shown had
    // none).
    bool offerNextCheck_ = false;
    // Kept here rather than asked of the window, which reads as hidden while the dialog is.
    bool checkShown_ = false;
};
