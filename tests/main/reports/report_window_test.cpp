/*
 * Runs report windows and the report dialog inside a started program, with real messages, printing
 * to PDF files and a scripted clock and message boxes. The fixture starts the shell, installs the
 * reports and builds a small budget from source text; tests then send commands, keys or mouse
 * events and inspect the windows found among the frame's children. Posted messages have to be
 * pumped before results are checked. Shell, options, budget, fonts and the installed choosers are
 * global, so they are set up and put back around each test. The dialog fixture builds on the
 * window fixture and works the dialog through its control numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/budget_source.h"
#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/reports/install.h"
#include "main/reports/report_dialog.h"
#include "main/reports/report_font.h"
#include "main/reports/report_window.h"
#include "main/shell/application.h"
#include "main/shell/frame_window.h"
#include "main/shell/settings.h"
#include "main/shell/shell_state.h"
#include "platform/core/profile.h"
#include "platform/core/scripted_prompts.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/dialog.h"
#include "platform/gui/font_dialog.h"
#include "platform/gui/help.h"
#include "platform/gui/printing.h"
#include "tests/main/shell/shell_test_support.h"

using namespace winsys;
namespace fs = std::filesystem;

namespace {

constexpr const char* kBudget = R"(
category expense "Groceries" 400.00 2 "Food"
category expense "Rent" 1000.00 1 "Rent"
account bank "Checking" 2000.00 "Bank"
account card "Visa" 0.00 "Card"
expense 2026-07-01 "Checking" "Rent" 1000.00 "July rent"
expense 2026-07-02 "Visa" "Groceries" 30.00 "Apples"
expense 2026-07-03 "Visa" "Groceries" 12.00 "Pears"
)";

// Each test gets a running shell, the budget above and July 20, 2026 as today's date.
class ReportWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Expected texts such as "7/1/26" and "42.00" follow from this date order, the two
        // currency digits and the decimal point, so the profile is in place before the program
        // starts.
        ini_ =
            std::make_unique<ScopedWinIni>("[intl]\nsShortDate=M/d/yy\niCurrDigits=2\nsDecimal=.\n"
                                           "[Varnolt]\nSHOWTOOLBAR=NO\n");
        // The new dialog's end date 7/20/26 and the reference month of a plain window come from
        // this day.
        prompts_->setToday(2026, 7, 20);
        resetProgram();
        shellSettings() = ShellSettings();
        resetReportDialogMemory();
        // The process id keeps the directories of test programs running at the same time apart.
        dir_ = fs::temp_directory_path() / ("varnolt-reports-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        oldViewer_ =
            installHelpViewer([](HWND, const char*, UINT, std::uintptr_t) { return TRUE; });
        // The lambda reads pdf_ when a file is asked for, not now, so a test sets the path shortly
        // before it prints. It holds the fixture's address, which is why TearDown puts the old
        // chooser back.
        oldChooser_ = installFileChooser([this](OPENFILENAME& ofn, bool) {
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", pdf_.c_str());
            return TRUE;
        });
        ASSERT_TRUE(startVarnolt({}, SW_SHOW));
        installReports();
        newBudget(false);
        // An error in the source text is reported with its message, but the set-up goes on, so one
        // run shows all of them.
        for (const SourceError& error : buildBudgetFromSource(kBudget))
            ADD_FAILURE() << error.message;
        pump();
    }
    void TearDown() override {
        // The shell ends first and its remaining messages are delivered while the fonts and the
        // replaced viewer and chooser are still there; these go afterwards.
        endVarnolt();
        pump();
        reportFonts().clear();
        installHelpViewer(oldViewer_);
        installFileChooser(oldChooser_);
        unsetenv("VARNOLT_TODAY");
        // With an error code remove_all does not throw on a file system error, so a directory that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    static void pump() {
        MSG msg;
        // PeekMessage returns when the queue is empty instead of waiting, so the loop ends once
        // all waiting messages are handled. WM_QUIT is dropped: it belongs to no window, and the
        // test itself decides when to stop.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // SendMessage returns after the frame has handled the command; the pump then delivers whatever
    // the command posted, so callers can check the outcome at once.
    void send(int command) {
        SendMessage(shell().frame->hwnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
        pump();
    }
    // Child windows of other kinds are left out. The list keeps the frame's order, and the tests
    // take its last entry for the window opened latest.
    std::vector<ReportWindow*> reportWindows() {
        std::vector<ReportWindow*> found;
        for (MdiChildWindow* child : shell().frame->children())
            if (auto* report = dynamic_cast<ReportWindow*>(child))
                found.push_back(report);
        return found;
    }
    // A transaction report of July in a new window.
    ReportWindow* openTransactionReport(bool detail) {
        auto settings = std::make_unique<TransactionReportParameters>("July");
        settings->rangeStart = Date(7, 1, 2026);
        settings->rangeEnd = Date(7, 31, 2026);
        settings->byCategory = 1;
        settings->showDetail = detail ? 1 : 0;
        EXPECT_EQ(settings->generate(nullptr), 1);
        // The open window goes on using these settings, as reportParameters() shows, so the
        // pointer lets go of them instead of deleting them at the end of this function.
        settings.release();
        pump();
        return reportWindows().back();
    }
    // `count` grocery expenses of one July day, paid by card.
    void addGroceries(int count, int day, const std::string& name) {
        Budget& b = budget();
        for (int i = 0; i < count; ++i) {
            auto* t = b.make<Transaction>();
            ASSERT_NE(t, nullptr);
            t->kind = Transaction::kExpense;
            t->date = Date(7, static_cast<std::int8_t>(day), 2026);
            // Numbers start at 100, so 60 calls for "Item" give "Item 100" to "Item 159":
            // different descriptions of equal length.
            t->setDescription((name + " " + std::to_string(100 + i)).c_str());
            // Amounts count cents, so each expense is 1.00.
            t->amount = DollarAmount(100);
            t->accountId = b.accounts.findByKey("Visa")->id;
            t->categoryId = b.categories.findByKey("Groceries")->id;
            ASSERT_EQ(t->insertInto(b.transactions), 1);
        }
    }
    std::string clipboard() {
        std::string text;
        OpenClipboard(nullptr);
        GetClipboardData(CF_TEXT, text);
        CloseClipboard();
        // The clipboard text may carry its closing zero as a last character; dropping it lets the
        // result compare equal to a plain string.
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        return text;
    }
    // Counts the page objects in the raw bytes, which works as long as the file writes "/Type
    // /Page" uncompressed and with one space. A file that cannot be opened reads as empty and
    // gives 0.
    int pdfPages(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        const std::string bytes = all.str();
        int pages = 0;
        // The page tree's "/Type /Pages" begins with the same eleven characters, so the twelfth is
        // compared before a match counts as a page.
        for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
             at = bytes.find("/Type /Page", at + 1))
            if (bytes.compare(at, 12, "/Type /Pages") != 0)
                ++pages;
        return pages;
    }

    std::unique_ptr<ScopedWinIni> ini_;
    ScopedScriptedPrompts prompts_;
    fs::path dir_;
    std::string pdf_;
    HelpViewer oldViewer_;
    FileChooser oldChooser_;
};

TEST_F(ReportWindowTest, AccountsRebuildsItsWindowUntilTheWindowIsRetitled) {
    send(cmd::kAccountsReport);
    ASSERT_EQ(reportWindows().size(), 1u);
    ReportWindow* first = reportWindows().front();
    EXPECT_STREQ(first->title, "Account Balance Report");
    // Running the command again must replace the items; if it appended them, the count would
    // double.
    const std::size_t items = first->items().items().size();
    send(cmd::kAccountsReport);
    ASSERT_EQ(reportWindows().size(), 1u);
    EXPECT_EQ(first->items().items().size(), items);

    // The new title no longer matches the report's standard one, so the next command opens a
    // second window and leaves this one as it is.
    first->setTitle("Balances");
    send(cmd::kAccountsReport);
    ASSERT_EQ(reportWindows().size(), 2u);
    EXPECT_STREQ(reportWindows().back()->title, "Account Balance Report");
    EXPECT_STREQ(first->title, "Balances");
}

TEST_F(ReportWindowTest, AutoReportShowsTheNewBalanceAfterATransaction) {
    // With this option on, carrying out the transaction command also brings up the balance report,
    // which no line of the test asks for itself.
    options().autoReport = true;
    // Transaction New, as the transaction dialog would carry it out.
    shell().commands[cmd::kNewTransaction] = [](FrameWindow&, int) {
        auto* t = budget().make<Transaction>();
        t->kind = Transaction::kExpense;
        t->date = Date(7, 10, 2026);
        t->setDescription("Shoes");
        t->amount = DollarAmount(5000);
        t->accountId = budget().accounts.findByKey("Checking")->id;
        t->categoryId = budget().categories.findByKey("Groceries")->id;
        t->insertInto(budget().transactions);
        // Inserting puts the transaction in the list; posting carries its amount to the balance
        // that the report shows.
        post(*t);
    };
    auto balanceShown = [this](const std::string& text) {
        for (const ReportItem& item : reportWindows().front()->items().items())
            if (item.text == text)
                return true;
        return false;
    };
    send(cmd::kNewTransaction);
    ASSERT_EQ(reportWindows().size(), 1u);
    // Checking starts at 2000.00 and the July rent takes 1000.00; the first shoes leave 950.00,
    // the second 900.00. The second time the open window is rebuilt, so the count stays at one.
    EXPECT_TRUE(balanceShown("950.00"));
    send(cmd::kNewTransaction);
    ASSERT_EQ(reportWindows().size(), 1u);
    EXPECT_TRUE(balanceShown("900.00"));
}

TEST_F(ReportWindowTest, RefreshKeepsTheCaptionAndRebuildsFromCurrentData) {
    ReportWindow* window = openTransactionReport(true);
    // The window is made the active child first, because the refresh command goes to the frame and
    // names no window.
    SendMessage(shell().frame->mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->hwnd),
                0);
    // Changes the title in the settings, not the window's caption. After the refresh the caption
    // is still "July", while the first line of the report reads "Renamed".
    window->reportParameters()->setTitle("Renamed");
    auto* pears = budget().transactions.findByKey("Pears");
    ASSERT_NE(pears, nullptr);
    // The open window was built with this transaction, so its line can disappear just by a rebuild
    // from the list.
    pears->removeFrom(budget().transactions);
    send(cmd::kRefreshWindow);
    EXPECT_STREQ(window->title, "July");
    bool found = false;
    for (const ReportItem& item : window->items().items()) {
        EXPECT_NE(item.text, "Pears");
        found = found || item.text == "Renamed";
    }
    EXPECT_TRUE(found);
}

TEST_F(ReportWindowTest, ScrollingReachesTheLastRowAndKeysSelectItems) {
    // Sixty more rows than the budget gives by itself make the report taller than a window of 300
    // pixels; without them there would be nothing to scroll.
    addGroceries(60, 5, "Item");
    ReportWindow* window = openTransactionReport(true);
    MoveWindow(window->hwnd, 0, 0, 400, 300, TRUE);
    pump();
    // A reference to the window's live state, so every check below sees the position after the
    // latest key.
    const ReportScroll& s = window->scroll();
    ASSERT_GT(s.visibleRows, 0);
    ASSERT_GT(s.maxRow, s.visibleRows);
    int low = -1;
    int high = -1;
    GetScrollRange(window->hwnd, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    // The range ends where the last screenful begins: 70 rows with 20 visible would give 0 to 50.
    EXPECT_EQ(high, s.maxRow - s.visibleRows);

    window->keyPressed(VK_END);
    // End goes one row beyond the end of that range, so with 70 rows and 20 visible vScroll
    // becomes 51.
    EXPECT_EQ(s.vScroll, s.maxRow - s.visibleRows + 1);
    window->keyPressed(VK_HOME);
    EXPECT_EQ(s.vScroll, 0);
    // Page Down moves by a full screen from row 0, so vScroll equals visibleRows, and one line up
    // then takes a single row off.
    window->keyPressed(VK_NEXT);
    EXPECT_EQ(s.vScroll, s.visibleRows);
    window->verticalScroll(SB_LINEUP, 0);
    EXPECT_EQ(s.vScroll, s.visibleRows - 1);
    EXPECT_EQ(GetScrollPos(window->hwnd, SB_VERT), s.vScroll);
    window->verticalScroll(SB_TOP, 0);

    // With nothing selected the index is -1, so the first Tab reaches item 0 and the second item
    // 1; Escape goes back to -1.
    window->keyPressed(VK_TAB);
    EXPECT_EQ(window->items().selected(), 0);
    window->keyPressed(VK_TAB);
    EXPECT_EQ(window->items().selected(), 1);
    EXPECT_TRUE(window->items().items()[1].chosen);
    window->keyPressed(VK_ESCAPE);
    EXPECT_EQ(window->items().selected(), -1);
}

TEST_F(ReportWindowTest, DoubleClickOnASummaryLineOpensADetailReportBelowTheClick) {
    ReportWindow* summary = openTransactionReport(false);
    const std::size_t before = summary->items().items().size();
    int line = -1;
    for (std::size_t i = 0; i < summary->items().items().size(); ++i)
        if (summary->items().items()[i].text == "Groceries")
            line = static_cast<int>(i);
    ASSERT_GE(line, 0);
    const ReportItem& item = summary->items().items()[static_cast<std::size_t>(line)];
    // Aims at the middle of the line's row and half a column in from the left. For row 3 and a
    // line height of 16 that is y = 48 + 8 = 56. The sum leaves out the scroll position, so it
    // holds for a window that is still at the top.
    const POINT at{summary->columnWidth() / 2,
                   item.row * summary->lineHeight() + summary->lineHeight() / 2};
    EXPECT_TRUE(summary->mouseEvent(WM_LBUTTONDBLCLK, at));
    pump();
    ASSERT_EQ(reportWindows().size(), 2u);
    ReportWindow* detail = reportWindows().back();
    EXPECT_STREQ(detail->title, "Transaction Detail Report");
    auto* settings = dynamic_cast<TransactionReportParameters*>(detail->reportParameters());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->selection, budget().categories.findByKey("Groceries")->id);
    EXPECT_EQ(settings->showDetail, 1);
    // The detail report covers the clicked category alone, so the rent, which lies in the same
    // date range, must not appear in it.
    bool rent = false;
    for (const ReportItem& piece : detail->items().items())
        rent = rent || piece.text == "July rent";
    EXPECT_FALSE(rent);
    // Drilling down works on settings of its own; the window that was clicked keeps its lines and
    // its title.
    EXPECT_EQ(summary->items().items().size(), before);
    EXPECT_STREQ(summary->title, "July");
}

TEST_F(ReportWindowTest, ClipboardHoldsTheReportAsTabSeparatedRows) {
    ReportWindow* window = openTransactionReport(false);
    SendMessage(shell().frame->mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->hwnd),
                0);
    send(cmd::kClipboard);
    // Apples at 30.00 and pears at 12.00 make 42.00 for Groceries, and the rent brings the total
    // to 1042.00. Tabs separate the cells, CR LF the rows; the empty row after the date range is
    // kept, and the last row has no line end.
    EXPECT_EQ(clipboard(), "July\r\n7/1/26 through 7/31/26\r\n\r\nGroceries\t42.00\r\n"
                           "Rent\t1000.00\r\nGrand Total:\t1042.00");
}

TEST_F(ReportWindowTest, PrintingFillsAPageForEveryScreenfulOfRows) {
    addGroceries(150, 6, "Line");
    ReportWindow* window = openTransactionReport(true);
    // Set before printing starts, because the file chooser hands out this path when the "FILE:"
    // port asks for one.
    pdf_ = (dir_ / "july.pdf").string();
    printWindow(*window, "PDF File ON FILE:", shell().resources);
    pump();
    ASSERT_TRUE(fs::exists(pdf_));
    // Some 170 rows do not fit one page of a 10-point font.
    EXPECT_GE(pdfPages(pdf_), 2);

    // A second path keeps the pages of the two reports apart. The balance report has a few rows
    // for two accounts and so fits on one page.
    pdf_ = (dir_ / "balances.pdf").string();
    send(cmd::kAccountsReport);
    printWindow(*reportWindows().back(), "PDF File ON FILE:", shell().resources);
    pump();
    EXPECT_EQ(pdfPages(pdf_), 1);
}

TEST_F(ReportWindowTest, MemorizeStoresACopyOnceAndRecallBuildsFromIt) {
    ReportWindow* window = openTransactionReport(false);
    SendMessage(shell().frame->mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window->hwnd),
                0);
    // Cleared first, since building the budget may have set it; a true value afterwards then comes
    // from memorizing.
    budget().modified = false;
    send(cmd::kMemorizeWindow);
    ASSERT_EQ(budget().memorizedReports.size(), 1);
    EXPECT_TRUE(budget().modified);
    auto* stored =
        dynamic_cast<TransactionReportParameters*>(budget().memorizedReports.recordAt(0));
    ASSERT_NE(stored, nullptr);
    // The list holds a copy, not the window's own settings, so closing the window cannot take the
    // memorized report with it.
    EXPECT_NE(stored, window->reportParameters());
    EXPECT_STREQ(stored->title, "July");
    EXPECT_EQ(stored->byCategory, 1);

    // The window still has the title "July", which the list now contains, so the second attempt
    // ends in a message box and adds nothing.
    send(cmd::kMemorizeWindow);
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    ASSERT_FALSE(prompts_->boxes().empty());
    EXPECT_EQ(prompts_->boxes().back().text, "Duplicate Description");

    // The memorized settings outlive the window, and recalling them builds from a copy.
    SendMessage(window->hwnd, WM_CLOSE, 0, 0);
    pump();
    EXPECT_TRUE(reportWindows().empty());
    EXPECT_EQ(stored->runCopy(), 1);
    pump();
    ASSERT_EQ(reportWindows().size(), 1u);
    // If the recalled window used the stored record itself, changes made through the window would
    // reach the memorized report.
    EXPECT_NE(reportWindows().front()->reportParameters(), stored);
}

TEST_F(ReportWindowTest, AFontTwiceAsHighMovesEveryLaterRowDownByOne) {
    ReportWindow* window = openTransactionReport(false);
    FontChooser previous = installFontChooser([window](CHOOSEFONT& cf) {
        // A positive height is the cell height: twice the line of the window font.
        cf.lpLogFont->lfHeight = static_cast<std::int16_t>(2 * window->lineHeight());
        cf.rgbColors = RGB(0, 0, 255);
        return TRUE;
    });
    // A reference, so the checks after the double click see the changed items, while lastRow keeps
    // the number from before it.
    const auto& items = window->items().items();
    const int lastRow = items.back().effectiveRow();
    // The title, on row 0.
    EXPECT_FALSE(window->mouseEvent(WM_RBUTTONDBLCLK, POINT{30 * window->columnWidth(), 2}));
    // Put back before the first ASSERT, which could leave the test early and let later tests call
    // a lambda that points to this window.
    installFontChooser(previous);
    ASSERT_NE(items.front().itemFont, nullptr);
    EXPECT_EQ(items.front().lineSpan, 2);
    EXPECT_EQ(items.front().colour, RGB(0, 0, 255));
    EXPECT_EQ(items.front().effectiveRow(), 0);
    // The title now covers rows 0 and 1, so the item that was on row 1 moves to 2. Later items
    // move by the same one row, not by one more each.
    EXPECT_EQ(items[1].effectiveRow(), 2);
    EXPECT_EQ(items.back().effectiveRow(), lastRow + 1);
}

TEST_F(ReportWindowTest, ATrendsWindowCountsMonthsFromItsStart) {
    TrendsParameters settings("Trends");
    settings.rangeStart = Date(1, 15, 2026);
    // The start of the settings' range counts, not the date passed last: from January 2026, two
    // months on is March and one month back is December 2025. The day becomes the first of the
    // month.
    TrendsReportWindow withSettings(nullptr, "Trends", &settings, Date(6, 9, 2025));
    EXPECT_EQ(withSettings.referenceMonth(2), Date(3, 1, 2026));
    EXPECT_EQ(withSettings.referenceMonth(-1), Date(12, 1, 2025));
    // Without settings the date argument is the start: June 2025 and one month give July 1, 2025.
    TrendsReportWindow alone(nullptr, "Trends", nullptr, Date(6, 9, 2025));
    EXPECT_EQ(alone.referenceMonth(1), Date(7, 1, 2025));
    // A window that is not a trends window ignores the offset and answers with today's date.
    ReportWindow plain(nullptr, "Plain", nullptr);
    EXPECT_EQ(plain.referenceMonth(5), Date(7, 20, 2026));
}

// Opens the dialog without a modal loop, so a test can set controls, send commands and read texts
// while it stays open.
class ReportDialogTest : public ReportWindowTest {
protected:
    HWND open(TransactionReportParameters* settings, int flag) {
        // Lives in the fixture and not on the stack, because the dialog receives its address and
        // may still use it after this function has returned. A second call overwrites it.
        request_ = ReportDialogRequest{settings, flag};
        HWND dialog = CreateDialogParam(shell().resources, "VARNOLT_REPORT", nullptr, REPORTPROC,
                                        reinterpret_cast<LPARAM>(&request_));
        EXPECT_NE(dialog, nullptr);
        dialogs_.push_back(dialog);
        return dialog;
    }
    void TearDown() override {
        // Dialogs that OK has already closed are skipped; the rest go before the base class ends
        // the program they belong to.
        for (HWND dialog : dialogs_)
            if (IsWindow(dialog))
                DestroyWindow(dialog);
        ReportWindowTest::TearDown();
    }
    // The buffer cuts longer texts off at 127 characters.
    static std::string text(HWND dialog, int id) {
        char buffer[128] = {};
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    // Sends what a control sends when clicked: its id with notification code 0, and its handle in
    // lParam. No click takes place, so a test sets check marks and radio buttons itself.
    static void command(HWND dialog, int id) {
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                    MAKELPARAM(handleWord(GetDlgItem(dialog, id)), 0));
    }
    static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }

    ReportDialogRequest request_;
    std::vector<HWND> dialogs_;
};

TEST_F(ReportDialogTest, ANewReportStartsWithThisMonthAndBuildsOnOk) {
    // Null settings ask for a new report. Its range runs from the first of the month to today,
    // which is July 20 here.
    HWND dialog = open(nullptr, 0);
    EXPECT_EQ(text(dialog, 16), "Transaction Summary Report");
    EXPECT_EQ(text(dialog, 12), "7/1/26");
    EXPECT_EQ(text(dialog, 13), "7/20/26");
    EXPECT_TRUE(checked(dialog, 14)); // Expenses
    EXPECT_TRUE(checked(dialog, 7));  // by Account
    EXPECT_TRUE(checked(dialog, 4));  // Screen
    EXPECT_FALSE(checked(dialog, 3));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 9)));
    EXPECT_EQ(text(dialog, 10), "Select Account");

    // Control 17 moves the start date one day on, from 7/1/26 to 7/2/26.
    command(dialog, 17);
    EXPECT_EQ(text(dialog, 12), "7/2/26");
    // July has no 32nd day, so OK stops at the message and builds nothing; the dialog stays usable
    // for the corrected date.
    SetDlgItemText(dialog, 13, "7/32/26");
    command(dialog, 1);
    EXPECT_EQ(prompts_->boxes().back().text, "Invalid End Date");
    EXPECT_TRUE(reportWindows().empty());

    SetDlgItemText(dialog, 13, "7/31/26");
    CheckDlgButton(dialog, 3, BST_CHECKED);
    command(dialog, 1);
    pump();
    ASSERT_EQ(reportWindows().size(), 1u);
    auto* settings =
        dynamic_cast<TransactionReportParameters*>(reportWindows().front()->reportParameters());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->showDetail, 1);
    EXPECT_EQ(settings->rangeStart, Date(7, 2, 2026));

    // The next new dialog remembers the dates and the detail switch, but not the title.
    HWND again = open(nullptr, 0);
    EXPECT_EQ(text(again, 12), "7/2/26");
    EXPECT_EQ(text(again, 13), "7/31/26");
    EXPECT_TRUE(checked(again, 3));
    EXPECT_EQ(text(again, 16), "Transaction Summary Report");
}

TEST_F(ReportDialogTest, OkWithPrinterPrintsAndLeavesTheDialogOpen) {
    HWND dialog = open(nullptr, 0);
    // The first call moves the mark within the radio group 4 to 5; the command after it tells the
    // dialog, which then shows the printer list.
    CheckRadioButton(dialog, 4, 5, 5);
    command(dialog, 5);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 9)));
    EXPECT_EQ(text(dialog, 11), "Select Printer");
    // The -1 starts the search at the top of the list, and the whole name must match. CB_ERR is
    // negative, so the check below also catches a printer that is not listed.
    const LRESULT pdfPrinter =
        SendDlgItemMessage(dialog, 9, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("PDF File ON FILE:"));
    ASSERT_GE(pdfPrinter, 0);
    SendDlgItemMessage(dialog, 9, CB_SETCURSEL, static_cast<WPARAM>(pdfPrinter), 0);
    pdf_ = (dir_ / "printed.pdf").string();
    command(dialog, 1);
    pump();
    EXPECT_TRUE(fs::exists(pdf_));
    EXPECT_TRUE(reportWindows().empty());
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The dialog's choices are remembered once OK has printed, even though the dialog has not
    // closed.
    EXPECT_EQ(reportDialogMemory().toPrinter, 1);
    EXPECT_STREQ(reportDialogMemory().printerName, "PDF File ON FILE:");

    // Going back to the screen hides the printer list again and empties its label.
    command(dialog, 4);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 9)));
    EXPECT_EQ(text(dialog, 11), "");
}

TEST_F(ReportDialogTest, MemorizeTwiceWithOneTitleIsRefused) {
    HWND dialog = open(nullptr, 0);
    budget().modified = false;
    // Control 104 memorizes the dialog's values under its title. The title stays the same, so the
    // second attempt meets the first record.
    command(dialog, 104);
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    EXPECT_TRUE(budget().modified);
    command(dialog, 104);
    EXPECT_EQ(budget().memorizedReports.size(), 1);
    EXPECT_EQ(prompts_->boxes().back().text, "Duplicate Description");
    EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(ReportDialogTest, RecreateCopiesTheValuesIntoTheGivenSettings) {
    // These settings belong to the test and outlive the OK; the dialog writes into them and does
    // not keep or delete them.
    TransactionReportParameters settings("Old title");
    settings.rangeStart = Date(7, 1, 2026);
    settings.rangeEnd = Date(7, 31, 2026);
    settings.byCategory = 1;
    settings.select(budget().categories.findByKey("Rent")->id);
    HWND dialog = open(&settings, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 104)));
    EXPECT_EQ(text(dialog, 16), "Old title");
    EXPECT_TRUE(checked(dialog, 6));
    EXPECT_EQ(text(dialog, 10), "Select Category");
    SetDlgItemText(dialog, 16, "New title");
    budget().modified = false;
    command(dialog, 1);
    EXPECT_STREQ(settings.title, "New title");
    // The settings are in no list of the budget, so changing them does not count as a change to
    // it. No window opens either: OK just fills in the values.
    EXPECT_FALSE(budget().modified);
    EXPECT_EQ(settings.selection, budget().categories.findByKey("Rent")->id);
    EXPECT_TRUE(reportWindows().empty());
}

TEST_F(ReportDialogTest, EditingAMemorizedReportRefusesAnotherReportsTitle) {
    // Food and Rent are titles of two memorized reports here, not categories.
    for (const char* title : {"Food", "Rent"}) {
        TransactionReportParameters settings(title);
        ReportParameters* stored = copyIntoStore(settings);
        ASSERT_EQ(stored->insertInto(budget().memorizedReports), 1);
    }
    // As the Recall list's Edit does: the record is out of the list while it is edited.
    auto* food =
        dynamic_cast<TransactionReportParameters*>(budget().memorizedReports.findByKey("Food"));
    ASSERT_NE(food, nullptr);
    food->removeFrom(budget().memorizedReports);
    // Flag 1 marks the settings as a memorized report under edit: OK then checks the title against
    // the list and marks the budget as modified.
    HWND dialog = open(food, 1);
    budget().modified = false;
    SetDlgItemText(dialog, 16, "Rent");
    command(dialog, 1);
    EXPECT_EQ(prompts_->boxes().back().text, "Duplicate Description");
    // A refused OK leaves the record as it was, title included.
    EXPECT_STREQ(food->title, "Food");
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Its own title is no duplicate.
    SetDlgItemText(dialog, 16, "Food");
    CheckDlgButton(dialog, 3, BST_CHECKED);
    command(dialog, 1);
    EXPECT_EQ(food->showDetail, 1);
    EXPECT_TRUE(budget().modified);
    EXPECT_FALSE(IsWindowVisible(dialog));
    // The edited record can go back into the list because it kept a title that no other report
    // there has.
    ASSERT_EQ(food->insertInto(budget().memorizedReports), 1);
}

} // namespace
