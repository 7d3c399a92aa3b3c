/*
 * Lets the user edit one Account in a dialog. Opening copies the record into the controls and its
 * cheque layout into the dialog's state; the commands then show, hide or enable controls to suit
 * the chosen kind and compounding period. On OK, accept checks the balance, name and interest
 * fields before it stores them, marks the budget as modified and closes with 1. The layout editor
 * is reached through a hook that another part fills, and the Checks button follows whether it is
 * set.
 */
#include "main/dialogs/account_dialog.h"

#include <cstdio>
#include <memory>

#include "classlib/framework/dialog.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/dialogs/record_list_control.h"
#include "main/dialogs/select_dialog.h"
#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/check_layout.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"

using namespace winsys;
using namespace account_ids;

namespace {

constexpr int kHelpContext = help_contexts::dialogTopic("VARNOLT_ACCOUNT");
constexpr int kButtons[] = {IDOK, IDCANCEL, kView, kChecks, kHelpButton};
constexpr int kAmountChars = 9;

// Strings of the message table.

struct CompoundButton {
    int id;
    std::int16_t days;
};
// The periods that have a button of their own. Any other period but 0 belongs to kEvery with its
// days in kDays: 91 shows as quarterly, 45 as every 45 days. A 30 typed under kEvery therefore
// comes back as monthly when the dialog is next opened.
constexpr CompoundButton kCompoundButtons[] = {
    {kAnnually, 365}, {kQuarterly, 91}, {kMonthly, 30}, {kDaily, 1}};

constexpr DialogTraits kTraits = {kHelpContext, kButtons, {}};

struct AccountState final : ProgramDialog {
    AccountState(HWND hwnd, Account& edited)
        : ProgramDialog(hwnd), account(&edited), incomeCategories(&dialog, kIncomeCategory) {}
    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    // Not owned: the caller's record, which accept writes to directly.
    Account* account;
    RecordListControl incomeCategories;
    // A working copy. The layout editor changes only this one, so leaving the dialog without OK
    // drops the edits.
    CheckLayout layout;
    // Set once the layout editor has returned 1. Without it, accept would give an account that has
    // no layout its own copy of the default one.
    bool layoutEdited = false;
};

std::string amountText(std::int32_t units) {
    char text[DollarAmount::kTextSize] = {};
    DollarAmount(units).AmountChar(text);
    return text;
}

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) != 0;
}

// Walks the whole id range from kFirstInterest to kLastInterest, so a control given an id in that
// range joins the group.
void enableInterestGroup(HWND dialog, bool enable) {
    for (int id = kFirstInterest; id <= kLastInterest; ++id)
        enableControl(dialog, id, enable);
}

void showDays(HWND dialog, bool show) {
    showControl(dialog, kDays, show);
    showControl(dialog, kDaysLabel, show);
}

// Choosing another kind greys the interest fields but keeps their contents. On the way back to
// bank, the days field must therefore follow whether kEvery is still checked.
void chooseBank(HWND dialog) {
    showControl(dialog, kNextCheck, true);
    enableControl(dialog, kChecks, static_cast<bool>(checkLayoutEditor()));
    enableInterestGroup(dialog, true);
    showDays(dialog, checked(dialog, kEvery));
}

// Nothing is cleared here; readInterest ignores the interest fields unless kBank is checked.
void chooseOtherKind(HWND dialog) {
    showControl(dialog, kNextCheck, false);
    enableControl(dialog, kChecks, false);
    enableInterestGroup(dialog, false);
}

void fillFields(HWND dialog, AccountState& state) {
    Account& account = *state.account;
    // Kind 0 means none has been chosen yet; it becomes bank so that the branches below and the
    // radio buttons agree.
    if (account.kind == 0)
        account.kind = Account::kBank;
    // The limits leave room for the terminating null in the record's fixed-size fields.
    SendDlgItemMessage(dialog, kName, EM_LIMITTEXT, Account::kNameSize - 1, 0);
    SendDlgItemMessage(dialog, kDescription, EM_LIMITTEXT, Account::kDescriptionSize - 1, 0);
    SendDlgItemMessage(dialog, kBalance, EM_LIMITTEXT, kAmountChars, 0);
    SetDlgItemText(dialog, kName, account.name);
    SetDlgItemText(dialog, kDescription, account.descriptionText);
    SetDlgItemText(dialog, kBalance, amountText(account.balance.amount).c_str());

    // An account without a compounding date is offered today's.
    char dateText[Date::kShortTextSize] = {};
    (account.lastCompoundDate.empty() ? today() : account.lastCompoundDate).get_date(dateText);
    SetDlgItemText(dialog, kLastCompound, dateText);

    state.incomeCategories.fill(budget().categories, CategoryBase::kIncome, kCategoryRecord);
    // Greyed first for every kind; only the bank branch below enables the group again.
    enableInterestGroup(dialog, false);
    if (account.kind == Account::kBank) {
        CheckRadioButton(dialog, kBank, kCash, kBank);
        // Shows the number after the last one used: 104 in the record reads as 105.
        const std::string next = formatMessage(messages().text(msg::kNextCheckToWrite),
                                               {static_cast<long>(account.lastCheckNumber) + 1});
        SetDlgItemText(dialog, kNextCheck, next.c_str());
        // The rate is held like an amount, so with two currency digits 525 shows as "5.25". A rate
        // of 0 leaves the field empty, which readInterest takes to mean no interest.
        if (account.interestRate != 0)
            SetDlgItemText(dialog, kRate, amountText(account.interestRate).c_str());
        enableInterestGroup(dialog, true);
        showDays(dialog, false);
        if (CategoryBase* category = budget().findCategory(account.interestCategoryId))
            state.incomeCategories.selectText(category->listText());
        // 0 stands for no button found. A period that is not 0 and has no button falls to kEvery;
        // a period of 0 leaves all the buttons unchecked.
        int button = 0;
        for (const CompoundButton& entry : kCompoundButtons)
            if (entry.days == account.compoundDays)
                button = entry.id;
        if (account.compoundDays != 0 && button == 0) {
            button = kEvery;
            SetDlgItemInt(dialog, kDays, static_cast<UINT>(account.compoundDays), FALSE);
            showDays(dialog, true);
        }
        if (button)
            CheckRadioButton(dialog, kAnnually, kEvery, button);
        showControl(dialog, kNextCheck, true);
    } else {
        CheckRadioButton(dialog, kBank, kCash,
                         account.kind == Account::kCash ? kCash : kCreditCard);
        showControl(dialog, kNextCheck, false);
        showDays(dialog, false);
    }
    enableControl(dialog, kChecks,
                  account.kind == Account::kBank && static_cast<bool>(checkLayoutEditor()));
    state.layout =
        account.checkLayout ? *account.checkLayout : defaultCheckLayout(currentCheckUnit());
    state.layoutEdited = false;
}

// The interest fields as they will be stored; false after a refusal.
struct Interest {
    // These defaults are also what accept stores for an account without interest, so clearing the
    // rate or leaving the bank kind wipes the earlier interest settings.
    std::int32_t rate = 0;
    std::int16_t days = 0;
    Date lastCompound;
    std::int16_t categoryId = 0;
};

// Returns true with `interest` untouched when the kind is not bank or the rate is empty. Otherwise
// rate, period, date and category must all be valid, and the first one that is not is reported.
// The daily processing date is reset only after the last check, so a refusal leaves it alone.
bool readInterest(HWND dialog, AccountState& state, Interest& interest) {
    const std::string rateText = controlText(dialog, kRate, kAmountChars);
    if (!checked(dialog, kBank) || rateText.empty())
        return true;
    DollarAmount rate;
    if (!rate.CvtDollarAmount(rateText.c_str())) {
        refuse(dialog, msg::kInvalidRate, kRate);
        return false;
    }
    interest.rate = rate.amount;
    // kEvery is not in the table and is read separately below.
    for (const CompoundButton& entry : kCompoundButtons)
        if (checked(dialog, entry.id))
            interest.days = entry.days;
    if (checked(dialog, kEvery)) {
        // `translated` tells text that is no number from a typed 0. The upper limit of 32767 is
        // what the 16-bit field can hold.
        BOOL translated = FALSE;
        const UINT days = GetDlgItemInt(dialog, kDays, &translated, FALSE);
        // A period must move the compounding date forward, or interest would never stop
        // being due.
        if (!translated || days == 0 || days > static_cast<UINT>(INT16_MAX)) {
            refuse(dialog, msg::kInvalidInterval, kDays);
            return false;
        }
        interest.days = static_cast<std::int16_t>(days);
    }
    // Still 0 when none of the period buttons is checked.
    if (interest.days == 0) {
        refuse(dialog, msg::kNoInterval, kAnnually);
        return false;
    }
    const std::string dateText = controlText(dialog, kLastCompound, Date::kMaxShortText);
    if (!interest.lastCompound.set_date(dateText.c_str())) {
        refuse(dialog, msg::kInvalidDate, kLastCompound);
        return false;
    }
    BudgetRecord* category = state.incomeCategories.selectedRecord(budget().categories);
    if (!category) {
        refuse(dialog, msg::kNoIncomeCategory, kIncomeCategory);
        return false;
    }
    interest.categoryId = category->id;
    // Interest due up to today is credited at the next timer tick.
    program().lastDailyProcessing = Date();
    return true;
}

// Each refusal returns with the dialog still open and the account as it was.
void accept(HWND dialog, AccountState& state) {
    Account& account = *state.account;
    DollarAmount balance;
    if (!balance.CvtDollarAmount(controlText(dialog, kBalance, kAmountChars).c_str())) {
        refuse(dialog, msg::kInvalidBalance, kBalance);
        return;
    }
    const std::string name = controlText(dialog, kName, Account::kNameSize - 1);
    if (name.empty()) {
        refuse(dialog, msg::kAccountNameMissing, kName);
        return;
    }
    // The account itself is left out of the search, or saving it under its unchanged name would
    // count as a duplicate.
    if (budget().accounts.findOther(name.c_str(), nullptr, &account)) {
        refuse(dialog, msg::kDuplicateAccountName, kName);
        return;
    }
    Interest interest;
    if (!readInterest(dialog, state, interest))
        return;

    // Comes after the last check and before the first write: a refused entry does not get this
    // far, and the record still holds its old values here.
    backupIfDue(helpOwner(dialog));
    account.setName(name.c_str());
    account.balance = balance;
    account.setDescription(
        controlText(dialog, kDescription, Account::kDescriptionSize - 1).c_str());
    // Bank is what remains when neither of the other two buttons is checked.
    account.kind = checked(dialog, kCash)         ? Account::kCash
                   : checked(dialog, kCreditCard) ? Account::kCreditCard
                                                  : Account::kBank;
    // A layout that cannot be stored is reported, and the remaining fields are saved all the same.
    if (state.layoutEdited && !account.setCheckLayout(state.layout))
        showMessage(msg::kInsufficientStorage, MB_OK | MB_ICONSTOP);
    account.interestRate = interest.rate;
    account.setCompoundDays(interest.days);
    account.setLastCompoundDate(interest.lastCompound);
    account.interestCategoryId = interest.categoryId;
    budget().modified = true;
    EndDialog(dialog, 1);
}

void editLayout(HWND dialog, AccountState& state) {
    if (!checkLayoutEditor())
        return;
    // The editor gets the name as typed, even if it is not saved yet, and the stored one when the
    // field is empty.
    std::string name = controlText(dialog, kName, Account::kNameSize - 1);
    if (name.empty())
        name = state.account->name;
    if (checkLayoutEditor()(dialog, name.c_str(), state.layout) == 1)
        state.layoutEdited = true;
}

bool AccountState::open() {
    fillFields(hwnd(), *this);
    return true;
}

// The result says whether the id was handled here; IDCANCEL and the help button are among those
// left to the caller.
bool AccountState::command(int id, WORD, HWND) {
    const HWND hdlg = hwnd();
    AccountState& state = *this;
    switch (id) {
    case kBank:
        chooseBank(hdlg);
        return true;
    case kCreditCard:
    case kCash:
        chooseOtherKind(hdlg);
        return true;
    case kAnnually:
    case kQuarterly:
    case kMonthly:
    case kDaily:
        showDays(hdlg, false);
        return true;
    case kEvery:
        showDays(hdlg, true);
        return true;
    // The 1 says that the id is an account's; the category dialog passes 2 with its ids.
    case kView:
        // Owned by this hdlg, which stays disabled while the list is open.
        viewTransactionsOf(hdlg, 1, state.account->id);
        return true;
    case kChecks:
        editLayout(hdlg, state);
        return true;
    case IDOK:
        accept(hdlg, state);
        return true;
    default:
        return false;
    }
}

} // namespace

// Returned by reference so that installChecks can assign the editor. An empty function converts to
// false, which is how the dialog tells that none is installed.
CheckLayoutEditor& checkLayoutEditor() {
    return programPart<CheckLayoutEditor>();
}

BOOL ACCTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makeWithParameter<AccountState, Account>);
}
