#pragma once

#include <QCoreApplication>

#include <string>
#include <vector>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/transaction_dialog.h"
#include "main/dialogs/transaction_fields.h"
#include "main/document/dates.h"
#include "modal_driver.h"
#include "record_dialog_fixture.h"

// A budget with a bank account (last cheque 1003), a cash account, a credit card, two expense
// categories and an income category; today is 16 March 1995.
class TransactionDialogTest : public RecordDialogTest {
protected:
    void SetUp() override {
        RecordDialogTest::SetUp();
        resetEntryMemory();
        checking_ = addAccount("Checking", Account::kBank, 10000);
        checking_->lastCheckNumber = 1003;
        wallet_ = addAccount("Wallet", Account::kCash, 3000);
        visa_ = addAccount("Visa", Account::kCreditCard);
        food_ = addCategory("Food", CategoryBase::kExpense, 50000);
        household_ = addCategory("Household", CategoryBase::kExpense);
        salary_ = addCategory("Salary", CategoryBase::kIncome);
    }

    winsys::HWND openTransaction(Transaction& transaction) {
        BudgetRecord* record = &transaction;
        return open("VARNOLT_TRANS", TRANSPROC, record);
    }

    static std::string shortDate(const Date& date) {
        char text[Date::kShortTextSize] = {};
        date.get_date(text);
        return text;
    }
    // The lines of a record list without their icon and colour markers.
    static std::vector<std::string> names(winsys::HWND dialog, int id) {
        std::vector<std::string> out;
        for (const std::string& line : lines(dialog, id))
            out.push_back(splitRecordLine(line).text);
        return out;
    }
    // Chooses the line of record `name` in a drop-down list, as a click on it does.
    static void pick(winsys::HWND dialog, int id, const std::string& name) {
        const std::vector<std::string> shown = names(dialog, id);
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == name) {
                winsys::SendDlgItemMessage(dialog, id, winsys::CB_SETCURSEL, i, 0);
                command(dialog, id, winsys::CBN_SELCHANGE);
                return;
            }
        ADD_FAILURE() << name << " is not listed in " << id;
    }
    static std::string picked(winsys::HWND dialog, int id) {
        const auto index = winsys::SendDlgItemMessage(dialog, id, winsys::CB_GETCURSEL, 0, 0);
        if (index < 0)
            return {};
        return names(dialog, id).at(static_cast<std::size_t>(index));
    }
    static void unpick(winsys::HWND dialog, int id) {
        winsys::SendDlgItemMessage(dialog, id, winsys::CB_SETCURSEL,
                                   static_cast<winsys::WPARAM>(-1), 0);
    }
    // A bank expense of 25.00 to the grocer, cheque 1005, ready for OK.
    static void fillExpense(winsys::HWND dialog) {
        using namespace trans_ids;
        pick(dialog, kAccount, "Checking");
        pick(dialog, kCategory, "Food");
        setText(dialog, kDescription, "Groceries");
        setText(dialog, kPayee, "Grocer");
        setText(dialog, kAmount, "25.00");
        setText(dialog, kCheckNumber, "1005");
    }
    // The focus once the window system has caught up with the activation that moving it asks.
    static int focusedId() {
        QCoreApplication::processEvents();
        return RecordDialogTest::focusedId();
    }
    std::string lastBox() { return boxTexts().empty() ? std::string() : boxTexts().back(); }

    Account* checking_ = nullptr;
    Account* wallet_ = nullptr;
    Account* visa_ = nullptr;
    Category* food_ = nullptr;
    Category* household_ = nullptr;
    Category* salary_ = nullptr;
};
