/*
 * Runs the program's main MDI window: it builds the menus and the client area, turns menu
 * commands, dropped files and timer ticks into work on the current budget, and keeps title, menus
 * and toolbar in step with it. Messages enter through VNMAINWNDPROC, which finds the FrameWindow
 * behind the handle and calls its methods; command() then runs a handler registered in
 * shell().commands or acts itself. The frame owns the child objects in children_ while the MDI
 * client knows only their handles, and activeChild() joins the two. Budget, options, settings and
 * shell state are shared objects reached through functions, so the order of calls matters: the
 * budget is replaced only after the save question and after the children are closed.
 */
#include "main/shell/frame_window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "main/dialogs/dialog_engine.h"
#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/budget_lock.h"
#include "main/document/menu_commands.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/shell/help_contexts.h"
#include "main/shell/mdi_child.h"
#include "main/shell/printing.h"
#include "main/shell/settings.h"
#include "main/shell/shell_state.h"
#include "main/shell/status_line.h"
#include "main/shell/toolbar.h"
#include "platform/core/resources.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/font_dialog.h"
#include "platform/gui/help.h"
#include "platform/gui/shell.h"
#include "utility/printer_setup.h"

using namespace winsys;

namespace {

// This table and the two popup tables below share one index, the one used for menus_, so their
// entries must stay in the same order.
constexpr const char* kMenuNames[FrameWindow::kMenuCount] = {
    "VARNOLT_MENU", "VARNOLT_GRAPH_MENU", "VARNOLT_PIE_MENU", "VARNOLT_CAL_MENU"};
// Positions count from 0 along the menu bar. They are one higher in the last three bars than in
// the main one, so moving a popup in the resources means changing these numbers too.
constexpr int kWindowPopupAt[FrameWindow::kMenuCount] = {6, 7, 7, 7};
constexpr int kTransactionPopupAt[FrameWindow::kMenuCount] = {4, 5, 5, 5};
constexpr int kGraphPopupAt = 1;
using cmd::kFirstChildWindow;
using cmd::kFirstRecentFile;
using cmd::kFirstReconcile;
// Size in bytes of the path buffers, terminator included; snprintf cuts a longer name. The recent
// file items add 8 bytes for their "&1 " prefix.
constexpr std::size_t kNameBuffer = 4096;

// Commands that other parts of the program carry out; until one installs its handler the
// command stays greyed.
constexpr int kInstalledCommands[] = {
    cmd::kExport,         cmd::kImportExportFile,  cmd::kTransactionReport,
    cmd::kAccountsReport, cmd::kTrendsReport,      cmd::kNewAccount,
    cmd::kViewAccounts,   cmd::kNewCategory,       cmd::kViewCategories,
    cmd::kNewTransaction, cmd::kViewTransactions,  cmd::kRecallTransaction,
    cmd::kConsolidate,    cmd::kClipboard,         cmd::kSearch,
    cmd::kSearchNext,     cmd::kTrendsGraph,       cmd::kGraphTitleFont,
    cmd::kGraphAxisFont,  cmd::kGraphLegendFont,   cmd::kGraphOptions,
    cmd::kGraphLegend,    cmd::kGraphTitle,        cmd::kMergeCategories,
    cmd::kPieChart,       cmd::kNewMajorCategory,  cmd::kAccountHistory,
    cmd::kNewFuture,      cmd::kViewFuture,        cmd::kRetitleWindow,
    cmd::kMemorizeWindow, cmd::kRefreshWindow,     cmd::kRecallReport,
    cmd::kRecreateWindow, cmd::kCalendar,          cmd::kNextMonth,
    cmd::kPriorMonth,     cmd::kGoToDate,          cmd::kAddIcons,
    cmd::kDeleteIcons,    cmd::kImportClipboard,   cmd::kImportText,
    cmd::kImportQuicken,  cmd::kMortgageCalculator};

// True says only that the command is left to a handler, not that one is there; enableItems() asks
// commandInstalled() for that as well.
bool isInstalledCommand(int id) {
    return std::find(std::begin(kInstalledCommands), std::end(kInstalledCommands), id) !=
           std::end(kInstalledCommands);
}

// The ten switches and their menu items.
struct SwitchItem {
    int id;
    // A pointer to member, so that setCheckMarks() can read each switch out of options() in one
    // loop.
    bool Options::*option;
};
// A new switch needs a row here for its check mark and a case in command() that toggles it.
constexpr SwitchItem kSwitches[] = {
    {cmd::kAutoSave, &Options::autoSave},
    {cmd::kAutoReport, &Options::autoReport},
    {cmd::kWarnBudget, &Options::warnBudget},
    {cmd::kAutoBackup, &Options::createBackup},
    {cmd::kToolbar, &Options::showToolbar},
    {cmd::kAllowDuplicates, &Options::allowDups},
    {cmd::kPrintChecks, &Options::printChecks},
    {cmd::kUseLastTransactionDate, &Options::useLastTranDate},
    {cmd::kShowIcons, &Options::showIcons},
    {cmd::kCompress, &Options::compress},
};

// MF_BYCOMMAND also searches the popups below the given menu, so passing the whole bar is enough
// to reach an item anywhere in it.
void enable(HMENU menu, int id, bool on) {
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

void check(HMENU menu, int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

HMENU fileMenuOf(HMENU bar) {
    return GetSubMenu(bar, 0);
}

// The hook may be unset; the search then counts as not continuable and Search Next stays grey.
bool searchCanContinue() {
    return shell().searchCanContinue && shell().searchCanContinue();
}

} // namespace

// Gives the part after the last dot in capitals: "home.bgt" becomes "BGT". The test for an empty
// name is needed because substr(1) on an empty string throws.
std::string dropSuffix(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    std::string suffix =
        dot == std::string::npos ? (name.empty() ? name : name.substr(1)) : name.substr(dot + 1);
    // Passing a negative char to toupper is undefined, so letters outside ASCII go through
    // unsigned char first.
    for (char& c : suffix)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return suffix;
}

// Loads the bars and adds the popups that are filled at run time, before the window exists.
// current_ is chosen later, by switchMenu() in onCreate().
FrameWindow::FrameWindow(HINSTANCE resources, const char* titleText)
    : WinWindow("VARNOLT:MAIN", titleText, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr,
                resources, nullptr),
      resources_(resources) {
    for (int i = 0; i < kMenuCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        menus_[at] = LoadMenu(resources, kMenuNames[i]);
        // A bar that did not load keeps a null entry; switchMenu() and rebuildRecentFiles() test
        // for that and leave it out.
        if (!menus_[at])
            continue;
        windowMenus_[at] = GetSubMenu(menus_[at], kWindowPopupAt[i]);
        // Each bar gets a popup of its own, because a popup belongs to the menu it is appended to
        // and is destroyed with it. It starts empty; initMenuPopup() fills it whenever it opens.
        reconcilePopups_[at] = CreatePopupMenu();
        AppendMenu(GetSubMenu(menus_[at], kTransactionPopupAt[i]), MF_POPUP,
                   reinterpret_cast<std::uintptr_t>(reconcilePopups_[at]),
                   messages().text(msg::kReconcileMenu));
        // Just the two graph bars have a list of category styles. switchMenu() fills it with the
        // series of the active child.
        if (i == graphMenu || i == pieMenu) {
            stylePopups_[at] = CreatePopupMenu();
            AppendMenu(GetSubMenu(menus_[at], kGraphPopupAt), MF_POPUP,
                       reinterpret_cast<std::uintptr_t>(stylePopups_[at]),
                       messages().text(msg::kCategoryStylesMenu));
        }
    }
    menu = menus_[mainMenu];
}

// DestroyMenu also frees the popups inside a bar, so the Window, reconcile and style popups need
// no release of their own. IsMenu passes over a bar whose handle is already gone.
FrameWindow::~FrameWindow() {
    // The menu shown goes with the window; the others are the frame's own.
    for (HMENU m : menus_)
        if (m && IsMenu(m) && (!hwnd || !IsWindow(hwnd) || GetMenu(hwnd) != m))
            DestroyMenu(m);
}

// Called for WM_CREATE; false makes the window procedure answer -1, which cancels the creation of
// the frame. Bind comes first because the methods called below work with the hwnd member, not with
// the parameter.
bool FrameWindow::onCreate(HWND window) {
    Bind(window);
    // The client lists the open children in this popup and numbers their items upward from
    // kFirstChildWindow. The window procedure hands that range back to DefFrameProc.
    CLIENTCREATESTRUCT ccs{windowMenus_[mainMenu], kFirstChildWindow};
    // The client is created with no size; size() gives it its place when the frame's WM_SIZE
    // arrives.
    client_ = CreateWindow("MDICLIENT", nullptr,
                           WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                           0, 0, window, reinterpret_cast<HMENU>(1), instance, &ccs);
    if (!client_)
        return false;
    // Needs the client window, which it asks for the active child. With none open it selects the
    // main bar and sets current_, on which the check marks depend.
    switchMenu();
    rebuildRecentFiles();
    ShellState& s = shell();
    s.arrowCursor = LoadCursor(nullptr, IDC_ARROW);
    s.waitCursor = LoadCursor(nullptr, IDC_WAIT);
    s.handCursor = LoadCursor(resources_, "HAND");
    SetCursor(s.arrowCursor);
    const ShellSettings& settings = shellSettings();
    std::snprintf(screenFont_.lfFaceName, sizeof screenFont_.lfFaceName, "%s",
                  settings.screenTypeFace.c_str());
    // Points become pixels at 96 to the inch in whole numbers: 10 points give 10 * 96 / 72 = 13.
    // The minus sign asks for a character height instead of a cell height.
    screenFont_.lfHeight = static_cast<std::int16_t>(-(settings.screenTypeSize * 96 / 72));
    // One tick a second drives both the clock in the status line and dailyCheck().
    SetTimer(window, kTimerId, 1000, nullptr);
    DragAcceptFiles(window, TRUE);
    return true;
}

// A budget without a file name shows the caption alone. The title does not follow
// budget().fileName by itself, so call this after changing the name.
void FrameWindow::setTitle() {
    std::string text = messages().text(msg::kCaption);
    if (!budget().fileName.empty())
        text += " - " + budget().fileName;
    SetWindowText(hwnd, text.c_str());
}

// The question has no Cancel button here. The program stays open only when the user answers Yes
// and the save then fails or its file dialog is cancelled. DestroyWindow leads to WM_DESTROY,
// where the children are closed and the message loop is told to end.
bool FrameWindow::close() {
    if (!saveIfWanted(msg::kSaveBeforeExit, false))
        return false;
    writeSettings();
    DestroyWindow(hwnd);
    return true;
}

// Toolbar at the top, status line at the bottom, client in between: with a height of 400, a
// toolbar of 30 and a status line of 20, the client starts at 30 and is 350 high. The lower bound
// of 0 matters when the frame is smaller than both strips, as when it is minimized.
void FrameWindow::size(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    const int statusHeight = shell().statusLine ? shell().statusHeight : 0;
    if (client_)
        MoveWindow(client_, 0, toolbarHeight_, width,
                   std::max(0, height - toolbarHeight_ - statusHeight), TRUE);
    if (shell().toolbar)
        MoveWindow(shell().toolbar, 0, 0, width, toolbarHeight_, TRUE);
    if (shell().statusLine)
        MoveWindow(shell().statusLine, 0, height - statusHeight, width, statusHeight, TRUE);
}

// A height of 0 gives the toolbar's space to the client; destroyToolbar() uses it that way.
void FrameWindow::setToolbarHeight(int height) {
    toolbarHeight_ = height;
    RECT r;
    GetClientRect(hwnd, &r);
    // The children take their places at once, before a budget opened at start fills them:
    // the posted size message then finds them there and moves nothing after the first frame.
    size(r.right, r.bottom);
    PostMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(r.right), static_cast<WORD>(r.bottom)));
}

// Null when no child is active, when the client does not exist yet, or when the active handle
// belongs to no object in children_. The frame keeps ownership of the result.
MdiChildWindow* FrameWindow::activeChild() const {
    // The handle is the low word; the high word says whether the child is maximized.
    const auto answer = static_cast<std::uintptr_t>(sendToClient(WM_MDIGETACTIVE, 0, 0));
    const HWND active = hwndFromWord(LOWORD(answer));
    if (!active)
        return nullptr;
    for (const auto& child : children_)
        if (child->hwnd == active)
            return child.get();
    return nullptr;
}

// Without a client the answer is 0, which activeChild() reads as no child and openChild() as a
// failed creation.
LRESULT FrameWindow::sendToClient(UINT message, WPARAM wParam, LPARAM lParam) const {
    return client_ ? SendMessage(client_, message, wParam, lParam) : 0;
}

// children() returns a copy, so this loop stays valid even if a child leaves children_ through
// releaseChild() while it is being destroyed.
void FrameWindow::closeAllChildren() {
    for (MdiChildWindow* child : children())
        sendToClient(WM_MDIDESTROY, reinterpret_cast<WPARAM>(child->hwnd), 0);
}

// Takes ownership of the child and returns a plain pointer to it, or null after telling the user.
// A null child is reported in the same way as a window that could not be created.
MdiChildWindow* FrameWindow::openChild(std::unique_ptr<MdiChildWindow> child,
                                       const char* childClass, int x, int y, int width, int height,
                                       DWORD childStyle) {
    if (!child) {
        showMessage(msg::kInsufficientStorage, MB_ICONSTOP);
        return nullptr;
    }
    MdiChildWindow* opened = child.get();
    // The object enters children_ before its window is created, so that it already has an owner
    // while the client sends the creation messages.
    children_.push_back(std::move(child));
    MDICREATESTRUCT mcs;
    mcs.szClass = childClass;
    mcs.szTitle = opened->title;
    mcs.hOwner = instance;
    // The object's address travels with the creation data, which is where the child's window
    // procedure can pick it up.
    mcs.lParam = reinterpret_cast<LPARAM>(opened);
    mcs.x = x;
    mcs.y = y;
    mcs.cx = width;
    mcs.cy = height;
    mcs.style = childStyle;
    if (!sendToClient(WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs))) {
        // The returned owner is dropped at once, which deletes the object; opened must not be used
        // after this line.
        releaseChild(opened);
        showMessage(msg::kInsufficientStorage, MB_ICONSTOP);
        return nullptr;
    }
    return opened;
}

// Passes ownership to the caller, who decides how long the object lives on. A child that is not in
// the list gives null and changes nothing, so a second call for it does no harm.
std::unique_ptr<MdiChildWindow> FrameWindow::releaseChild(MdiChildWindow* child) {
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [child](const auto& kept) { return kept.get() == child; });
    if (found == children_.end())
        return nullptr;
    // The pointer is moved out before the erase, which would otherwise delete the object.
    std::unique_ptr<MdiChildWindow> released = std::move(*found);
    children_.erase(found);
    return released;
}

std::vector<MdiChildWindow*> FrameWindow::children() const {
    std::vector<MdiChildWindow*> open;
    open.reserve(children_.size());
    for (const auto& child : children_)
        open.push_back(child.get());
    return open;
}

// True means the caller may go on: nothing was modified, the user answered No, or the save
// succeeded. The cancel flag adds a Cancel button, which gives false.
bool FrameWindow::saveIfWanted(int question, bool cancel) {
    if (!budget().modified)
        return true;
    const int answer =
        showMessage(question, (cancel ? MB_YESNOCANCEL : MB_YESNO) | MB_ICONQUESTION);
    // Cancel must be tested before the "not Yes" case below; otherwise it would count as No and
    // the changes would be given up.
    if (answer == IDCANCEL)
        return false;
    if (answer != IDYES)
        return true;
    // A save the user asked for that did not happen keeps the budget and the program as they
    // are, so that nothing is lost behind the user's back.
    return save(true);
}

// With askName true the dialog appears only if the budget has no name yet, as for Save; with false
// it always appears, as for Save As. False is returned when the dialog is cancelled or the writing
// fails.
bool FrameWindow::save(bool askName) {
    std::string name = budget().fileName;
    if (name.empty() || !askName) {
        // The dialog starts from the present name. If there is none, fileDialog() puts in its own
        // pattern.
        char buffer[kNameBuffer] = {};
        std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
        if (!fileDialog(buffer, sizeof buffer, messages().text(msg::kSelectFileToSave), false, 1))
            return false;
        name = buffer;
    }
    budget().fileName = name;
    const bool saved = saveBudget(name.c_str(), hwnd) != 0;
    if (saved)
        holdBudget(name);
    setTitle();
    shellSettings().recent.putFirst(name);
    rebuildRecentFiles();
    refreshToolbar();
    return saved;
}

void FrameWindow::backupCopy() {
    backupBudget(budget().fileName.c_str(), hwnd);
}

// The name buffer is both input and output, and size is its full length. An empty name is replaced
// by the pattern "*.BGT". Opening accepts existing files only, while saving asks before it
// overwrites one; false means no file was chosen.
bool FrameWindow::fileDialog(char* name, std::size_t size, const char* titleText, bool open,
                             int filterIndex) {
    if (name[0] == '\0')
        std::snprintf(name, size, "*.BGT");
    OPENFILENAME ofn;
    ofn.hwndOwner = hwnd;
    ofn.hInstance = resources_;
    ofn.lpstrFilter = messages().text(msg::kFileFilters);
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    ofn.lpstrFile = name;
    ofn.nMaxFile = static_cast<DWORD>(size);
    ofn.lpstrTitle = titleText;
    ofn.lpstrDefExt = "BGT";
    ofn.Flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    return (open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn)) != FALSE;
}

// controls and contexts are parallel arrays of count entries. The first entry that matches the
// control opens its help as a popup; with no match the default context opens in the help window.
void FrameWindow::contextHelp(HWND control, HWND dialog, int defaultContext, int count,
                              const int* controls, const int* contexts) {
    for (int i = 0; i < count; ++i)
        if (control && control == GetDlgItem(dialog, controls[i])) {
            WinHelp(hwnd, kHelpFile, HELP_CONTEXTPOPUP, static_cast<std::uintptr_t>(contexts[i]));
            return;
        }
    WinHelp(hwnd, kHelpFile, HELP_CONTEXT, static_cast<std::uintptr_t>(defaultContext));
}

// Posted rather than sent, so the toolbar updates after the present message has been dealt with.
// Without a toolbar nothing happens.
void FrameWindow::refreshToolbar() {
    if (shell().toolbar)
        PostMessage(shell().toolbar, kToolbarUpdate, 0, 0);
}

// The save question, the trial read and the check for a held budget all come before
// closeAllChildren(), so a refusal at any of them leaves the windows open. The children must be
// gone before openBudget() replaces the data they show.
bool FrameWindow::openFile(const char* path) {
    if (!saveIfWanted(msg::kSaveBeforeClosing, true))
        return false;
    // The document stays as it is when the file cannot be read.
    std::FILE* file = path && path[0] ? std::fopen(path, "rb") : nullptr;
    if (!file)
        return false;
    std::fclose(file);
    if (!confirmOpenHeldBudget(path))
        return false;
    closeAllChildren();
    if (openBudget(path) != OpenResult::loaded)
        return false;
    holdBudget(path);
    setTitle();
    // The list must change before rebuildRecentFiles(), which copies it into the menus.
    shellSettings().recent.putFirst(path);
    rebuildRecentFiles();
    refreshToolbar();
    return true;
}

// Each bar has its own File popup, so all of them are updated, not just the one shown. Entry i
// gets the id kFirstRecentFile + i, from which command() works out the index again: the second
// file reads "&2 name" and has the id kFirstRecentFile + 1.
void FrameWindow::rebuildRecentFiles() {
    const RecentFiles& recent = shellSettings().recent;
    for (int m = 0; m < kMenuCount; ++m) {
        HMENU file = menus_[static_cast<std::size_t>(m)]
                         ? fileMenuOf(menus_[static_cast<std::size_t>(m)])
                         : nullptr;
        if (!file)
            continue;
        // How many items this bar got last time, which may differ from the present count. When the
        // list grows from 2 to 3, two items are deleted and three appended.
        int& shown = recentCount_[static_cast<std::size_t>(m)];
        for (int i = 0; i < shown; ++i)
            DeleteMenu(file, static_cast<UINT>(kFirstRecentFile + i), MF_BYCOMMAND);
        for (int i = 0; i < recent.count(); ++i) {
            char text[kNameBuffer + 8];
            std::snprintf(text, sizeof text, "&%i %s", i + 1, recent.at(i).c_str());
            AppendMenu(file, MF_STRING, static_cast<std::uintptr_t>(kFirstRecentFile + i), text);
        }
        shown = recent.count();
    }
}

// Chooses the bar by the kind of the active child; no child, or one of another kind, gets the main
// bar. current_ must be right afterwards, because the enabling and checking of items works on it.
void FrameWindow::switchMenu() {
    MdiChildWindow* child = activeChild();
    const int kind = child ? child->kind() : 0;
    int index = mainMenu;
    if (kind == MdiChildWindow::barGraph)
        index = graphMenu;
    else if (kind == MdiChildWindow::pieChart)
        index = pieMenu;
    else if (kind == MdiChildWindow::calendar)
        index = calendarMenu;
    const auto at = static_cast<std::size_t>(index);
    if (!menus_[at])
        return;
    current_ = menus_[at];
    // The menu bar and its Window popup, in one word each: the window list follows the popup.
    sendToClient(WM_MDISETMENU, 0, MAKELPARAM(handleWord(current_), handleWord(windowMenus_[at])));
    // SetMenu is left out when the frame already shows this bar.
    if (hwnd && GetMenu(hwnd) != current_)
        SetMenu(hwnd, current_);
    DrawMenuBar(hwnd);
    // The series belong to the active child, so the list is built anew each time. Series i gets
    // the id kFirstCategoryStyle + i.
    if (HMENU styles = stylePopups_[at]) {
        while (GetMenuItemCount(styles) > 0)
            DeleteMenu(styles, 0, MF_BYPOSITION);
        for (int i = 0; child && i < child->seriesCount(); ++i)
            AppendMenu(styles, MF_STRING, static_cast<std::uintptr_t>(cmd::kFirstCategoryStyle + i),
                       child->seriesName(i).c_str());
    }
    setCheckMarks();
}

// toggle() marks only the bar shown at the time, so a bar that comes back may hold old marks;
// switchMenu() calls this to set them all again.
void FrameWindow::setCheckMarks() {
    for (const SwitchItem& item : kSwitches)
        check(current_, item.id, options().*item.option);
}

// The option is a reference into options(), so the change takes effect at once.
void FrameWindow::toggle(bool& option, int id) {
    option = !option;
    check(current_, id, option);
}

// Called just before a popup opens. A reconcile popup is filled with the present accounts; any
// other popup causes the items of the whole bar to be enabled or greyed.
void FrameWindow::initMenuPopup(HMENU popup) {
    for (std::size_t m = 0; m < reconcilePopups_.size(); ++m) {
        // The null test keeps a null popup from matching the null entry of a bar that did not
        // load.
        if (popup != reconcilePopups_[m] || !popup)
            continue;
        while (GetMenuItemCount(popup) > 0)
            DeleteMenu(popup, 0, MF_BYPOSITION);
        const bool canReconcile = commandInstalled(kFirstReconcile);
        // Counts the listed accounts, not the records: with kinds 1, 2, 1 the third record gets
        // kFirstReconcile + 1. Whoever handles the command must count in the same way.
        int n = 0;
        for (BudgetRecord* record : budget().accounts) {
            // This test must stay ahead of the cast, which treats the record as an Account without
            // checking.
            if (record->kind != 1)
                continue;
            const auto* account = static_cast<const Account*>(record);
            AppendMenu(popup, MF_STRING | (canReconcile ? MF_ENABLED : MF_GRAYED),
                       static_cast<std::uintptr_t>(kFirstReconcile + n++), account->name);
            // Stops once the next id would lie past kLastReconcile, since command() would take
            // higher ids for another range.
            if (kFirstReconcile + n > cmd::kLastReconcile)
                break;
        }
        return;
    }
    enableItems();
}

// Works out the state of the items from the budget, the active child and the installed handlers
// each time a menu opens, so commands need not grey anything themselves.
void FrameWindow::enableItems() {
    HMENU m = current_;
    const Budget& b = budget();
    MdiChildWindow* child = activeChild();
    const bool accounts = b.accounts.size() > 0;
    const bool categories = b.categories.size() > 0;
    const bool transactions = b.transactions.size() > 0;
    // A command from kInstalledCommands needs its handler as well as the condition: View Accounts
    // stays grey without one even if accounts exist. Other commands, such as Save, follow the
    // condition alone.
    auto set = [&](int id, bool condition) {
        enable(m, id, condition && (!isInstalledCommand(id) || commandInstalled(id)));
    };
    set(cmd::kFileSave, b.modified);
    for (int id : {cmd::kViewAccounts, cmd::kAccountsReport, cmd::kAccountHistory})
        set(id, accounts);
    for (int id : {cmd::kViewCategories, cmd::kMergeCategories})
        set(id, categories);
    for (int id : {cmd::kClipboard, cmd::kUnused12, cmd::kPrint})
        set(id, child != nullptr);
    set(cmd::kRecallReport, b.memorizedReports.size() > 0);
    set(cmd::kDeleteIcons, b.userIcons.size() > 0);
    for (int id :
         {cmd::kViewTransactions, cmd::kConsolidate, cmd::kTransactionReport, cmd::kTrendsReport,
          cmd::kUnused28, cmd::kSearch, cmd::kExport, cmd::kTrendsGraph, cmd::kPieChart})
        set(id, transactions);
    set(cmd::kSearchNext, searchCanContinue());
    set(cmd::kRecallTransaction, b.memorizedTransactions.size() > 0);
    set(cmd::kImportClipboard, IsClipboardFormatAvailable(CF_TEXT) != FALSE);
    // The rest follow only whether their part of the program is there.
    for (int id : {cmd::kImportExportFile, cmd::kNewAccount,       cmd::kNewCategory,
                   cmd::kNewTransaction,   cmd::kNewMajorCategory, cmd::kNewFuture,
                   cmd::kViewFuture,       cmd::kCalendar,         cmd::kNextMonth,
                   cmd::kPriorMonth,       cmd::kGoToDate,         cmd::kAddIcons,
                   cmd::kImportText,       cmd::kImportQuicken,    cmd::kMortgageCalculator,
                   cmd::kGraphTitleFont,   cmd::kGraphAxisFont,    cmd::kGraphLegendFont,
                   cmd::kGraphOptions,     cmd::kGraphLegend,      cmd::kGraphTitle})
        set(id, true);
    check(m, cmd::kMortgageCalculator, shell().mortgageCalculator != nullptr);
    // The legend mark is set just for the two graph kinds; with another child active it is left as
    // it was.
    if (child &&
        (child->kind() == MdiChildWindow::barGraph || child->kind() == MdiChildWindow::pieChart))
        check(m, cmd::kGraphLegend, child->legendShown());
    set(cmd::kUnused12, false);
    set(cmd::kUnused28, false);
    set(cmd::kUnused37, false);
    set(cmd::kUnused36, false);
    set(cmd::kUnused42, false);
}

// The key finds the handler and the id tells it which item was chosen, so a whole range can share
// one handler: the third account arrives as id kFirstReconcile + 2 under the key kFirstReconcile.
// Without a handler nothing happens.
void FrameWindow::runInstalled(int id, int key) {
    auto it = shell().commands.find(key);
    if (it != shell().commands.end())
        it->second(*this, id);
}

// Called after every installed command; ids other than the three named below do nothing here.
void FrameWindow::afterTransactionCommand(int id, bool added) {
    // New saves and reports only when a transaction was added; View whatever the dialog did;
    // Recall only reports.
    const bool saveNow = (id == cmd::kNewTransaction && added) || id == cmd::kViewTransactions;
    const bool reportNow = saveNow || id == cmd::kRecallTransaction;
    // A budget without a name is not saved automatically, because there is no file to write to.
    if (saveNow && options().autoSave && !budget().fileName.empty())
        saveBudget(budget().fileName.c_str(), hwnd);
    // Goes straight to the handler instead of through command(), so the report does not start this
    // method again.
    if (reportNow && options().autoReport && commandInstalled(cmd::kAccountsReport))
        runInstalled(cmd::kAccountsReport, cmd::kAccountsReport);
}

// The ranges are tested from the highest down because each test checks only a lower bound. A
// category style id is also above kFirstReconcile, so in the reverse order it would reach the
// reconcile handler. Single commands follow, first those with installed handlers and then the
// frame's own.
void FrameWindow::command(int id) {
    Options& o = options();
    if (id >= kFirstRecentFile) {
        const int index = id - kFirstRecentFile;
        const RecentFiles& recent = shellSettings().recent;
        if (index < recent.count() && !recent.at(index).empty()) {
            // A copy, because openFile() moves the entry to the front of the list that holds the
            // original string.
            const std::string path = recent.at(index);
            openFile(path.c_str());
        }
        return;
    }
    // Choosing a child window from the list is the work of DefFrameProc, to which the window
    // procedure has already passed these ids.
    if (id >= kFirstChildWindow)
        return;
    if (id >= cmd::kFirstCategoryStyle) {
        runInstalled(id, cmd::kFirstCategoryStyle);
        return;
    }
    if (id >= kFirstReconcile) {
        runInstalled(id, kFirstReconcile);
        refreshToolbar();
        return;
    }
    if (isInstalledCommand(id)) {
        // Handlers return nothing, so a new transaction is recognised by the count having grown
        // across the call.
        const int transactionsBefore = budget().transactions.size();
        runInstalled(id, id);
        afterTransactionCommand(id, budget().transactions.size() > transactionsBefore);
        if (id != cmd::kClipboard && id != cmd::kRetitleWindow && id != cmd::kNextMonth &&
            id != cmd::kPriorMonth && id != cmd::kGoToDate)
            refreshToolbar();
        return;
    }
    switch (id) {
    case cmd::kFileNew:
        if (!saveIfWanted(msg::kSaveBeforeClosing, true))
            return;
        // The children close before the data they show is replaced. The modified flag is cleared
        // after newBudget(), so an untouched new budget raises no save question.
        closeAllChildren();
        newBudget(false);
        budget().modified = false;
        budget().fileName.clear();
        holdBudget("");
        program().backupMade = false;
        setTitle();
        refreshToolbar();
        return;
    case cmd::kFileOpen: {
        char name[kNameBuffer] = {};
        std::snprintf(name, sizeof name, "%s", budget().fileName.c_str());
        if (fileDialog(name, sizeof name, messages().text(msg::kSelectFileToOpen), true, 1))
            openFile(name);
        return;
    }
    case cmd::kFileSave:
        save(true);
        return;
    case cmd::kFileSaveAs:
        save(false);
        return;
    case cmd::kPrint:
        if (MdiChildWindow* child = activeChild()) {
            ensurePrinter();
            child->print();
        }
        return;
    case cmd::kPrinterSetup: {
        PrinterState& printer = printerState();
        PRTSETUP(hwnd, instance, printer.name, &printer.deviceMode, &printer.deviceModeHandle);
        return;
    }
    case cmd::kScreenFont:
        chooseScreenFont();
        return;
    case cmd::kExit:
        // Exit takes the same way as the close box, through WM_CLOSE to close(), and so gets the
        // save question and the writing of the settings.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return;
    case cmd::kAutoSave:
        toggle(o.autoSave, id);
        return;
    case cmd::kAutoReport:
        toggle(o.autoReport, id);
        return;
    case cmd::kWarnBudget:
        toggle(o.warnBudget, id);
        return;
    case cmd::kAutoBackup:
        toggle(o.createBackup, id);
        return;
    case cmd::kAllowDuplicates:
        toggle(o.allowDups, id);
        return;
    case cmd::kUseLastTransactionDate:
        toggle(o.useLastTranDate, id);
        return;
    case cmd::kPrintChecks:
        toggle(o.printChecks, id);
        return;
    case cmd::kCompress:
        toggle(o.compress, id);
        return;
    case cmd::kShowIcons:
        toggle(o.showIcons, id);
        for (const auto& child : children_)
            InvalidateRect(child->hwnd, nullptr, TRUE);
        return;
    case cmd::kToolbar:
        toggle(o.showToolbar, id);
        // The option has already been turned over here, so this tests the new state. Both calls
        // also move the client through setToolbarHeight().
        if (o.showToolbar)
            createToolbar();
        else
            destroyToolbar();
        InvalidateRect(hwnd, nullptr, TRUE);
        return;
    case cmd::kCalculator:
        // WinExec reports success with a value above 31; anything lower is an error code.
        if (WinExec("CALC.EXE", SW_SHOWNORMAL) <= 31)
            showText("No calculator program is installed on this computer.", MB_ICONSTOP);
        return;
    case cmd::kCascade:
        sendToClient(WM_MDICASCADE, 0, 0);
        return;
    case cmd::kTile:
        sendToClient(WM_MDITILE, 0, 0);
        return;
    case cmd::kArrangeIcons:
        sendToClient(WM_MDIICONARRANGE, 0, 0);
        return;
    case cmd::kCloseAll:
        closeAllChildren();
        return;
    case cmd::kHelpIndex:
        WinHelp(hwnd, kHelpFile, HELP_INDEX, 0);
        return;
    case cmd::kHelpIntroduction:
        WinHelp(hwnd, kHelpFile, HELP_CONTEXT, help_contexts::kIntroduction);
        return;
    case cmd::kAbout:
        DialogBox(resources_, "VARNOLT_ABOUT", hwnd, ABOUTPROC);
        return;
    default:
        return; // kUnused12, 28, 36, 37 and 42 are not acted on
    }
}

// CF_BOTH lists printer fonts beside the screen fonts, which is why a printer device context is
// made first. It is deleted at the end whether or not a font was chosen.
void FrameWindow::chooseScreenFont() {
    ensurePrinter();
    HDC printer = createPrinterDC(printerState().name);
    // The dialog works on a copy, so cancelling it leaves screenFont_ as it was.
    LOGFONT font = screenFont_;
    CHOOSEFONT cf;
    cf.hwndOwner = hwnd;
    cf.hDC = printer;
    cf.lpLogFont = &font;
    cf.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST;
    if (ChooseFont(&cf)) {
        ShellSettings& settings = shellSettings();
        // The dialog gives the size in tenths of a point: 120 stands for 12 points.
        settings.screenTypeSize = cf.iPointSize / 10;
        settings.screenTypeFace = cutTo(font.lfFaceName, 32);
        screenFont_ = font;
        if (MdiChildWindow* child = activeChild())
            child->setScreenFont(font);
    }
    if (printer)
        DeleteDC(printer);
}

// Handles the dropped files one by one, so of several budgets each one that opens replaces the one
// before it.
void FrameWindow::dropFiles(HDROP drop) {
    // The index 0xFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length leaves out the terminating zero, so the buffer has one byte more and is cut
        // back afterwards: "a.bgt" needs 6 bytes and ends as 5 characters.
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        std::string name(length + 1, '\0');
        DragQueryFile(drop, i, name.data(), length + 1);
        name.resize(length);
        // Cutting the directories off first keeps a dot in a folder name from passing as the
        // suffix. Without a slash rfind gives npos, and npos + 1 is 0, so the whole name is kept.
        const std::string suffix = dropSuffix(name.substr(name.rfind('/') + 1));
        auto importer = shell().commands.find(cmd::kImportExportFile);
        // An EXP file is taken only when the import command and its hook are both present;
        // otherwise it falls through to the message about the suffix.
        if (suffix == "EXP" && importer != shell().commands.end() && shell().importExportFile) {
            shell().importExportFile(name.c_str());
            refreshToolbar();
        } else if (suffix == "BGT") {
            openFile(name.c_str());
        } else {
            showMessage(msg::kInvalidDropSuffix, MB_ICONSTOP, {suffix.c_str()});
        }
    }
    // Frees the drop's memory, so it must come after the last DragQueryFile.
    DragFinish(drop);
}

// Runs on every timer tick. The count and the flag are copied before dailyProcessing() and
// compared afterwards; without that test the report and the toolbar would be renewed every second.
void FrameWindow::dailyCheck() {
    const Budget& b = budget();
    const int transactions = b.transactions.size();
    const bool modified = b.modified;
    dailyProcessing();
    if (b.transactions.size() == transactions && b.modified == modified)
        return;
    if (options().autoReport && commandInstalled(cmd::kAccountsReport))
        command(cmd::kAccountsReport);
    refreshToolbar();
}

void FrameWindow::createToolbar() {
    // The leading :: selects the free function, since the plain name would find this method.
    HWND bar = ::createToolbar(hwnd, resources_);
    shell().toolbar = bar;
    if (!bar)
        return;
    RECT r;
    // The layout uses the height the toolbar really has, measured from its window.
    GetWindowRect(bar, &r);
    setToolbarHeight(r.bottom - r.top);
    refreshToolbar();
}

void FrameWindow::destroyToolbar() {
    // Sent, not posted, so the strip has dealt with the message before its handle is forgotten.
    if (shell().toolbar)
        SendMessage(shell().toolbar, kDestroyStrip, 0, 0);
    shell().toolbar = nullptr;
    setToolbarHeight(0);
}

namespace {

// Help, About: OK or Esc closes it.
struct AboutDialog final : ProgramDialog {
    using ProgramDialog::ProgramDialog;
    DialogTraits traits() const override { return {}; }
    bool command(int id, WORD, HWND) override {
        if (id != IDOK && id != IDCANCEL)
            return false;
        EndDialog(hwnd(), IDOK);
        return true;
    }
};

} // namespace

BOOL ABOUTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makePlain<AboutDialog>);
}

// Passes each message to the FrameWindow behind the handle. What it does not handle goes to
// DefFrameProc, not DefWindowProc, because an MDI frame needs its client to take part.
LRESULT VNMAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        // The handle is not bound to an object yet, so the object comes from the creation data.
        auto* self = static_cast<FrameWindow*>(WinWindow::FromCreateStruct(lParam));
        return self && self->onCreate(hwnd) ? 0 : -1;
    }
    auto* self = static_cast<FrameWindow*>(WinWindow::FromWindow(hwnd));
    // Some messages arrive before WM_CREATE, when there is no object to ask.
    if (!self)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ShellState& s = shell();
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // In help mode the next command chosen shows its help instead of running, and the mode
        // ends with it.
        if (s.frameHelpMode) {
            s.frameHelpMode = false;
            showMenuHelp(hwnd, commandHelpContext(id));
            return 0;
        }
        // The low word holds a control's handle and the high word its notification code. Menu and
        // accelerator commands have no control and pass; from a control only code 1 does.
        if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0 &&
            HIWORD(static_cast<std::uintptr_t>(lParam)) != 1)
            return 0;
        if (id >= kFirstChildWindow && id < kFirstRecentFile)
            return DefFrameProc(hwnd, self->mdiClient(), message, wParam, lParam);
        self->command(id);
        return 0;
    }
    case WM_DESTROY:
        // WM_DESTROY reaches the frame before its child windows are destroyed, so the client can
        // still answer here.
        self->closeAllChildren();
        KillTimer(hwnd, FrameWindow::kTimerId);
        DragAcceptFiles(hwnd, FALSE);
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        self->HandleCommon(message, wParam, lParam);
        return 0;
    case WM_SIZE:
        self->HandleCommon(message, wParam, lParam);
        self->size(LOWORD(static_cast<std::uintptr_t>(lParam)),
                   HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_CLOSE:
        // The message is not passed on, since the default handling would destroy the window even
        // when close() has refused.
        self->close();
        return 0;
    case WM_QUERYENDSESSION:
        // FALSE asks the system not to end the session. The settings are written here because the
        // end of a session does not go through close().
        if (!self->saveIfWanted(msg::kSaveBeforeExit, false))
            return FALSE;
        writeSettings();
        return TRUE;
    case WM_SETCURSOR:
        // The arrow is set only over the frame's own client area; the borders keep the sizing
        // cursors of the default handling.
        if (reinterpret_cast<HWND>(wParam) == hwnd &&
            LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT) {
            SetCursor(s.arrowCursor);
            return TRUE;
        }
        return DefFrameProc(hwnd, self->mdiClient(), message, wParam, lParam);
    case WM_KEYDOWN:
        if (MdiChildWindow* child = self->activeChild())
            child->keyPressed(static_cast<int>(wParam));
        return 0;
    case WM_TIMER:
        if (s.statusLine)
            SendMessage(s.statusLine, FrameWindow::kShowDateTime, 0, 0);
        self->dailyCheck();
        return 0;
    case WM_INITMENUPOPUP:
        self->initMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT:
        if (s.statusLine)
            SendMessage(s.statusLine, FrameWindow::kShowCommand, LOWORD(wParam), 0);
        return 0;
    case WM_ENTERIDLE:
        // This message comes while an open menu waits for input, which is when F1 can be noticed.
        // The flag passed is the one WM_COMMAND tests.
        enterHelpModeOnF1(hwnd, wParam, s.frameHelpMode);
        return 0;
    case WM_MOUSEMOVE:
        self->SetRelCursorPos(hwnd, lParam);
        return 0;
    case WM_DROPFILES:
        self->dropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    default:
        return DefFrameProc(hwnd, self->mdiClient(), message, wParam, lParam);
    }
}

// A message filter hook that turns F1 in a dialog box into a kDialogHelp message. It returns 1 to
// swallow the key and 0 to let other messages through; a negative code must go on to the next hook
// untouched.
LRESULT helpMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code < 0)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code != static_cast<int>(MSGF_DIALOGBOX) || !msg || msg->message != WM_KEYUP ||
        msg->wParam != VK_F1)
        return 0;
    HWND dialog = GetParent(msg->hwnd);
    char className[32];
    // The focus may be in the edit field inside a combo box, whose parent is the combo box and not
    // the dialog. The loop climbs past such parents: edit, combo box, dialog.
    while (dialog && GetClassName(dialog, className, sizeof className) &&
           strcasecmp(className, "ComboBox") == 0)
        dialog = GetParent(dialog);
    // A window without a suitable parent gets the message itself.
    if (!dialog)
        dialog = msg->hwnd;
    PostMessage(dialog, FrameWindow::kDialogHelp, reinterpret_cast<WPARAM>(msg->hwnd), 0);
    return 1;
}
