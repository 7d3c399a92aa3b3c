// Cheque printing in the real program under a user's keys: a new bank transaction with a cheque
// number typed in, the question answered, the cheque written by the PDF printer.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <filesystem>

#include "main/checks/check_dialog.h"
#include "main/dialogs/account_dialog.h"
#include "main/dialogs/transaction_fields.h"
#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/printing.h"
#include "main/shell/shell_state.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/dialog.h"
#include "platform/qt/window_system.h"
#include "tests/main/shell/shell_test_support.h"
#include "tests/main/shell/user_driver.h"
#include "tests/platform/gdi/pdf_support.h"

namespace {

namespace fs = std::filesystem;
using namespace trans_ids;

bool frameActive() {
    return UserDriver::activeTitleStarts("Varnolt");
}

// Reads from whichever window is active, so a script step must first have waited for the right
// dialog.
std::string fieldText(int id) {
    char text[64] = {};
    winsys::GetDlgItemText(winsys::GetActiveWindow(), id, text, sizeof text);
    return text;
}

// Returns the first account of that name, or null if there is none. The cast relies on the
// budget's account list holding Account records.
Account* accountNamed(const char* name) {
    for (BudgetRecord* record : budget().accounts)
        if (std::strcmp(static_cast<Account*>(record)->name, name) == 0)
            return static_cast<Account*>(record);
    return nullptr;
}

// The sample budget with a cheque layout on its Checking account, saved in `folder`.
std::string sampleWithLayout(const QTemporaryDir& folder) {
    // Without the variable, the path is taken relative to the working directory.
    const char* data = std::getenv("VARNOLT_TEST_DATA");
    const fs::path sample = fs::path(data ? data : "tests/data") / "../../samples/household.bgt";
    const std::string copy = folder.filePath("household.bgt").toStdString();
    // The program state is cleared before loading and again after saving, so that the program
    // under test starts from the file and not from what this setup left in memory.
    resetProgram();
    EXPECT_EQ(openBudget(sample.c_str(), LoadOptions{false}), OpenResult::loaded);
    Account* checking = accountNamed("Checking");
    EXPECT_NE(checking, nullptr);
    if (checking) {
        // The layout's unit agrees with the iMeasure=1 in the test's settings.
        EXPECT_TRUE(checking->setCheckLayout(defaultCheckLayout(CheckUnit::hundredthInch)));
    }
    // Saved as a copy because the program later posts a transaction to it; the sample itself must
    // stay as it is.
    EXPECT_TRUE(saveBudget(copy.c_str(), nullptr));
    resetProgram();
    return copy;
}

TEST(CheckUser, ANewChequeIsPrintedAfterTheQuestion) {
    winsys::qt::ensureApplication();
    // No step of the script saves the budget, so AUTOSAVE=YES matters for the reread at the end.
    // The printer is the PDF one on FILE:, whose file question the chooser below answers.
    ScopedWinIni ini("[Varnolt]\nToolbar=NO\nPrintChecks=YES\nAUTOSAVE=YES\n"
                     "[intl]\nsShortDate=M/d/yy\niCurrDigits=2\nsDecimal=.\niMeasure=1\n"
                     "[windows]\ndevice=PDF File,PDF,FILE:\n[devices]\nPDF File=PDF,FILE:\n");
    QTemporaryDir folder;
    const std::string budgetFile = sampleWithLayout(folder);
    const QString pdf = folder.filePath("cheque.pdf");
    winsys::FileChooser previous =
        winsys::installFileChooser([pdf](winsys::OPENFILENAME& ofn, bool) {
            std::strncpy(ofn.lpstrFile, pdf.toUtf8().constData(), ofn.nMaxFile - 1);
            return winsys::TRUE;
        });
    winsys::MSG stale;
    // Empties the message queue, since the program's own loop would otherwise pick up messages
    // left from before it started.
    while (winsys::PeekMessage(&stale, nullptr, 0, 0, winsys::PM_REMOVE)) {
    }

    UserDriver user;
    // Each step has a name, a condition to wait for and an action to take once it holds. The
    // script is set up before VarnoltMain, which doesn't return until the program ends, so the
    // last steps have to leave through the File menu.
    user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_N, Qt::ControlModifier); })
        .then(
            "transaction dialog", [] { return UserDriver::activeTitle("Define Transaction"); },
            [] {
                const winsys::HWND dialog = winsys::GetActiveWindow();
                winsys::SetDlgItemText(dialog, kDescription, "New shoes");
                winsys::SetDlgItemText(dialog, kPayee, "Shoe Shop");
                winsys::SetDlgItemText(dialog, kAmount, "1234.56");
                // The user picks Checking and a category from the lists.
                winsys::SendDlgItemMessage(dialog, kAccount, winsys::CB_SETCURSEL, 0, 0);
                // CB_SETCURSEL doesn't notify the parent, so the selection change a user would
                // cause is sent by hand. The message uses the 16-bit form: the control id in
                // wParam, the control's handle and the notification code in lParam.
                winsys::SendMessage(
                    dialog, winsys::WM_COMMAND, kAccount,
                    winsys::MAKELPARAM(winsys::handleWord(winsys::GetDlgItem(dialog, kAccount)),
                                       winsys::CBN_SELCHANGE));
                winsys::SendDlgItemMessage(dialog, kCategory, winsys::CB_SETCURSEL, 0, 0);
                // The next number is offered; the user clears it to type their own.
                EXPECT_NE(fieldText(kCheckNumber), "");
                // Emptied first, so that the digits typed later stand alone, and focused because
                // key presses go to the control with the focus.
                winsys::SetDlgItemText(dialog, kCheckNumber, "");
                winsys::SetFocus(winsys::GetDlgItem(dialog, kCheckNumber));
            })
        .then(
            "the number field",
            [] {
                // Typing waits until the focus has arrived, or the digits could land in another
                // control.
                return winsys::GetFocus() ==
                       winsys::GetDlgItem(winsys::GetActiveWindow(), kCheckNumber);
            },
            [] { UserDriver::type("777"); })
        .then(
            "the number typed", [] { return fieldText(kCheckNumber) == "777"; },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the question",
            [] { return UserDriver::messageBoxSays("OK to print check on PDF File ON FILE: ?"); },
            [] { UserDriver::press(Qt::Key_Return); })
        .then(
            "the dialog gone",
            [&pdf] {
                // No active window also counts as the dialog being gone, for the reason given
                // below. The PDF may exist while printing is still under way, so the printing box
                // must have closed as well.
                return (!UserDriver::activeWindow() || frameActive()) && QFile::exists(pdf) &&
                       !printerState().printingBox;
            },
            [] {
                // Offscreen, nothing takes the activation a dialog gives up when a message box
                // closed just before it; a window manager hands it to the frame, as here.
                winsys::SetActiveWindow(shell().frame->hwnd);
            })
        .then("frame again", frameActive, [] { UserDriver::press(Qt::Key_F, Qt::AltModifier); })
        .then("file menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_X); });
    // Runs the whole program, and with it the script above, on the copied budget.
    VarnoltMain(budgetFile, winsys::SW_SHOWNORMAL);
    winsys::installFileChooser(std::move(previous));
    EXPECT_EQ(user.stuckAt(), "") << "the program stopped answering";
    EXPECT_TRUE(user.finished());

    // The typed 1234.56 must appear on the page in figures, in words and as the fraction 56/100.
    const QString page = pdfPageText(pdf, 1);
    for (const char* text :
         {"Shoe Shop", "1234.56", "One thousand two hundred thirty four", "56/100"})
        EXPECT_TRUE(page.contains(text)) << text << "\n" << page.toStdString();
    // The cheque was posted with its number.
    resetProgram();
    // The budget is read again from disk, so the check covers what was saved and not what the
    // program held in memory.
    ASSERT_EQ(openBudget(budgetFile.c_str(), LoadOptions{false}), OpenResult::loaded);
    bool posted = false;
    for (const BudgetRecord* record : budget().transactions) {
        const auto& t = static_cast<const Transaction&>(*record);
        // Number and payee must match in the same transaction; once one is found, later records
        // can't undo the result.
        posted = posted || (t.checkNumber == 777 && std::strcmp(t.payee, "Shoe Shop") == 0);
    }
    EXPECT_TRUE(posted);
    resetProgram();
}

} // namespace

namespace {

// The account dialog's Checks opens the layout dialog and its area dialog; Esc closes each.
TEST(CheckUser, EscClosesTheLayoutDialogs) {
    winsys::qt::ensureApplication();
    resetProgram();
    ScopedWinIni ini("[Varnolt]\nToolbar=NO\n[intl]\niMeasure=1\n");
    winsys::MSG stale;
    while (winsys::PeekMessage(&stale, nullptr, 0, 0, winsys::PM_REMOVE)) {
    }
    UserDriver user;
    user.then("frame", frameActive, [] { UserDriver::press(Qt::Key_A, Qt::AltModifier); })
        .then("account menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_N); })
        .then(
            "the account dialog", [] { return UserDriver::activeTitle("Define Account"); },
            [] {
                // A click on the button itself, as a user would make it. The layout dialog opens
                // on top of the account dialog, which is still there when the layout dialog
                // closes.
                EXPECT_TRUE(UserDriver::clickControl(
                    winsys::GetDlgItem(winsys::GetActiveWindow(), account_ids::kChecks)));
            })
        .then(
            "the layout dialog",
            [] { return UserDriver::activeTitleStarts("Define Check Attributes for"); },
            [] {
                // The To area, picked from the list with the keyboard, then edited.
                UserDriver::press(Qt::Key_A, Qt::AltModifier);
            })
        .then(
            "the area list",
            [] { return winsys::GetDlgCtrlID(winsys::GetFocus()) == check_ids::kAreaList; },
            [] {
                // Nothing is selected at first, so three presses move through indexes 0 and 1 to
                // 2, the To area.
                UserDriver::press(Qt::Key_Down);
                UserDriver::press(Qt::Key_Down);
                UserDriver::press(Qt::Key_Down);
            })
        .then(
            "the To area chosen",
            [] {
                // Among the default areas, a left edge of 100 belongs to the To area alone, so
                // this text shows that the selection has been taken in before Alt+V asks to edit
                // it.
                char text[16] = {};
                winsys::GetDlgItemText(winsys::GetActiveWindow(), check_ids::kAreaLeft, text,
                                       sizeof text);
                return std::string(text) == "100";
            },
            [] { UserDriver::press(Qt::Key_V, Qt::AltModifier); })
        .then(
            "the area dialog",
            [] { return UserDriver::activeTitle("Define Check Attributes for Check To Area"); },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then(
            "the layout dialog again",
            [] { return UserDriver::activeTitleStarts("Define Check Attributes for"); },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then(
            "the account dialog again", [] { return UserDriver::activeTitle("Define Account"); },
            [] { UserDriver::press(Qt::Key_Escape); })
        .then("frame again", frameActive, [] { UserDriver::press(Qt::Key_F, Qt::AltModifier); })
        .then("file menu", UserDriver::menuOpen, [] { UserDriver::press(Qt::Key_X); });
    // Starts with no budget file. The call returns once the script has closed the dialogs one by
    // one and left through the File menu.
    VarnoltMain({}, winsys::SW_SHOWNORMAL);
    EXPECT_EQ(user.stuckAt(), "");
    EXPECT_TRUE(user.finished());
}

} // namespace
