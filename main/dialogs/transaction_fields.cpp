/*
 * Moves a transaction between a record, the dialog's controls and the clipboard. fill() writes a
 * record into the controls, and setKind() fits the labels, the second list and the cheque field to
 * the chosen kind. The read functions go the other way, each checking one control and writing its
 * result only on success. copy() reads the controls unchecked into a temporary record, while
 * paste() sends a decoded one through fill(). The order inside fill() matters, because later steps
 * ask the controls what earlier ones put there.
 */
#include "main/dialogs/transaction_fields.h"

#include <string>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/transaction_clipboard.h"
#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/category.h"
#include "main/document/dates.h"
#include "main/document/payee_name.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/shell_state.h"
#include "platform/gui/clipboard.h"

using namespace winsys;
using namespace trans_ids;

namespace {

// The longest texts the fields take. The amount is read whole, so that nothing typed is
// silently dropped from it; dates may carry a four-digit year.
constexpr int kDateLimit = Date::kMaxShortText;
constexpr int kTimeLimit = 8;
constexpr int kDescriptionLimit = TransactionBase::kDescriptionSize - 1;
constexpr int kPayeeLimit = TransactionBase::kPayeeSize - 1;
constexpr int kAmountLimit = DollarAmount::kTextSize - 1;
// At most 9999 can be typed, which fits the 16-bit number that the record holds.
constexpr int kCheckDigits = 4;
// The record types the creation helper makes for the two "New..." buttons.
constexpr int kAccountType = 1;
constexpr int kCategoryType = 2;

// fill() computes a button id from the kind as kExpense + kind - 1, so kind 1 is button 6 and kind
// 3 is button 8. A kind out of range would name a control that is no kind button, so it counts as
// an expense.
int validKind(int kind) {
    return kind >= TransactionBase::kExpense && kind <= TransactionBase::kTransfer
               ? kind
               : TransactionBase::kExpense;
}

} // namespace

// Zero stands for "not registered yet", so a registration that fails is tried again on the next
// call.
UINT transactionClipboardFormat() {
    UINT& format = shell().transactionFormat;
    if (!format)
        format = RegisterClipboardFormat(kTransactionFormatName);
    return format;
}

bool clipboardHoldsTransaction() {
    return IsClipboardFormatAvailable(transactionClipboardFormat()) != FALSE;
}

bool copyTransactionToClipboard(HWND owner, const TransactionBase& transaction) {
    // Encoded before the clipboard is opened, since other programs cannot use it while it is open.
    const ClipboardTransaction bytes = encodeClipboardTransaction(transaction);
    if (!OpenClipboard(owner))
        return false;
    // Windows wants the clipboard emptied before new data is set; this also drops the formats an
    // earlier copy left.
    EmptyClipboard();
    const bool stored =
        SetClipboardData(transactionClipboardFormat(), bytes.data(), bytes.size()) != FALSE;
    // Reached whether or not the data was stored, so a failed copy does not leave the clipboard
    // locked.
    CloseClipboard();
    return stored;
}

bool pasteTransactionFromClipboard(HWND owner, TransactionBase& out) {
    if (!clipboardHoldsTransaction() || !OpenClipboard(owner))
        return false;
    std::string data;
    const bool read = GetClipboardData(transactionClipboardFormat(), data);
    // The bytes are in `data` by now, so decoding needs no open clipboard.
    CloseClipboard();
    return read &&
           decodeClipboardTransaction(
               std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), out);
}

TransactionFields::TransactionFields(HWND hdlg)
    : ProgramDialog(hdlg), date_(&dialog, kDate), description_(&dialog, kDescription),
      amount_(&dialog, kAmount), payee_(&dialog, kPayee), accounts_(&dialog, kAccount),
      categories_(&dialog, kCategory) {
    // Where the template lacks the control the pointer stays null, which fill() and
    // readUnchecked() take to mean that there is no such field.
    if (has(kTime))
        time_ = std::make_unique<EditControl>(&dialog, kTime);
    if (has(kCheckNumber))
        checkNumber_ = std::make_unique<EditControl>(&dialog, kCheckNumber);
    dateUp_ =
        std::make_unique<ODButtonCtl>(&dialog, kDateUp, "INCREMENT_BUTTON", shell().resources);
    dateDown_ =
        std::make_unique<ODButtonCtl>(&dialog, kDateDown, "DECREMENT_BUTTON", shell().resources);
    // The same limits are passed to controlText() when the fields are read back, so the text that
    // can be typed is also the text that is read.
    date_.Limit(kDateLimit);
    description_.Limit(kDescriptionLimit);
    payee_.Limit(kPayeeLimit);
    amount_.Limit(kAmountLimit);
    if (time_)
        time_->Limit(kTimeLimit);
    if (checkNumber_)
        checkNumber_->Limit(kCheckDigits);
}

bool TransactionFields::has(int id) const {
    return GetDlgItem(dialog.hwnd, id) != nullptr;
}

void TransactionFields::fill(const TransactionBase& shown, bool offerNextCheck) {
    const int kind = validKind(shown.kind);
    char text[Date::kLongTextSize] = {};
    if (isCalendarDate(shown.date))
        shown.date.get_date(text);
    // The text is still empty when the record has no real date, so the field is then blank.
    date_.SetItem(text);
    if (time_) {
        shown.time.get_time(text);
        time_->SetItem(text);
    }
    description_.SetItem(shown.descriptionText);
    // paste() calls fill() on an open dialog; without the reset the payees would be listed a
    // second time.
    payee_.Reset();
    for (BudgetRecord* payee : budget().payeeHistory)
        payee_.AddString(payee->listText().c_str());
    payee_.SetItem(shown.payee);
    // A negative number leaves the field empty. Zero or more is shown, though updateCheckField()
    // at the end may replace it with the account's next number.
    if (checkNumber_) {
        if (shown.checkNumber >= 0)
            checkNumber_->SetItem(shown.checkNumber, TRUE);
        else
            checkNumber_->SetItem("");
    }
    if (has(kCleared))
        CheckDlgButton(dialog.hwnd, kCleared, shown.cleared ? BST_CHECKED : BST_UNCHECKED);
    // The buffer still holds the date or time text, which a record without a positive amount would
    // otherwise show as its amount.
    text[0] = '\0';
    if (shown.amount.amount > 0)
        shown.amount.AmountChar(text);
    amount_.SetItem(text);
    // Has to come before setKind(), because updateCheckField() asks the buttons for the kind.
    CheckRadioButton(dialog.hwnd, kExpense, kTransfer, kExpense + kind - 1);
    if (has(kPaste))
        showControl(dialog.hwnd, kPaste, clipboardHoldsTransaction());

    // The account is chosen before setKind() runs, since the cheque field depends on the selected
    // account.
    accounts_.clear();
    accounts_.fill(budget().accounts, 0);
    selectRecord(accounts_, budget().findAccount(shown.accountId));
    offerNextCheck_ = offerNextCheck;
    // Refills the second list and clears its choice, so the category can be selected only
    // afterwards.
    setKind(kind);
    // A transfer keeps the receiving account's id in categoryId, so the id is looked up among the
    // accounts.
    if (kind == TransactionBase::kTransfer)
        selectRecord(categories_, budget().findAccount(shown.categoryId));
    else
        selectRecord(categories_, budget().findCategory(shown.categoryId));
    // setKind() has already updated the field without offering a number; this call adds the offer.
    updateCheckField(offerNextCheck);
}

int TransactionFields::checkedKind() const {
    for (int kind = TransactionBase::kExpense; kind <= TransactionBase::kTransfer; ++kind)
        if (IsDlgButtonChecked(dialog.hwnd, kExpense + kind - 1) == BST_CHECKED)
            return kind;
    return TransactionBase::kExpense;
}

// The button of `kind` must be checked already: the parameter sets the labels and the list, but
// updateCheckField() reads the buttons.
void TransactionFields::setKind(int kind) {
    const bool transfer = kind == TransactionBase::kTransfer;
    SetDlgItemText(
        dialog.hwnd, kAccountLabel,
        messages().text(transfer ? msg::kSelectFromAccountLabel : msg::kSelectAccountLabel));
    SetDlgItemText(
        dialog.hwnd, kCategoryLabel,
        messages().text(transfer ? msg::kSelectToAccountLabel : msg::kSelectCategoryLabel));
    SetDlgItemText(
        dialog.hwnd, kPayeeLabel,
        messages().text(kind == TransactionBase::kIncome ? msg::kFromLabel : msg::kToLabel));
    fillSecondList(kind);
    if (has(kSplit))
        showControl(dialog.hwnd, kSplit, !transfer);
    // False keeps the number already in the field when only the kind changes.
    updateCheckField(false);
    // Called last, so that a derived dialog can adjust the controls after the shared changes.
    kindShown(kind);
}

// newCategory() tests a new record with the same kind and record type as the filter used here; the
// two have to stay in step, or it would add a line that a refill leaves out.
void TransactionFields::fillSecondList(int kind) {
    categories_.clear();
    if (kind == TransactionBase::kTransfer)
        categories_.fill(budget().accounts, 0);
    else
        categories_.fill(budget().categories, kind, kCategoryRecord);
    // A refilled list starts without a choice, whatever the list adds its first line with.
    categories_.select(-1);
}

// Finds the line by the record's listText(), the same text newAccount() and newCategory() add.
// Without a record the list keeps the selection it has.
void TransactionFields::selectRecord(RecordListControl& list, const BudgetRecord* record) {
    if (record)
        list.selectText(record->listText());
}

// Hiding the field does not clear its text. checkShown_ tells the read functions to ignore what a
// hidden field still holds.
void TransactionFields::updateCheckField(bool offerNext) {
    if (!checkNumber_)
        return;
    const Account* account = selectedAccount();
    const bool show =
        account && account->kind == Account::kBank && checkedKind() != TransactionBase::kIncome;
    showControl(dialog.hwnd, kCheckNumber, show);
    showControl(dialog.hwnd, kCheckLabel, show);
    checkShown_ = show;
    // With a last number of 1041 the field gets 1042. The account itself is not changed here.
    if (show && offerNext)
        checkNumber_->SetItem(account->lastCheckNumber + 1, TRUE);
}

// While offerNextCheck_ is set, choosing another bank account replaces the number in a visible
// field with that account's next one. Otherwise the record's own number stays.
void TransactionFields::accountChanged() {
    updateCheckField(offerNextCheck_);
}

void TransactionFields::newAccount() {
    BudgetRecord* account = createRecord(kAccountType, budget().accounts, dialog.hwnd);
    if (!account)
        return;
    accounts_.select(accounts_.addText(account->listText().c_str()));
    // Selecting a line from code sends no CBN_SELCHANGE in Windows, so the cheque field has to be
    // updated by hand.
    accountChanged();
}

void TransactionFields::newCategory() {
    BudgetRecord* category = createRecord(kCategoryType, budget().categories, dialog.hwnd);
    // The list shows the simple categories of the kind (a transfer's, the accounts): a new
    // category of another kind stays out of it.
    const int kind = checkedKind();
    if (!category || kind == TransactionBase::kTransfer ||
        !category->matchesKind(kind, kCategoryRecord))
        return;
    categories_.select(categories_.addText(category->listText().c_str()));
}

// Starts from the text in the field rather than from a stored date, so a date just typed is the
// one stepped. A refused text stays as it was typed.
void TransactionFields::stepDate(int days) {
    Date date;
    if (!date.set_date(controlText(dialog.hwnd, kDate, kDateLimit).c_str()) ||
        !isCalendarDate(date)) {
        refuse(dialog.hwnd, msg::kInvalidDate, kDate);
        return;
    }
    date.add_day(days);
    char text[Date::kShortTextSize] = {};
    date.get_date(text);
    date_.SetItem(text);
}

void TransactionFields::copy() {
    // A temporary record takes the values, so copying does not touch the transaction being edited.
    Transaction copied;
    readUnchecked(copied);
    if (!copyTransactionToClipboard(dialog.hwnd, copied)) {
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
        return;
    }
    // The clipboard now holds a transaction, so Paste can appear without waiting for the next
    // fill().
    if (has(kPaste))
        showControl(dialog.hwnd, kPaste, true);
}

// Decodes into a temporary record, so a failed paste leaves the fields alone. A cheque number of 0
// lets the account's next number be offered; any other number is kept.
void TransactionFields::paste() {
    Transaction pasted;
    if (pasteTransactionFromClipboard(dialog.hwnd, pasted))
        fill(pasted, pasted.checkNumber == 0);
}

bool TransactionFields::drawItem(const DRAWITEMSTRUCT& item) {
    if (static_cast<int>(item.CtlID) == kDateUp && dateUp_)
        return dateUp_->Draw(&item) != 0;
    if (static_cast<int>(item.CtlID) == kDateDown && dateDown_)
        return dateDown_->Draw(&item) != 0;
    return false;
}

// True means the id belongs to a shared control, even when the notification is one that needs no
// action, such as a list dropping down.
bool TransactionFields::sharedCommand(int id, int code) {
    switch (id) {
    case kExpense:
    case kIncome:
    case kTransfer:
        // Turns the button id into a kind: button 8 lies two past button 6, so it gives the kind
        // two past expense, a transfer.
        if (code == BN_CLICKED)
            setKind(id - kExpense + TransactionBase::kExpense);
        return true;
    case kAccount:
        if (code == CBN_SELCHANGE)
            accountChanged();
        return true;
    case kDateUp:
    case kDateDown:
        stepDate(id == kDateUp ? 1 : -1);
        return true;
    case kCopy:
        copy();
        return true;
    case kPaste:
        paste();
        return true;
    default:
        return false;
    }
}

// Null when the list yields no account. The pointer leads to the budget's own record, not to a
// copy.
Account* TransactionFields::selectedAccount() {
    return dynamic_cast<Account*>(accounts_.selectedRecord(budget().accounts));
}

// The kind decides which record list the selected line is looked up in, and this must match what
// fillSecondList() put there.
BudgetRecord* TransactionFields::selectedCategory() {
    if (checkedKind() == TransactionBase::kTransfer)
        return dynamic_cast<Account*>(categories_.selectedRecord(budget().accounts));
    return dynamic_cast<Category*>(categories_.selectedRecord(budget().categories));
}

bool TransactionFields::readAccount(TransactionBase& work) {
    const Account* account = selectedAccount();
    if (!account) {
        refuse(dialog.hwnd, msg::kAccountNotSelected, kAccount);
        return false;
    }
    work.accountId = account->id;
    return true;
}

bool TransactionFields::readCategory(TransactionBase& work) {
    const BudgetRecord* category = selectedCategory();
    if (!category) {
        refuse(dialog.hwnd,
               checkedKind() == TransactionBase::kTransfer ? msg::kToAccountNotSelected
                                                           : msg::kCategoryNotSelected,
               kCategory);
        return false;
    }
    // For a transfer this is the id of the receiving account, which fill() looks up among the
    // accounts again.
    work.categoryId = category->id;
    return true;
}

// Parsing alone is not enough: the result must also pass isCalendarDate(). `out` keeps its old
// value until both tests succeed.
bool TransactionFields::readDate(Date& out) {
    Date date;
    if (!date.set_date(controlText(dialog.hwnd, kDate, kDateLimit).c_str()) ||
        !isCalendarDate(date)) {
        refuse(dialog.hwnd, msg::kInvalidDate, kDate);
        return false;
    }
    out = date;
    return true;
}

bool TransactionFields::readTime(Time& out) {
    Time time;
    if (!time.set_time(controlText(dialog.hwnd, kTime, kTimeLimit).c_str())) {
        refuse(dialog.hwnd, msg::kInvalidTime, kTime);
        return false;
    }
    out = time;
    return true;
}

// Whether a zero or negative amount is acceptable is not tested separately here; only an empty
// text or a failed conversion is refused.
bool TransactionFields::readAmount(DollarAmount& out) {
    // An empty field is no amount (only Copy takes it as 0).
    const std::string text = controlText(dialog.hwnd, kAmount, kAmountLimit);
    DollarAmount amount;
    if (text.empty() || !amount.CvtDollarAmount(text.c_str())) {
        refuse(dialog.hwnd, msg::kInvalidAmount, kAmount);
        return false;
    }
    out = amount;
    return true;
}

bool TransactionFields::readDescription(std::string& out, const RecordList* duplicates,
                                        const Date* date, const BudgetRecord* edited) {
    std::string text = controlText(dialog.hwnd, kDescription, kDescriptionLimit);
    // Tested before the duplicate search, so an empty field gets its own message.
    if (text.empty()) {
        refuse(dialog.hwnd, msg::kDescriptionMissing, kDescription);
        return false;
    }
    if (duplicates && isDuplicate(*duplicates, text.c_str(), date, edited)) {
        refuse(dialog.hwnd, msg::kDuplicateDescription, kDescription);
        return false;
    }
    out = std::move(text);
    return true;
}

// Only an expense needs a payee; income and transfers accept an empty one.
bool TransactionFields::readPayee(int kind, std::string& out) {
    std::string text = controlText(dialog.hwnd, kPayee, kPayeeLimit);
    if (kind == TransactionBase::kExpense && text.empty()) {
        refuse(dialog.hwnd, msg::kPayeeRequired, kPayee);
        return false;
    }
    out = std::move(text);
    return true;
}

bool TransactionFields::readCheckNumber(std::int16_t& out) {
    // A field the kind and account keep hidden holds nothing the user can see: no number.
    if (!checkNumber_ || !checkShown_) {
        out = TransactionBase::kNoCheck;
        return true;
    }
    const std::string text = controlText(dialog.hwnd, kCheckNumber, kCheckDigits);
    // A blank field is a valid answer, so it is caught before GetDlgItemInt, which reports a
    // failure for a text without digits.
    if (text.find_first_not_of(' ') == std::string::npos) {
        out = TransactionBase::kNoCheck;
        return true;
    }
    // GetDlgItemInt returns 0 both for a typed 0 and for a failure; this flag tells them apart.
    BOOL translated = FALSE;
    const UINT number = GetDlgItemInt(dialog.hwnd, kCheckNumber, &translated, FALSE);
    if (!translated) {
        refuse(dialog.hwnd, msg::kInvalidCheckNumber, kCheckNumber);
        return false;
    }
    out = static_cast<std::int16_t>(number);
    return true;
}

// A field that is empty or does not convert leaves the value already in `out`. The amount is
// parsed into a local for that reason.
void TransactionFields::readTypedEntry(TransactionBase& out) {
    const std::string description = controlText(dialog.hwnd, kDescription, kDescriptionLimit);
    if (!description.empty())
        out.setDescription(description.c_str());
    const std::string amount = controlText(dialog.hwnd, kAmount, kAmountLimit);
    DollarAmount typed;
    if (!amount.empty() && typed.CvtDollarAmount(amount.c_str()))
        out.amount = typed;
}

// Date, time and amount are reset before parsing, so unreadable text does not keep a value `out`
// held earlier. An account or category that is not selected becomes id 0.
void TransactionFields::readUnchecked(TransactionBase& out) {
    out.date = Date();
    out.date.set_date(controlText(dialog.hwnd, kDate, kDateLimit).c_str());
    out.time = Time();
    if (time_)
        out.time.set_time(controlText(dialog.hwnd, kTime, kTimeLimit).c_str());
    out.setDescription(controlText(dialog.hwnd, kDescription, kDescriptionLimit).c_str());
    out.setPayee(controlText(dialog.hwnd, kPayee, kPayeeLimit).c_str());
    out.amount = DollarAmount();
    out.amount.CvtDollarAmount(controlText(dialog.hwnd, kAmount, kAmountLimit).c_str());
    out.kind = static_cast<std::int16_t>(checkedKind());
    const Account* account = selectedAccount();
    out.accountId = account ? account->id : 0;
    const BudgetRecord* category = selectedCategory();
    out.categoryId = category ? category->id : 0;
    // Stays in place for a hidden field or a text that is no number, where readCheckNumber() would
    // show a message for the latter.
    out.checkNumber = TransactionBase::kNoCheck;
    if (checkNumber_ && checkShown_) {
        BOOL translated = FALSE;
        const UINT number = GetDlgItemInt(dialog.hwnd, kCheckNumber, &translated, FALSE);
        if (translated)
            out.checkNumber = static_cast<std::int16_t>(number);
    }
    out.cleared = static_cast<std::int16_t>(
        has(kCleared) && IsDlgButtonChecked(dialog.hwnd, kCleared) == BST_CHECKED);
}
