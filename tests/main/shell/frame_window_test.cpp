/*
 * Runs the program's main window by sending it the messages a user would cause, and checks menus,
 * toolbar, status line, files and settings afterwards. Message boxes, the file chooser, the help
 * viewer and the settings file are replaced by scripted ones that record what was asked of them.
 * SetUp resets the global state and installs these, start() brings up the window, and send()
 * delivers a command and then empties the message queue. The shell state, the options and the
 * budget are global, so a test can prepare them directly between commands.
 */
#include "main/shell/frame_window.h"

#include <gtest/gtest.h>
#include <memory>

#include <filesystem>
#include <string>
#include <vector>

#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/shell/application.h"
#include "main/shell/mdi_child.h"
#include "main/shell/settings.h"
#include "main/shell/shell_state.h"
#include "main/shell/status_line.h"
#include "main/shell/toolbar.h"
#include "platform/core/scripted_prompts.h"
#include "platform/gui/help.h"
#include "platform/qt/shell_drop.h"
#include "resources/help/help_contexts.h"
#include "shell_test_support.h"

using namespace winsys;
namespace fs = std::filesystem;

namespace {

// A child of a given kind, standing in for the report, chart and calendar windows.
class TestChild : public MdiChildWindow {
public:
    // The kind decides which menu bar the frame shows while this child is active.
    TestChild(FrameWindow* frameWindow, int kindValue)
        : MdiChildWindow(frameWindow, "VARNOLT:REPORT", "Child"), kind_(kindValue) {}
    int kind() const override { return kind_; }
    // Two series, so a graph menu has names to put in its category styles popup.
    int seriesCount() const override { return 2; }
    std::string seriesName(int index) const override { return index ? "Food" : "Rent"; }

private:
    int kind_;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Program state and shell settings outlive a single test, so options switched on by an
        // earlier one would otherwise still be set here.
        resetProgram();
        shellSettings() = ShellSettings();
        dir_ = fs::temp_directory_path() / ("varnolt-frame-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Records each help request and reports it as handled, so no help window opens.
        oldViewer_ =
            installHelpViewer([this](HWND, const char*, UINT command, std::uintptr_t data) {
                help_.push_back({command, data});
                return TRUE;
            });
        // Plays the user in the file dialog. With chosen_ empty it returns FALSE, as a cancelled
        // dialog does; otherwise it writes the path into the caller's buffer, cut to its size.
        // Each call is counted, so a test can also prove that no dialog came up.
        oldChooser_ = installFileChooser([this](OPENFILENAME& ofn, bool save) {
            ++chooserCalls_;
            if (chosen_.empty())
                return FALSE;
            std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", chosen_.c_str());
            (void)save;
            return TRUE;
        });
    }
    void TearDown() override {
        // The program ends and its last messages are handled while the recorders are still
        // installed. They hold a pointer to this fixture, so the old ones must be put back before
        // it is destroyed.
        endVarnolt();
        pump();
        installHelpViewer(oldViewer_);
        installFileChooser(oldChooser_);
        // With an error code remove_all does not throw, so a file that cannot be deleted does not
        // fail the test.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void start(const std::string& commandLine = {}) {
        ASSERT_TRUE(startVarnolt(commandLine, SW_SHOW));
        pump();
    }
    // Handles messages until the queue is empty and then returns instead of waiting. WM_QUIT is
    // dropped, so what is queued behind it after an Exit is still handled.
    static void pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    FrameWindow& frameWindow() { return *shell().frame; }
    // Tests also call this after Exit to check that the window is gone, so the frame object has to
    // be there longer than its window.
    HWND frameHwnd() { return shell().frame->hwnd; }
    // SendMessage returns when the command has run; pump() then handles what the command posted
    // for later.
    void send(int command) {
        SendMessage(frameHwnd(), WM_COMMAND, static_cast<WPARAM>(command), 0);
        pump();
    }
    // A budget file on disk with one bank account.
    std::string budgetFile(const std::string& name) {
        const std::string path = (dir_ / name).string();
        Budget& b = budget();
        b.clear();
        auto* account = b.make<Account>(++b.idCounter, 1, "Checking", "Bank", DollarAmount{});
        account->insertInto(b.accounts);
        EXPECT_EQ(saveBudget(path.c_str(), nullptr), 1);
        b.clear();
        b.fileName.clear();
        return path;
    }
    bool grayed(int command) {
        // The frame brings the enabled state up to date when a popup is about to open, so this
        // message has to come before each look at the menu.
        SendMessage(frameHwnd(), WM_INITMENUPOPUP,
                    reinterpret_cast<WPARAM>(GetSubMenu(frameWindow().currentMenu(), 0)), 0);
        return (GetMenuState(frameWindow().currentMenu(), static_cast<UINT>(command),
                             MF_BYCOMMAND) &
                MF_GRAYED) != 0;
    }
    bool checked(HMENU menu, int command) {
        return (GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // Control 1 holds the command description, 2 the date and 3 the time.
    std::string statusText(int control) {
        char text[128] = {};
        GetDlgItemText(shell().statusLine, control, text, sizeof text);
        return text;
    }
    // Collects the File menu's entries with ids from 500 to 599, in menu order and with their "&1
    // " prefix. Other entries, such as Open or Exit, fall outside that range.
    std::vector<std::string> recentItems() {
        std::vector<std::string> items;
        HMENU file = GetSubMenu(frameWindow().currentMenu(), 0);
        for (int i = 0; i < GetMenuItemCount(file); ++i) {
            const UINT id = GetMenuItemID(file, i);
            if (id >= 500 && id < 600) {
                char text[300] = {};
                GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
                items.push_back(text);
            }
        }
        return items;
    }

    // Starts with a bare section, so no stored setting influences a test. text() shows what the
    // program wrote back.
    ScopedWinIni ini_{"[Varnolt]\n"};
    // Holds the answers for coming message boxes, the boxes shown so far and the time the program
    // sees.
    ScopedScriptedPrompts prompts_;
    fs::path dir_;
    // The help command and its data for each request, oldest first.
    std::vector<std::pair<UINT, std::uintptr_t>> help_;
    HelpViewer oldViewer_;
    FileChooser oldChooser_;
    // The path the file chooser returns; empty means cancelled.
    std::string chosen_;
    int chooserCalls_ = 0;
};

TEST_F(FrameTest, StartsWithFrameMenusStatusLineAndToolbar) {
    start();
    char title[100] = {};
    GetWindowText(frameHwnd(), title, sizeof title);
    EXPECT_STREQ(title, "Varnolt");
    ASSERT_NE(shell().statusLine, nullptr);
    ASSERT_NE(shell().toolbar, nullptr);
    EXPECT_GT(frameWindow().toolbarHeight(), 0);
    // With no child open the frame shows the main menu bar.
    EXPECT_EQ(frameWindow().currentMenu(), frameWindow().menuAt(FrameWindow::mainMenu));
    EXPECT_TRUE(checked(frameWindow().currentMenu(), cmd::kToolbar));
    EXPECT_TRUE(checked(frameWindow().currentMenu(), cmd::kShowIcons));
    EXPECT_FALSE(checked(frameWindow().currentMenu(), cmd::kAutoSave));
    EXPECT_FALSE(statusText(2).empty());
}

TEST_F(FrameTest, MissingCommandLineFileKeepsItsNameAndSaveWritesItWithoutAsking) {
    const std::string path = (dir_ / "NEW.BGT").string();
    start(path);
    EXPECT_EQ(budget().fileName, path);
    EXPECT_EQ(budget().accounts.size(), 0);
    char title[300] = {};
    GetWindowText(frameHwnd(), title, sizeof title);
    EXPECT_EQ(std::string(title), "Varnolt - " + path);
    // The budget already has a name from the command line, so saving goes straight to that path
    // and the chooser count stays 0.
    send(cmd::kFileSave);
    EXPECT_EQ(chooserCalls_, 0);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(FrameTest, CommandLineFileIsLoaded) {
    const std::string path = budgetFile("HOUSE.BGT");
    // budgetFile() left the budget empty, so the one account found afterwards must have come from
    // the file.
    start(path);
    EXPECT_EQ(budget().accounts.size(), 1);
    EXPECT_FALSE(budget().modified);
}

TEST_F(FrameTest, RecentFilesFollowOpeningAndFillTheFileMenu) {
    start();
    std::vector<std::string> paths;
    // The files are written before the first one is opened, because budgetFile() clears the budget
    // each time.
    for (const char* name : {"A.BGT", "B.BGT", "C.BGT", "D.BGT", "E.BGT"})
        paths.push_back(budgetFile(name));
    ASSERT_TRUE(frameWindow().openFile(paths[0].c_str()));
    // Opening the same file again must not list it twice.
    ASSERT_TRUE(frameWindow().openFile(paths[0].c_str()));
    EXPECT_EQ(recentItems(), std::vector<std::string>{"&1 " + paths[0]});
    for (std::size_t i = 1; i < paths.size(); ++i)
        ASSERT_TRUE(frameWindow().openFile(paths[i].c_str()));
    // Five files were opened but the list holds four, newest first: E, D, C, B. A has dropped out.
    EXPECT_EQ(recentItems(), (std::vector<std::string>{"&1 " + paths[4], "&2 " + paths[3],
                                                       "&3 " + paths[2], "&4 " + paths[1]}));
    // Choosing the third recent file opens it and moves it to the top.
    send(cmd::kFirstRecentFile + 2);
    EXPECT_EQ(budget().fileName, paths[2]);
    EXPECT_EQ(recentItems().front(), "&1 " + paths[2]);
    // A file that cannot be opened changes nothing.
    EXPECT_FALSE(frameWindow().openFile((dir_ / "NONE.BGT").c_str()));
    EXPECT_EQ(budget().fileName, paths[2]);
}

TEST_F(FrameTest, SwitchesKeepTheirCheckMarksAcrossMenus) {
    start();
    send(cmd::kAutoSave);
    EXPECT_TRUE(options().autoSave);
    EXPECT_TRUE(checked(frameWindow().currentMenu(), cmd::kAutoSave));
    // Toggled twice, auto save is off again, while the toolbar is still on. The graph menu must
    // show both states.
    send(cmd::kAutoSave);
    EXPECT_FALSE(options().autoSave);
    ASSERT_TRUE(frameWindow().openChild(
        std::make_unique<TestChild>(&frameWindow(), MdiChildWindow::barGraph), "VARNOLT:GRAPH"));
    pump();
    // Changes the bar to the one for the active child. Each bar is a menu of its own with its own
    // check marks, so the frame has to carry the switches over.
    frameWindow().switchMenu();
    EXPECT_EQ(frameWindow().currentMenu(), frameWindow().menuAt(FrameWindow::graphMenu));
    EXPECT_FALSE(checked(frameWindow().currentMenu(), cmd::kAutoSave));
    EXPECT_TRUE(checked(frameWindow().currentMenu(), cmd::kToolbar));
    // The category styles popup lists the chart's series.
    EXPECT_EQ(GetMenuState(frameWindow().currentMenu(), 300, MF_BYCOMMAND) & MF_GRAYED, 0u);
    frameWindow().closeAllChildren();
    pump();
    EXPECT_EQ(frameWindow().currentMenu(), frameWindow().menuAt(FrameWindow::mainMenu));
}

TEST_F(FrameTest, TheWindowListFollowsTheMenuBarOfTheActiveChild) {
    start();
    ASSERT_TRUE(frameWindow().openChild(
        std::make_unique<TestChild>(&frameWindow(), MdiChildWindow::report), "VARNOLT:REPORT"));
    // Opened last, the graph is the active child. It is second in the window list, so the check
    // mark belongs at kFirstChildWindow + 1.
    ASSERT_TRUE(frameWindow().openChild(
        std::make_unique<TestChild>(&frameWindow(), MdiChildWindow::barGraph), "VARNOLT:GRAPH"));
    pump();
    frameWindow().switchMenu();
    ASSERT_EQ(frameWindow().currentMenu(), frameWindow().menuAt(FrameWindow::graphMenu));
    // The graph menu's Window popup lists both children, the active one checked.
    char text[64] = {};
    const HMENU bar = frameWindow().currentMenu();
    ASSERT_GT(GetMenuString(bar, cmd::kFirstChildWindow, text, sizeof text, MF_BYCOMMAND), 0);
    // Both children have the title "Child"; the number in front tells them apart.
    EXPECT_STREQ(text, "&1 Child");
    EXPECT_GT(GetMenuString(bar, cmd::kFirstChildWindow + 1, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_NE(GetMenuState(bar, cmd::kFirstChildWindow + 1, MF_BYCOMMAND) & MF_CHECKED, 0u);
    frameWindow().closeAllChildren();
    pump();
}

TEST_F(FrameTest, MenuEnablingFollowsTheDocumentAndWhatIsBuilt) {
    start();
    EXPECT_TRUE(grayed(cmd::kFileSave));   // nothing to save
    EXPECT_FALSE(grayed(cmd::kFileOpen));  // open
    EXPECT_FALSE(grayed(cmd::kExit));      // exit
    EXPECT_TRUE(grayed(cmd::kPrint));      // print: no child
    EXPECT_TRUE(grayed(cmd::kNewAccount)); // new account: its dialog is not there
    // A command can be chosen once a handler is installed for it; an empty one is enough to enable
    // the entry.
    shell().commands[cmd::kNewAccount] = [](FrameWindow&, int) {};
    EXPECT_FALSE(grayed(cmd::kNewAccount));
    EXPECT_TRUE(grayed(cmd::kViewAccounts)); // view accounts: none yet, and nothing installed
    budget().modified = true;
    EXPECT_FALSE(grayed(cmd::kFileSave));
    ASSERT_TRUE(frameWindow().openChild(
        std::make_unique<TestChild>(&frameWindow(), MdiChildWindow::report), "VARNOLT:REPORT"));
    pump();
    EXPECT_FALSE(grayed(cmd::kPrint));
}

TEST_F(FrameTest, ExitWithoutSavingStillWritesTheSettings) {
    start();
    budget().modified = true;
    // Switches auto save on, so there is a changed setting to look for in the settings file after
    // the exit.
    send(cmd::kAutoSave);
    // The answer is queued before the command, because the question comes up and is answered
    // inside send().
    prompts_->answerNext(IDNO);
    send(cmd::kExit);
    ASSERT_EQ(prompts_->boxes().size(), 1u);
    EXPECT_EQ(prompts_->boxes()[0].text, "Save File Prior to Exit?");
    EXPECT_FALSE(IsWindow(frameHwnd()));
    EXPECT_NE(ini_.text().find("AUTOSAVE=YES"), std::string::npos);
    EXPECT_EQ(chooserCalls_, 0);
}

TEST_F(FrameTest, ExitWithSavingAsksForAName) {
    start();
    budget().modified = true;
    // The budget has no name yet, so answering yes leads on to the file chooser, which returns
    // this path.
    chosen_ = (dir_ / "SAVED.BGT").string();
    prompts_->answerNext(IDYES);
    send(cmd::kExit);
    EXPECT_TRUE(fs::exists(chosen_));
    EXPECT_FALSE(IsWindow(frameHwnd()));
    // The newly saved file also goes to the top of the stored recent files.
    EXPECT_NE(ini_.text().find("FILENAME1=" + chosen_), std::string::npos);
}

TEST_F(FrameTest, ExitStaysWhenTheAskedForSaveIsCancelled) {
    start();
    budget().modified = true;
    // chosen_ is still empty, so the chooser that follows the yes reports a cancel. The exit is
    // then called off as a whole: the window stays, the budget stays modified and no settings are
    // written.
    prompts_->answerNext(IDYES);
    send(cmd::kExit); // the save dialog is cancelled
    EXPECT_TRUE(IsWindow(frameHwnd()));
    EXPECT_TRUE(budget().modified);
    EXPECT_EQ(ini_.text().find("AUTOSAVE"), std::string::npos);
}

TEST_F(FrameTest, DroppedFilesAreHandledInOrder) {
    start();
    const std::string budgetPath = budgetFile("DROP.BGT");
    // Box counts in the events below have to start from 0.
    prompts_->clear();
    std::vector<std::string> events;
    shell().commands[cmd::kImportExportFile] = [](FrameWindow&, int) {};
    // Notes how many boxes had been shown when the import came. Zero proves that MONTH.EXP was
    // handled before notes.txt caused its message.
    shell().importExportFile = [&](const char* path) {
        events.push_back(std::string("import ") + fs::path(path).filename().string() + " after " +
                         std::to_string(prompts_->boxes().size()) + " boxes");
    };
    // One file for each outcome: an import, a refused suffix and a budget to open. The refusal in
    // the middle must not stop the last one.
    HDROP drop =
        qt::makeDrop({(dir_ / "MONTH.EXP").string(), (dir_ / "notes.txt").string(), budgetPath});
    SendMessage(frameHwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    pump();
    EXPECT_EQ(events, std::vector<std::string>{"import MONTH.EXP after 0 boxes"});
    ASSERT_EQ(prompts_->boxes().size(), 1u);
    // The message gives the suffix in capitals, although the file is named notes.txt.
    EXPECT_EQ(prompts_->boxes()[0].text, "Invalid File Suffix TXT for Drag-and-Drop");
    EXPECT_EQ(budget().fileName, budgetPath);
    EXPECT_EQ(budget().accounts.size(), 1);
}

TEST_F(FrameTest, HelpModeShowsTheCommandsHelpInsteadOfRunningIt) {
    start();
    shell().frameHelpMode = true;
    send(cmd::kExit);
    EXPECT_TRUE(IsWindow(frameHwnd()));
    ASSERT_EQ(help_.size(), 1u);
    EXPECT_EQ(help_[0], (std::pair<UINT, std::uintptr_t>{HELP_CONTEXT, 13}));
    // Help mode lasts for one command, so it has to be set again for the next check.
    EXPECT_FALSE(shell().frameHelpMode);
    // A command without a context shows the index; help mode ends with it.
    shell().frameHelpMode = true;
    send(cmd::kUnused12);
    EXPECT_EQ(help_.back().first, static_cast<UINT>(HELP_INDEX));
    // Help mode is over, so this runs as an ordinary command and opens its own page.
    send(cmd::kHelpIntroduction);
    EXPECT_EQ(help_.back(),
              (std::pair<UINT, std::uintptr_t>{HELP_CONTEXT, help_contexts::kIntroduction}));
}

TEST_F(FrameTest, ToolbarButtonsFollowTheDocument) {
    start();
    // Gives these commands a handler, so that the state of their buttons depends on the document
    // alone.
    for (int command : {cmd::kTransactionReport, cmd::kTrendsReport, cmd::kNewTransaction,
                        cmd::kRecallTransaction, cmd::kSearch, cmd::kTrendsGraph, cmd::kPieChart,
                        cmd::kAccountHistory, cmd::kCalendar})
        shell().commands[command] = [](FrameWindow&, int) {};
    frameWindow().refreshToolbar();
    pump();
    // Lists the enabled controls in the order of the toolbar table, which is why the expected
    // numbers do not rise steadily.
    auto enabledButtons = [] {
        std::vector<int> on;
        for (const ToolbarButton& button : kToolbarTable)
            if (IsWindowEnabled(GetDlgItem(shell().toolbar, button.control)))
                on.push_back(button.control);
        return on;
    };
    // What is left with an empty, unmodified budget.
    EXPECT_EQ(enabledButtons(), (std::vector<int>{1, 9, 2, 7, 15}));
    Budget& b = budget();
    // The account comes first because the transaction needs its id. With one of each and the
    // modified mark set, the enabled buttons go from 5 to 13.
    auto* account = b.make<Account>(++b.idCounter, 1, "Checking", "Bank", DollarAmount{});
    account->insertInto(b.accounts);
    auto* transaction = b.make<Transaction>();
    transaction->id = ++b.idCounter;
    transaction->accountId = account->id;
    transaction->insertInto(b.transactions);
    b.modified = true;
    frameWindow().refreshToolbar();
    pump();
    EXPECT_EQ(enabledButtons(), (std::vector<int>{1, 9, 2, 5, 6, 7, 8, 3, 10, 11, 12, 14, 15}));
    // Turned off and on again, the toolbar comes back up to date.
    send(cmd::kToolbar);
    EXPECT_EQ(shell().toolbar, nullptr);
    EXPECT_EQ(frameWindow().toolbarHeight(), 0);
    send(cmd::kToolbar);
    ASSERT_NE(shell().toolbar, nullptr);
    pump();
    EXPECT_EQ(enabledButtons().size(), 13u);
}

TEST_F(FrameTest, StatusLineDescribesCommandsAndShowsTheTime) {
    start();
    SendMessage(frameHwnd(), WM_MENUSELECT, cmd::kExit, 0);
    EXPECT_EQ(statusText(1), "Exit Varnolt");
    // The recent-file command has no description, so the line shows a single space instead of
    // keeping the text for Exit.
    SendMessage(frameHwnd(), WM_MENUSELECT, cmd::kFirstRecentFile, 0);
    EXPECT_EQ(statusText(1), " ");
    // The status line also takes a command directly, without a menu selection.
    SendMessage(shell().statusLine, WM_USER + 2, cmd::kFileSave, 0);
    EXPECT_EQ(statusText(1), "Save the Budget file");
    EXPECT_EQ(statusTextNumber(76), 107);
    LocalTime now;
    now.year = 2026;
    now.month = 3;
    now.day = 16;
    now.hour = 9;
    now.minute = 5;
    now.second = 7;
    // A fixed clock makes the text predictable: 9:05:07, with the hour unpadded and minutes and
    // seconds in two digits.
    prompts_->setNow(now);
    // The timer message is sent by hand, so the test need not wait for a real tick.
    SendMessage(frameHwnd(), WM_TIMER, FrameWindow::kTimerId, 0);
    EXPECT_EQ(statusText(3), "9:05:07");
    EXPECT_NE(statusText(2).find("16"), std::string::npos);
}

} // namespace

namespace {

// Globals, because the dialog procedure is a plain function and cannot reach the test's own
// variables.
HWND helpDialog = nullptr;
WPARAM helpControl = 0;

// Answers WM_USER + 1, the help request, by noting the dialog and the control passed in wParam.
// TRUE for WM_INITDIALOG leaves the first focus to the dialog manager; FALSE for the rest leaves
// those messages to default handling.
BOOL recordHelpRequest(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_USER + 1) {
        helpDialog = dialog;
        helpControl = wParam;
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

TEST_F(FrameTest, F1InADialogAsksThatDialogForItsHelp) {
    start();
    HWND dialog = CreateDialog(shell().resources, "VARNOLT_ABOUT", frameHwnd(), recordHelpRequest);
    ASSERT_NE(dialog, nullptr);
    HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_NE(ok, nullptr);
    MSG msg;
    // The message names the button, not the dialog; the dialog the request goes to has to be found
    // from the control.
    msg.hwnd = ok;
    msg.message = WM_KEYUP;
    msg.wParam = VK_F1;
    // Offers the message to the filter the way a dialog's message loop does. TRUE means that F1
    // was taken and must not be dispatched further.
    EXPECT_TRUE(CallMsgFilter(&msg, static_cast<int>(MSGF_DIALOGBOX)));
    pump();
    EXPECT_EQ(helpDialog, dialog);
    EXPECT_EQ(helpControl, reinterpret_cast<WPARAM>(ok));
    // The dialog answers with the frame's context help: the control's pop-up, else its page.
    const int controls[] = {IDOK};
    const int contexts[] = {77};
    // The two arrays pair up by position, and the 1 is their length. IDOK is listed, so its pop-up
    // 77 is shown; the call with no control falls back to the dialog's page 76.
    frameWindow().contextHelp(ok, dialog, 76, 1, controls, contexts);
    frameWindow().contextHelp(nullptr, dialog, 76, 1, controls, contexts);
    ASSERT_EQ(help_.size(), 2u);
    EXPECT_EQ(help_[0], (std::pair<UINT, std::uintptr_t>{HELP_CONTEXTPOPUP, 77}));
    EXPECT_EQ(help_[1], (std::pair<UINT, std::uintptr_t>{HELP_CONTEXT, 76}));
    DestroyWindow(dialog);
}

} // namespace

namespace {

TEST_F(FrameTest, NewTransactionSavesWithAutoSaveOnlyWhenOneWasAdded) {
    const std::string path = (dir_ / "AUTO.BGT").string();
    // The file does not exist yet, but its name is kept, so an automatic save can write it without
    // asking.
    start(path);
    options().autoSave = true;
    bool add = false;
    // Captures the flag by reference, so the same handler adds nothing on the first command and
    // one transaction on the second.
    shell().commands[cmd::kNewTransaction] = [&](FrameWindow&, int) {
        if (!add)
            return;
        Budget& b = budget();
        auto* transaction = b.make<Transaction>();
        transaction->id = ++b.idCounter;
        transaction->insertInto(b.transactions);
        b.modified = true;
    };
    send(cmd::kNewTransaction);
    // Auto save is on and the command ran, but no transaction was added, so nothing may be
    // written.
    EXPECT_FALSE(fs::exists(path));
    add = true;
    send(cmd::kNewTransaction);
    EXPECT_TRUE(fs::exists(path));
    // The automatic save also clears the modified mark that the handler set.
    EXPECT_FALSE(budget().modified);
}

} // namespace
