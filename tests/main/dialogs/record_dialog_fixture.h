/*
 * Sets up and clears away the program state that the dialog tests share, and offers helpers that
 * act on a dialog and read it back. SetUp resets the budget and shell, loads the resources, fixes
 * today's date and redirects help requests into a list. A test then adds accounts, categories and
 * transactions, opens a dialog with `open`, and works it with synchronous messages, so results can
 * be checked right after each call. TearDown undoes this in an order that keeps the budget and the
 * resources alive until the dialogs are gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/shell_state.h"
#include "platform/core/scripted_prompts.h"
#include "platform/gui/dialog.h"
#include "platform/gui/help.h"
#include "platform/qt/window_system.h"

// A budget, the English resources and scripted prompts for driving the record dialogs as a
// user would: the dialog is made from its template and its controls are set and clicked
// through messages. A dialog ended with EndDialog is hidden.
class RecordDialogTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp early and skips the test body, but TearDown still runs. Today
    // is fixed at March 16, 1995, so that checks against the current date give the same result on
    // any day.
    void SetUp() override {
        winsys::qt::ensureApplication();
        resetProgram();
        resetShell();
        shell().resources = winsys::LoadLibrary("VNRSCENU");
        ASSERT_NE(shell().resources, nullptr);
        ASSERT_TRUE(messages().load(shell().resources));
        prompts_->setToday(1995, 3, 16);
        // Help requests are recorded instead of shown. The function holds `this`, so TearDown has
        // to put the old viewer back before the fixture goes away.
        oldViewer_ = winsys::installHelpViewer(
            [this](winsys::HWND, const char*, winsys::UINT command, std::uintptr_t data) {
                help_.push_back({command, data});
                return winsys::TRUE;
            });
    }
    // Dialogs go first, since their procedures may still refer to records and resources. The
    // library is freed before resetShell, while the shell still holds its handle.
    void TearDown() override {
        for (winsys::HWND dialog : dialogs_)
            if (winsys::IsWindow(dialog))
                winsys::DestroyWindow(dialog);
        winsys::installHelpViewer(oldViewer_);
        budget().clear();
        // Null when loading failed in SetUp.
        if (shell().resources)
            winsys::FreeLibrary(shell().resources);
        resetShell();
    }

    // Creates the dialog modeless, so the call returns and the test can go on sending messages.
    // `parameter` reaches the procedure as the lParam of WM_INITDIALOG and has to stay valid as
    // long as the dialog uses it. The handle is kept for TearDown, because an ended dialog is
    // hidden but not destroyed.
    winsys::HWND open(const char* templateName, winsys::DLGPROC proc, void* parameter) {
        winsys::HWND dialog =
            winsys::CreateDialogParam(shell().resources, templateName, nullptr, proc,
                                      reinterpret_cast<winsys::LPARAM>(parameter));
        EXPECT_NE(dialog, nullptr) << templateName;
        dialogs_.push_back(dialog);
        return dialog;
    }
    static void setText(winsys::HWND dialog, int id, const char* text) {
        winsys::SetDlgItemText(dialog, id, text);
    }
    // Returns at most 255 characters; longer text is cut, so a test of long text needs a buffer of
    // its own.
    static std::string text(winsys::HWND dialog, int id) {
        char buffer[256] = {};
        winsys::GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    // SendMessage returns only after the dialog procedure has handled the command, so its effects
    // can be checked on the next line. The default code 0 is that of a button click.
    static void command(winsys::HWND dialog, int id, winsys::WORD code = 0) {
        winsys::HWND control = winsys::GetDlgItem(dialog, id);
        // As the window system sends it: the id in wParam, handle and notification in lParam.
        winsys::SendMessage(dialog, winsys::WM_COMMAND, static_cast<winsys::WPARAM>(id),
                            winsys::MAKELPARAM(winsys::handleWord(control), code));
    }
    // Clicks a radio button of the group first..last, as the user's click checks it.
    static void choose(winsys::HWND dialog, int first, int last, int id) {
        // This only moves the check mark; the dialog learns of the choice from the command that
        // follows.
        winsys::CheckRadioButton(dialog, first, last, id);
        command(dialog, id);
    }
    static bool checked(winsys::HWND dialog, int id) {
        return winsys::IsDlgButtonChecked(dialog, id) != 0;
    }
    static bool ended(winsys::HWND dialog) { return !winsys::IsWindowVisible(dialog); }
    static bool shown(winsys::HWND dialog, int id) {
        return winsys::IsWindowVisible(winsys::GetDlgItem(dialog, id)) != 0;
    }
    static bool enabled(winsys::HWND dialog, int id) {
        return winsys::IsWindowEnabled(winsys::GetDlgItem(dialog, id)) != 0;
    }
    // The control with the focus, once the platform has delivered the activation and focus
    // changes the last action asked for.
    static int focusedId() {
        pump();
        return winsys::GetDlgCtrlID(winsys::GetFocus());
    }
    static void pump() {
        winsys::MSG msg;
        // PeekMessage returns at once when the queue is empty, which ends the loop where
        // GetMessage would wait.
        while (winsys::PeekMessage(&msg, nullptr, 0, 0, winsys::PM_REMOVE)) {
            winsys::TranslateMessage(&msg);
            winsys::DispatchMessage(&msg);
        }
    }
    // Reads all lines of a list box or a combo box. The two answer to different messages, so the
    // control's class name decides which set is sent.
    static std::vector<std::string> lines(winsys::HWND dialog, int id) {
        winsys::HWND control = winsys::GetDlgItem(dialog, id);
        char name[16] = {};
        winsys::GetClassName(control, name, sizeof name);
        const bool combo = std::string(name) == "COMBOBOX" || std::string(name) == "ComboBox";
        std::vector<std::string> out;
        const auto count =
            winsys::SendMessage(control, combo ? winsys::CB_GETCOUNT : winsys::LB_GETCOUNT, 0, 0);
        // The count is signed: an error result of -1 gives an empty list.
        for (winsys::LRESULT i = 0; i < count; ++i) {
            char line[256] = {};
            winsys::SendMessage(control, combo ? winsys::CB_GETLBTEXT : winsys::LB_GETTEXT,
                                static_cast<winsys::WPARAM>(i),
                                reinterpret_cast<winsys::LPARAM>(line));
            out.emplace_back(line);
        }
        return out;
    }
    // Setting the selection by message sends the dialog no notification; it finds the line when a
    // later command makes it look.
    static void selectLine(winsys::HWND dialog, int id, int index) {
        winsys::SendDlgItemMessage(dialog, id, winsys::LB_SETCURSEL,
                                   static_cast<winsys::WPARAM>(index), 0);
    }
    static void selectLines(winsys::HWND dialog, int id, int from, int to) {
        for (int i = from; i < to; ++i)
            winsys::SendDlgItemMessage(dialog, id, winsys::LB_SETSEL, winsys::TRUE, i);
    }
    // The texts of the boxes shown so far, in order. Tests that open several dialogs clear
    // prompts_ between them to see only the latest.
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& box : prompts_->boxes())
            out.push_back(box.text);
        return out;
    }

    // Ids come from one counter shared by accounts, categories and transactions, so no two records
    // made here have the same id. Balances are in cents: 100000 is 1000.00.
    Account* addAccount(const char* name, std::int16_t kind, std::int32_t balance = 0) {
        Budget& b = budget();
        auto* account = b.make<Account>(++b.idCounter, kind, name, "", DollarAmount(balance));
        account->insertInto(b.accounts);
        return account;
    }
    template <class T = Category>
    T* addCategory(const char* name, std::int16_t kind, std::int32_t monthlyBudget = 0) {
        Budget& b = budget();
        auto* category = b.make<T>(++b.idCounter, kind, name, "", DollarAmount(monthlyBudget));
        category->insertInto(b.categories);
        return category;
    }
    // Adds a transaction and posts it, so the account's balance changes too. The fields are set
    // before insertInto because the list is kept in date order, and before `post`, which works
    // from the finished record.
    Transaction* addTransaction(const char* description, const Date& date, std::int16_t kind,
                                std::int32_t amount, std::int16_t accountId,
                                std::int16_t categoryId, std::int16_t checkNumber = -1) {
        Budget& b = budget();
        auto* t = b.make<Transaction>();
        t->id = ++b.idCounter;
        t->setDescription(description);
        t->date = date;
        t->kind = kind;
        t->amount = DollarAmount(amount);
        t->accountId = accountId;
        t->categoryId = categoryId;
        t->checkNumber = checkNumber;
        t->insertInto(b.transactions);
        post(*t);
        return t;
    }

    winsys::ScopedScriptedPrompts prompts_;
    std::vector<std::pair<winsys::UINT, std::uintptr_t>> help_;

private:
    winsys::HelpViewer oldViewer_;
    // Every dialog made by `open`, ended or not, for TearDown to destroy.
    std::vector<winsys::HWND> dialogs_;
};
