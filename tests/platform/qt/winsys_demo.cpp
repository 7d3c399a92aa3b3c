// A small program on the window system: the main frame with the menu, toolbar and status line
// of VNRSCENU, MDI windows that draw, and dialogs from templates. With --screenshot FILE it
// saves the screen after a moment and ends, for a look under Xvfb.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "classlib/framework/controls.h"
#include "classlib/framework/progress_dialog.h"
#include "platform/core/resources.h"
#include "platform/gui/dialog.h"
#include "platform/gui/menu.h"
#include "platform/qt/window_system.h"

using namespace winsys;

namespace {

// Loaded in main before any window exists. The window handles below are filled in while the frame
// handles WM_CREATE.
HINSTANCE resources = nullptr;
HWND frame = nullptr;
HWND client = nullptr;
HWND toolbar = nullptr;
HWND statusLine = nullptr;
// Both heights are measured from the finished dialogs, and layout keeps them fixed when the frame
// changes size.
int toolbarHeight = 0;
int statusHeight = 0;

// Ties a toolbar control's id to its bitmap name and to the menu command it stands for.
struct ToolButton {
    int id;
    const char* bitmap;
    int command;
};
// Command numbers are shared with frameProc: button 9 sends 13, which closes the frame, and button
// 10 sends 46, which opens a pie chart.
constexpr ToolButton kButtons[] = {
    {1, "HELP", 27},    {9, "EXIT", 13},      {2, "OPEN", 2},       {4, "RECALL", 20},
    {5, "REPORT", 9},   {6, "SAVE", 3},       {7, "TRANS", 18},     {8, "TRENDS", 11},
    {3, "TRGRAPH", 35}, {10, "PIECHART", 46}, {11, "ACCTHIST", 55}, {12, "SEARCH", 32},
    {13, "NEXT", 33},   {14, "PRINTER", 7},   {15, "CALENDAR", 65},
};
// The 15 here and in the loop of toolbarProc must match the number of kButtons entries.
ODButtonCtl* buttons[15] = {};
WinDialog* toolbarWrapper = nullptr;

BOOL toolbarProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The wrapper comes first because each button is constructed with it.
        toolbarWrapper = new WinDialog(hdlg);
        for (int i = 0; i < 15; ++i)
            buttons[i] =
                new ODButtonCtl(toolbarWrapper, kButtons[i].id, kButtons[i].bitmap, resources);
        return TRUE;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Each button is offered the item until one reports that it drew it. Entries are null
        // before WM_INITDIALOG and after WM_DESTROY.
        for (ODButtonCtl* b : buttons)
            if (b && b->Draw(dis))
                break;
        return TRUE;
    }
    case WM_COMMAND:
        // A click arrives with the control's id, which is swapped for the menu command, so
        // frameProc handles buttons and menu items through the same cases.
        for (const ToolButton& b : kButtons)
            if (b.id == LOWORD(wParam))
                SendMessage(frame, WM_COMMAND, static_cast<WPARAM>(b.command), 0);
        return TRUE;
    case WM_DESTROY:
        // Buttons are deleted before the wrapper they were given. Taking them by reference lets
        // the loop null the array entries too.
        for (ODButtonCtl*& b : buttons) {
            delete b;
            b = nullptr;
        }
        delete toolbarWrapper;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL statusProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

void showStatus(int command) {
    char text[128] = " ";
    // Help strings start at 107, so command 13 shows string 120. Commands from 76 up, and 0, show
    // string 107.
    LoadString(resources, static_cast<UINT>(107 + (command < 76 ? command : 0)), text, sizeof text);
    SetDlgItemText(statusLine, 1, text);
}

// A child that lists account balances the way a report window places its items.
LRESULT reportProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    // By the Windows font rules a negative height means the height of the characters themselves,
    // without internal leading.
    HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    HFONT bold = CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    // The original font is kept so that it can be selected again before the two created here are
    // deleted.
    HFONT old = SelectObject(hdc, bold);
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 16, 10, "Account Balances as of 3/16/95", 30);
    const char* rows[][2] = {
        {"Checking", "1,245.10"}, {"Savings", "8,310.00"}, {"Visa", "-412.37"}, {"Cash", "63.25"}};
    SelectObject(hdc, font);
    int y = 40;
    for (const auto& row : rows) {
        TextOut(hdc, 16, y, row[0], static_cast<int>(std::strlen(row[0])));
        // With right alignment x is the right edge, so amounts of different length all end at 220.
        // Colour and alignment are set back for the next row's name.
        SetTextAlign(hdc, TA_RIGHT);
        SetTextColor(hdc, row[1][0] == '-' ? RGB(200, 0, 0) : RGB(0, 0, 0));
        TextOut(hdc, 220, y, row[1], static_cast<int>(std::strlen(row[1])));
        SetTextColor(hdc, RGB(0, 0, 0));
        SetTextAlign(hdc, TA_LEFT);
        y += 20;
    }
    // An object must not be deleted while it is selected into a device context.
    SelectObject(hdc, old);
    DeleteObject(font);
    DeleteObject(bold);
    EndPaint(hwnd, &ps);
    return 0;
}

// A child that draws a small pie chart of the month's spending with its legend.
LRESULT childProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // The shares are percentages and add up to 100, which closes the circle.
    const struct {
        const char* name;
        int share;
        COLORREF colour;
    } slices[] = {{"Rent", 38, RGB(220, 60, 60)},
                  {"Food", 24, RGB(70, 160, 80)},
                  {"Car", 16, RGB(240, 200, 60)},
                  {"Utilities", 12, RGB(60, 110, 200)},
                  {"Miscellaneous", 10, RGB(160, 90, 170)}};
    // Keeps 170 pixels at the right for the legend and 20 above and below the pie. A client area
    // of 500 by 300 gives min(330, 260) = 260, with the centre at 150,150.
    int size = std::min(r.right - 170, r.bottom - 40);
    int cx = 20 + size / 2;
    int cy = 20 + size / 2;
    double angle = 0;
    HFONT font = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
    HFONT oldFont = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    int legendY = 30;
    for (const auto& s : slices) {
        // Turns a share into radians: Rent's 38 of 100 is about 2.39, and the next slice starts
        // there.
        double next = angle + s.share * 2 * M_PI / 100;
        HBRUSH brush = CreateSolidBrush(s.colour);
        HBRUSH old = SelectObject(hdc, brush);
        // The last two points only give the directions of the slice's edges, so 100 is an
        // arbitrary length, long enough to keep rounding small. The sine is subtracted because y
        // grows downward, which makes the slices run anticlockwise from three o'clock.
        Pie(hdc, cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2,
            cx + static_cast<int>(100 * std::cos(angle)),
            cy - static_cast<int>(100 * std::sin(angle)),
            cx + static_cast<int>(100 * std::cos(next)),
            cy - static_cast<int>(100 * std::sin(next)));
        // The legend's square is drawn while the slice's brush is still selected, so the two
        // colours match.
        Rectangle(hdc, size + 40, legendY, size + 54, legendY + 14);
        SelectObject(hdc, old);
        DeleteObject(brush);
        char label[40];
        std::snprintf(label, sizeof label, "%s %d%%", s.name, s.share);
        TextOut(hdc, size + 62, legendY, label, static_cast<int>(std::strlen(label)));
        legendY += 22;
        angle = next;
    }
    SelectObject(hdc, oldFont);
    DeleteObject(font);
    EndPaint(hwnd, &ps);
    return 0;
}

void openChild(const char* title, const char* cls = "DEMO:CHILD") {
    MDICREATESTRUCT mcs;
    mcs.szClass = cls;
    mcs.szTitle = title;
    // SendMessage returns only after the client has handled the request, so the structure can live
    // on the stack.
    SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
}

BOOL aboutProc(HWND hdlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(hdlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

// Stacks toolbar, client and status line. With a height of 600 and bars of 40 and 20, the client
// starts at 40 and is 540 high, and the status line starts at 580. Panes not yet created are
// skipped.
void layout(int width, int height) {
    if (toolbar)
        MoveWindow(toolbar, 0, 0, width, toolbarHeight, TRUE);
    if (statusLine)
        MoveWindow(statusLine, 0, height - statusHeight, width, statusHeight, TRUE);
    if (client)
        MoveWindow(client, 0, toolbarHeight, width, height - toolbarHeight - statusHeight, TRUE);
}

LRESULT frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        // Set before the toolbar is created, since toolbarProc sends its commands to this handle.
        frame = hwnd;
        HMENU menu = GetMenu(hwnd);
        // Submenu 6, counted from 0, is where the MDI client lists its open windows; their ids
        // start at 400.
        CLIENTCREATESTRUCT ccs{GetSubMenu(menu, 6), 400};
        // Created with no size; layout gives it its real one when WM_SIZE comes.
        client = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                              0, 0, hwnd, reinterpret_cast<HMENU>(1), nullptr, &ccs);
        toolbar = CreateDialog(resources, "BUTTON_DIALOG", hwnd, toolbarProc);
        RECT r;
        GetWindowRect(toolbar, &r);
        toolbarHeight = r.bottom - r.top;
        statusLine = CreateDialog(resources, "VARNOLT_MSGWIN", hwnd, statusProc);
        GetWindowRect(statusLine, &r);
        statusHeight = r.bottom - r.top;
        ShowWindow(statusLine, SW_SHOW);
        SetDlgItemText(statusLine, 2, "3/16/95");
        SetDlgItemText(statusLine, 3, "10:42:05");
        // Needs statusLine, so it has to follow the dialog's creation.
        showStatus(0);
        CheckMenuItem(menu, 34, MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(menu, 57, MF_BYCOMMAND | MF_CHECKED);
        return 0;
    }
    case WM_SIZE:
        layout(LOWORD(static_cast<std::uintptr_t>(lParam)),
               HIWORD(static_cast<std::uintptr_t>(lParam)));
        return 0;
    case WM_MENUSELECT:
        // Follows the highlight through the menu, so the status line describes a command before it
        // is chosen.
        showStatus(LOWORD(wParam));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case 13:
            DestroyWindow(hwnd);
            return 0;
        case 48:
            DialogBox(resources, "VARNOLT_ABOUT", hwnd, aboutProc);
            return 0;
        case 46:
            openChild("Category Pie Chart");
            return 0;
        case 51:
            SendMessage(client, WM_MDICASCADE, 0, 0);
            return 0;
        case 52:
            SendMessage(client, WM_MDITILE, 0, 0);
            return 0;
        default:
            // Commands without a case of their own must still reach DefFrameProc, which handles
            // the choice of a child from the window list.
            return DefFrameProc(hwnd, client, message, wParam, lParam);
        }
    case WM_DESTROY:
        // Ends the loop in main, whichever way the frame was closed.
        PostQuitMessage(0);
        return 0;
    default:
        return DefFrameProc(hwnd, client, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    bool about = false;
    for (int i = 1; i < argc; ++i) {
        // The option counts only when a file name follows it.
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc)
            screenshot = argv[i + 1];
        if (std::strcmp(argv[i], "--about") == 0)
            about = true;
    }
    qt::ensureApplication();
    installWindowPrompts();
    resources = LoadLibrary("VNRSCENU");
    if (!resources) {
        std::fprintf(stderr, "VNRSCENU not found\n");
        return 1;
    }
    // One structure serves three registrations. Fields not set again, such as the icon and the
    // extra bytes, carry over to the child classes.
    WNDCLASS wc;
    // Both flags repaint the whole window on a size change. The pie needs this because its radius
    // depends on the client area.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = frameProc;
    wc.cbWndExtra = 4;
    wc.hIcon = LoadIcon(resources, "A_VARNOLT_ICON");
    wc.hbrBackground = sysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = "DEMO:MAIN";
    RegisterClass(&wc);
    wc.lpfnWndProc = childProc;
    wc.style |= CS_DBLCLKS;
    wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = "DEMO:CHILD";
    RegisterClass(&wc);
    wc.lpfnWndProc = reportProc;
    wc.lpszClassName = "DEMO:REPORT";
    RegisterClass(&wc);

    char title[32];
    LoadString(resources, 3, title, sizeof title);
    HWND hwnd = CreateWindow("DEMO:MAIN", title, WS_OVERLAPPEDWINDOW, 0, 0, 1000, 680, nullptr,
                             LoadMenu(resources, "VARNOLT_MENU"), resources, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    openChild("Account Balances", "DEMO:REPORT");
    openChild("Category Pie Chart");
    // Sent after both children exist, so that they share the client area.
    SendMessage(client, WM_MDITILE, 0, 0);

    // A long operation's progress over the frame, at 40 %.
    WinWindow owner(hwnd);
    WinProgressDialog* progress = nullptr;
    if (!about) {
        progress = new WinProgressDialog(10, 1, RGB(40, 90, 200), "File Save Progress",
                                         "Saving File HOUSE.BGT", &owner);
        progress->IncrNumObjects(4);
    } else {
        // Posted because the about box is modal: sent directly, it would hold up main here, before
        // the screenshot timer is set.
        PostMessage(hwnd, WM_COMMAND, 48, 0);
    }

    if (screenshot) {
        // The delay leaves time for the windows to be painted. The lambda copies the pointer,
        // which refers to argv and so stays valid.
        QTimer::singleShot(1500, [screenshot] {
            QScreen* screen = QGuiApplication::primaryScreen();
            QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
            // A null or wholly grey picture is taken to mean that the screen could not be
            // captured, and the frame's own widget is grabbed instead.
            if (shot.isNull() || shot.toImage().allGray())
                shot = qt::find(frame)->outer->grab();
            shot.save(QString::fromLocal8Bit(screenshot));
            // Takes the same way out as the Exit command, so a screenshot run ends through the
            // normal loop.
            PostMessage(frame, WM_COMMAND, 13, 0);
        });
    }
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // The toolbar dialog sees each message first, then the MDI shortcuts. A message that
        // either has used must not be translated or dispatched again.
        if (toolbar && IsDialogMessage(toolbar, &msg))
            continue;
        if (TranslateMDISysAccel(client, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (progress) {
        progress->EndDialog();
        delete progress;
    }
    // Released last, after the loop that served the dialogs and bitmaps loaded from it.
    FreeLibrary(resources);
    return 0;
}
