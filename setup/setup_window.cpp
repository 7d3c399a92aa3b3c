/*
 * Runs the installation behind a full-screen window. runSetupWindow registers the classes, starts
 * a timer and pumps messages; the timer handler calls install, which asks for the folders and
 * hands a WindowDisplay to runInstallation. Window procedures and install share their state
 * through the file-level run pointer, and the progress dialog reports Cancel through
 * progressCancelled. When install returns, the main window is closed, which ends the message loop,
 * and the stored outcome is returned.
 */
#include "setup/setup_window.h"

#include <array>
#include <cstdio>

#include "platform/core/resources.h"
#include "platform/gui/dialog.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"
#include "platform/gui/window.h"
#include "platform/gui/window_prompts.h"
#include "platform/qt/window_system.h"
#include "setup/setup_strings.h"

using namespace winsys;

namespace setup {

namespace {

constexpr const char* kMainClass = "VNSetup:Main";
constexpr const char* kGaugeClass = "Guage:Class";
constexpr UINT kStartTimer = 1;
constexpr UINT kStartDelay = 1000;
constexpr int kTitleShadow = 2;
// Each field of the directory prompt takes up to 159 characters.
constexpr int kFieldSize = 160;

// The directory prompt's controls.
constexpr int kDataField = 1;
constexpr int kSourceField = 2;
constexpr int kTargetField = 3;
constexpr int kPromptOk = 4;
constexpr int kPromptCancel = 5;

// The progress dialog's controls.
constexpr int kPercentText = 1;
constexpr int kActionText = 2;
constexpr int kCancelButton = 3;
constexpr int kGauge = 4;

HINSTANCE setupResources() {
    return libraryResources("SETUP");
}

// The outcome starts as endedEarly and is replaced only when runInstallation returns, so leaving
// the directory prompt or closing the window earlier reports that value.
struct SetupRun {
    SetupPlaces places;
    SetupOutcome outcome = SetupOutcome::endedEarly;
    bool started = false;
    HWND main = nullptr;
};

// Points at the SetupRun on runSetupWindow's stack and is valid only while its message loop runs.
// The handlers use it without a null check.
SetupRun* run = nullptr;

// Paints the gauge from the percentage kept in the window's extra bytes at offset 0. showProgress
// writes that slot and invalidates the window; nothing else is passed between them.
LRESULT GAUGEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const auto percent = static_cast<long>(GetWindowLong(hwnd, 0));
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HPEN darkGrey = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH oldBrush = SelectObject(hdc, grey);
    HPEN oldPen = SelectObject(hdc, darkGrey);
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    // White over the bottom and right edges gives the dark frame a sunken look. LineTo leaves out
    // its end point, so the last line aims one row above the top to reach the top row.
    SelectObject(hdc, white);
    MoveToEx(hdc, r.left, r.bottom - 1, nullptr);
    LineTo(hdc, r.right - 1, r.bottom - 1);
    LineTo(hdc, r.right - 1, r.top - 1);
    // Scales the client width by the percentage in whole pixels: a width of 200 at 25 percent
    // fills up to x = 50. At 0 the right edge lies left of the left one, and the test below skips
    // the fill.
    const RECT filled = {1, 1, static_cast<int>(r.right * percent / 100), r.bottom - 1};
    if (filled.right > filled.left)
        FillRect(hdc, &filled, red);
    // The old brush and pen go back first, because a GDI object must not be deleted while it is
    // selected into a device context.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(grey);
    DeleteObject(darkGrey);
    DeleteObject(white);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
}

// The fields are loaded from run->places and written back before EndDialog, so install finds the
// edited folders in run once DialogBox returns.
BOOL DIRPROMPTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, kDataField, run->places.data.c_str());
        SetDlgItemText(dialog, kSourceField, run->places.source.c_str());
        SetDlgItemText(dialog, kTargetField, run->places.target.c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kPromptOk || LOWORD(wParam) == IDOK) {
            std::array<char, kFieldSize> field{};
            GetDlgItemText(dialog, kDataField, field.data(), kFieldSize);
            run->places.data = field.data();
            GetDlgItemText(dialog, kSourceField, field.data(), kFieldSize);
            run->places.source = field.data();
            GetDlgItemText(dialog, kTargetField, field.data(), kFieldSize);
            run->places.target = field.data();
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == kPromptCancel || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// File-level because PROGRESSPROC is a plain function with no access to the WindowDisplay.
// beginProgress clears it, so an earlier Cancel doesn't stop a new run.
bool progressCancelled = false;

BOOL PROGRESSPROC(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    // Cancel only raises the flag. The dialog stays up until endProgress destroys it, and the
    // installer learns of the request from showProgress.
    if (message == WM_COMMAND && (LOWORD(wParam) == kCancelButton || LOWORD(wParam) == IDCANCEL)) {
        progressCancelled = true;
        return TRUE;
    }
    return FALSE;
}

class WindowDisplay final : public SetupDisplay {
public:
    explicit WindowDisplay(HWND owner) : owner_(owner) {}

    int ask(const std::string& text, UINT type) override {
        return MessageBox(owner_, text.c_str(), setupString(kStringSetupCaption), type);
    }
    void beginProgress(const std::string& title) override {
        progressCancelled = false;
        dialog_ = CreateDialog(setupResources(), "PELLIX_PROGRESS", owner_, PROGRESSPROC);
        if (dialog_)
            SetWindowText(dialog_, title.c_str());
        showProgress(0);
    }
    void showAction(const std::string& text) override {
        if (dialog_)
            SetDlgItemText(dialog_, kActionText, text.c_str());
    }
    // Returns true once the user has cancelled, not on success. The controls are touched only when
    // the percentage changes, which avoids needless repainting; shown_ starts at -1 so that the
    // first 0 is still written.
    bool showProgress(int percent) override {
        if (dialog_ && percent != shown_) {
            shown_ = percent;
            char text[16];
            std::snprintf(text, sizeof text, "%2i%%", percent);
            SetDlgItemText(dialog_, kPercentText, text);
            HWND gauge = GetDlgItem(dialog_, kGauge);
            SetWindowLong(gauge, 0, percent);
            InvalidateRect(gauge, nullptr, TRUE);
        }
        // One pending message before each block, so that Cancel is seen.
        MSG msg;
        // PeekMessage doesn't wait, so copying goes on when the queue is empty. The dialog gets
        // the first claim on a message, for its keyboard handling; only what it declines is
        // dispatched normally.
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) &&
            !(dialog_ && IsDialogMessage(dialog_, &msg))) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return progressCancelled;
    }
    void endProgress() override {
        if (dialog_)
            DestroyWindow(dialog_);
        dialog_ = nullptr;
    }

private:
    HWND owner_;
    HWND dialog_ = nullptr;
    int shown_ = -1;
};

void install(HWND main) {
    if (DialogBox(setupResources(), "SETUP_DIR_PROMPT", main, DIRPROMPTPROC) != IDOK)
        return;
    WindowDisplay display(main);
    run->outcome = runInstallation(run->places, display);
}

LRESULT SETUPMAINPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        // Without the bitmap only the background is shown.
        if (HBITMAP title = LoadBitmap(setupResources(), "SETUP_TITLE")) {
            BITMAP info{};
            GetObject(title, sizeof info, &info);
            HDC memory = CreateCompatibleDC(hdc);
            HBITMAP old = SelectObject(memory, title);
            HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            HBRUSH oldBrush = SelectObject(hdc, black);
            // The operation is D xor (S and (P xor D)): the brush appears where the source bits
            // are set and the background stays elsewhere. The black pass, two pixels down and
            // right, must come first so that the red title covers its shadow.
            BitBlt(hdc, kTitleShadow, kTitleShadow, info.bmWidth, info.bmHeight, memory, 0, 0,
                   ROP_DSPDXAX);
            SelectObject(hdc, red);
            BitBlt(hdc, 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, ROP_DSPDXAX);
            SelectObject(hdc, oldBrush);
            SelectObject(memory, old);
            DeleteObject(black);
            DeleteObject(red);
            DeleteDC(memory);
            DeleteObject(title);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        // A timer repeats, and the dialogs opened by install dispatch messages themselves.
        // Stopping it first, with started as a second guard, keeps a later tick from starting
        // another installation.
        KillTimer(hwnd, kStartTimer);
        if (!run->started) {
            run->started = true;
            install(hwnd);
            // Posted rather than handled at once, so this handler returns first. By default
            // WM_CLOSE destroys the window, and WM_DESTROY then posts the quit message.
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

SetupOutcome runSetupWindow(const SetupPlaces& proposed) {
    qt::ensureApplication();
    installPrompts(makeWindowPrompts(nullptr));
    SetupRun state;
    state.places = proposed;
    // Set before any window exists, since handlers can run as soon as messages are dispatched.
    run = &state;

    WNDCLASS main;
    main.lpfnWndProc = SETUPMAINPROC;
    main.hInstance = setupResources();
    main.hCursor = LoadCursor(nullptr, IDC_ARROW);
    main.hIcon = LoadIcon(setupResources(), "A_VARNOLT_ICON");
    main.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
    main.lpszClassName = kMainClass;
    RegisterClass(&main);
    WNDCLASS gauge;
    gauge.lpfnWndProc = GAUGEPROC;
    // Reserves the slot at offset 0 where showProgress stores the percentage and GAUGEPROC reads
    // it.
    gauge.cbWndExtra = 4;
    gauge.hInstance = setupResources();
    gauge.lpszClassName = kGaugeClass;
    RegisterClass(&gauge);

    state.main = CreateWindow(kMainClass, "Main Setup Window", WS_POPUP | WS_VISIBLE | WS_MAXIMIZE,
                              0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                              nullptr, nullptr, setupResources(), nullptr);
    ShowWindow(state.main, SW_SHOWMAXIMIZED);
    SetTimer(state.main, kStartTimer, kStartDelay, nullptr);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // state goes out of scope on return, so the pointer must not outlive it.
    run = nullptr;
    return state.outcome;
}

} // namespace setup
