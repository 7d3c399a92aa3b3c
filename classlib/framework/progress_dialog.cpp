/*
 * Shows how far a long operation has got and tells it whether the user pressed Cancel.
 * beginWinProgress hands out a Progress whose increment calls reach
 * WinProgressDialog::IncrNumObjects; that rewrites the percentage and sends the bar window a
 * message, and the bar's procedure calls back into DrawPctRect. Cancel travels the other way:
 * pumpMessages dispatches the click, PROGRESSDIALOGPROC sets a flag, and the next increment
 * returns it, so an operation must keep calling both. The procedures find their dialog through
 * file-level pointers, and the bar's drawing objects are shared too, so this works for one dialog
 * at a time.
 */
#include "classlib/framework/progress_dialog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/core/resources.h"
#include "platform/gui/window_prompts.h"

using namespace winsys;

DLGPROC WinProgressDialog::fpDialogProc = nullptr;

namespace {

// The dialog most recently initialised and the one whose bar was last asked to draw.
WinProgressDialog* currentDialog = nullptr;
WinProgressDialog* drawnDialog = nullptr;

// Pens and brush for the bar's frame, made in WM_CREATE and deleted in WM_DESTROY. There is a
// single set, which relies on one bar window existing at a time.
struct BarObjects {
    HPEN greyPen = nullptr;
    HPEN whitePen = nullptr;
    HBRUSH lightGreyBrush = nullptr;
};
BarObjects barObjects;

// Sent to the bar with the WinProgressDialog pointer in lParam; the bar draws at once, without
// waiting for a paint message.
constexpr UINT kDrawBar = WM_USER + 1;
constexpr int kMessageLine = 5;
constexpr int kPercent = 6;
constexpr int kBar = 7;

HINSTANCE libraryInstance() {
    return libraryResources("KAVREL");
}

} // namespace

WinProgressDialog::WinProgressDialog(std::int32_t total_, std::int32_t step_, COLORREF colour_,
                                     const char* caption_, const char* message_, WinWindow* owner_)
    : total(total_), nextUpdate(step_), step(step_), caption(caption_), message(message_),
      colour(colour_), owner(owner_) {
    // fpDialogProc doubles as the first-use flag: the bar's window class is registered once,
    // before the first dialog is created.
    if (!fpDialogProc) {
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = PCTGRAPHWNDPROC;
        wc.hInstance = libraryInstance();
        wc.hbrBackground = sysColorBrush(COLOR_WINDOW);
        wc.lpszClassName = "PctGraph";
        RegisterClass(&wc);
        fpDialogProc = PROGRESSDIALOGPROC;
    }
    // WM_INITDIALOG arrives during this call and carries `this` in lParam, so the members
    // InitDialog reads must already be set. The result is not kept: when creation fails, hwnd
    // stays null, and that is what WinProgress tests.
    CreateDialogParam(libraryInstance(), "KAVREL_PROGRESS_DIALOG", owner ? owner->hwnd : nullptr,
                      fpDialogProc, reinterpret_cast<LPARAM>(this));
}

WinProgressDialog::~WinProgressDialog() {
    if (brush)
        DeleteObject(brush);
    // The procedures must not reach a deleted dialog through what they remember.
    if (currentDialog == this)
        currentDialog = nullptr;
    if (drawnDialog == this)
        drawnDialog = nullptr;
}

void WinProgressDialog::InitDialog(HWND hdlg) {
    hwnd = hdlg;
    messageControl = std::make_unique<StaticCtl>(this, kMessageLine);
    percentControl = std::make_unique<StaticCtl>(this, kPercent);
    bar = GetDlgItem(hdlg, kBar);
    if (caption)
        SetWindowText(hdlg, caption);
    if (message && messageControl)
        messageControl->SetItemData(message);
    UpdateNumPct();
}

int WinProgressDialog::IncrNumObjects(std::int32_t n) {
    done += n;
    // The threshold moves by one step a call, however large n is. With step 10, a first call with
    // n = 25 updates once and sets nextUpdate to 20, so the next call updates again even if n is
    // 0. With step 0 the threshold stays at 0.
    if (done >= nextUpdate) {
        UpdateNumPct();
        SendMessage(bar, kDrawBar, 0, reinterpret_cast<LPARAM>(this));
        nextUpdate += step;
    }
    return cancelled;
}

void WinProgressDialog::UpdateNumPct() {
    // An operation with nothing to do is complete; products are taken in 64 bits so that
    // large files cannot overflow them.
    long long percent = 100;
    if (total > 0) {
        long long scaled = static_cast<long long>(done) * 100;
        percent = scaled / total;
        if (scaled % total >= total / 2)
            ++percent;
    }
    // done may run past total: 12 of 10 gives 120, shown as 100%.
    percent = std::min(percent, 100LL);
    char text[16];
    std::snprintf(text, sizeof text, "%lli%%", percent);
    if (percentControl)
        percentControl->SetItemData(text);
}

void WinProgressDialog::DrawPctRect(HDC hdc) {
    if (!hdc)
        return;
    // Made on the first draw and kept for later ones; the destructor deletes it.
    if (!brush)
        brush = CreateSolidBrush(colour);
    RECT r;
    GetWindowRect(bar, &r);
    // Only the size is used, since GetWindowRect answers in screen coordinates. With a bar 200
    // wide, 30 of 120 done fills 30 * 200 / 120 = 50 pixels; a total of 0 fills the whole width.
    long long width = r.right - r.left;
    long long height = r.bottom - r.top;
    long long filled = width;
    if (total > 0)
        filled = std::clamp(static_cast<long long>(done) * width / total, 0LL, width);
    // Row 0 and the last row are left out, so the frame's upper and lower lines survive the fill.
    HRGN region = CreateRectRgn(1, 1, static_cast<int>(filled), static_cast<int>(height - 1));
    FillRgn(hdc, region, brush);
    DeleteObject(region);
}

void WinProgressDialog::EndDialog() {
    // The window goes first, while this object still exists, because destroying it sends messages
    // to the procedures, among them the WM_DESTROY with which the bar frees its pens and brush.
    if (hwnd)
        DestroyWindow(hwnd);
    messageControl.reset();
    percentControl.reset();
}

BOOL PROGRESSDIALOGPROC(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // This message alone carries the pointer; WM_COMMAND finds the dialog through
        // currentDialog.
        currentDialog = reinterpret_cast<WinProgressDialog*>(lParam);
        if (currentDialog)
            currentDialog->InitDialog(hdlg);
        return TRUE;
    case WM_COMMAND:
        // Cancel only raises a flag; the window stays open until the operation gives up its
        // Progress.
        if (LOWORD(wParam) == IDCANCEL && currentDialog)
            currentDialog->cancelled = 1;
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT PCTGRAPHWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // No dialog has asked this bar to draw yet, so a paint before the first kDrawBar shows the
        // frame alone.
        drawnDialog = nullptr;
        barObjects.greyPen = CreatePen(PS_SOLID, 1, RGB(127, 127, 127));
        barObjects.whitePen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        barObjects.lightGreyBrush = CreateSolidBrush(RGB(192, 192, 192));
        return 0;
    case WM_DESTROY:
        DeleteObject(barObjects.greyPen);
        DeleteObject(barObjects.whitePen);
        DeleteObject(barObjects.lightGreyBrush);
        barObjects = BarObjects{};
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetWindowRect(hwnd, &r);
        int w = r.right - r.left;
        int h = r.bottom - r.top;
        HPEN oldPen = SelectObject(hdc, barObjects.greyPen);
        HBRUSH oldBrush = SelectObject(hdc, barObjects.lightGreyBrush);
        Rectangle(hdc, 0, 0, w, h);
        // The white lower and right edges make the bar look sunk.
        SelectObject(hdc, barObjects.whitePen);
        MoveToEx(hdc, 1, h - 1, nullptr);
        LineTo(hdc, w - 1, h - 1);
        LineTo(hdc, w - 1, 0);
        // The old pen and brush go back in because GDI objects must not be deleted while selected,
        // and WM_DESTROY deletes these.
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        // Rectangle has just painted over the fill, so it is drawn again from the dialog
        // remembered by kDrawBar.
        if (drawnDialog)
            drawnDialog->DrawPctRect(hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case kDrawBar: {
        drawnDialog = reinterpret_cast<WinProgressDialog*>(lParam);
        HDC hdc = GetDC(hwnd);
        if (drawnDialog)
            drawnDialog->DrawPctRect(hdc);
        ReleaseDC(hwnd, hdc);
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

namespace {

// Adapts the dialog to Progress and can hold it back until showAfterMs has passed; counts reported
// before then collect in pending_. The texts are copied because WinProgressDialog keeps bare
// pointers to them.
class WinProgress final : public Progress {
public:
    WinProgress(const ProgressRequest& request, std::unique_ptr<WinWindow> owner)
        : owner_(std::move(owner)), caption_(request.caption ? request.caption : ""),
          message_(request.message ? request.message : ""), hasCaption_(request.caption),
          hasMessage_(request.message), total_(std::clamp<long>(request.total, 0, INT32_MAX)),
          step_(std::clamp<long>(request.step, 0, INT32_MAX)),
          showAt_(std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(std::max(0, request.showAfterMs))) {
        if (request.showAfterMs <= 0)
            show();
    }
    ~WinProgress() override {
        if (dialog_)
            dialog_->EndDialog();
    }
    WinProgress(const WinProgress&) = delete;
    WinProgress& operator=(const WinProgress&) = delete;

    // Whether the display could be made (or is still to come).
    bool ready() const { return !tried_ || (dialog_ && dialog_->hwnd); }

    bool increment(long n) override {
        n = std::clamp<long>(n, INT32_MIN, INT32_MAX);
        // Before the dialog exists there is no Cancel button, so the answer is to go on.
        if (!dialog_) {
            pending_ += n;
            return false;
        }
        return dialog_->IncrNumObjects(static_cast<std::int32_t>(n)) != 0;
    }

    void pumpMessages() override {
        // Operations call this for every record: on a large budget, asking the window system
        // each time costs more than the operation. Once a frame of the screen is as often as
        // anyone can see or click.
        const auto now = std::chrono::steady_clock::now();
        // The delay is checked only here, so an operation that never pumps never gets a delayed
        // dialog. tried_ allows one attempt: a failed creation is not repeated.
        if (!tried_ && now >= showAt_)
            show();
        if (!dialog_ || !dialog_->hwnd)
            return;
        if (pumped_ && now - lastPump_ < kPumpInterval)
            return;
        pumped_ = true;
        lastPump_ = now;
        MSG msg;
        // The window filter leaves messages for unrelated windows in the queue. IsDialogMessage
        // handles dialog keys such as Tab and Escape; what it declines is dispatched normally.
        while (PeekMessage(&msg, dialog_->hwnd, 0, 0, PM_REMOVE)) {
            if (!IsDialogMessage(dialog_->hwnd, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }

private:
    static constexpr std::chrono::milliseconds kPumpInterval{16};

    void show() {
        tried_ = true;
        dialog_ = std::make_unique<WinProgressDialog>(
            static_cast<std::int32_t>(total_), static_cast<std::int32_t>(step_),
            GetSysColor(COLOR_HIGHLIGHT), hasCaption_ ? caption_.c_str() : nullptr,
            hasMessage_ ? message_.c_str() : nullptr, owner_.get());
        // Work counted during the delay is entered in one call; the display shows it at once only
        // if it reaches the first step.
        if (pending_ != 0 && dialog_->hwnd)
            dialog_->IncrNumObjects(
                static_cast<std::int32_t>(std::clamp<long>(pending_, INT32_MIN, INT32_MAX)));
        pending_ = 0;
    }

    // Members are destroyed in reverse order, so dialog_ goes before the owner and the texts it
    // points to; keep it declared after them.
    std::unique_ptr<WinWindow> owner_;
    std::string caption_;
    std::string message_;
    // Tells a null caption, which leaves the dialog's own title in place, from an empty one, which
    // replaces it.
    bool hasCaption_;
    bool hasMessage_;
    long total_;
    long step_;
    long pending_ = 0;
    std::chrono::steady_clock::time_point showAt_;
    bool tried_ = false;
    bool pumped_ = false;
    std::chrono::steady_clock::time_point lastPump_;
    std::unique_ptr<WinProgressDialog> dialog_;
};

} // namespace

std::unique_ptr<Progress> beginWinProgress(const ProgressRequest& request) {
    auto owner = request.owner ? std::make_unique<WinWindow>(request.owner) : nullptr;
    auto progress = std::make_unique<WinProgress>(request, std::move(owner));
    // An immediate dialog that could not be made is reported as null. A delayed one has not been
    // tried yet, so its later failure is not reported here.
    if (!progress->ready())
        return nullptr;
    return progress;
}

void installWindowPrompts() {
    installPrompts(makeWindowPrompts(beginWinProgress));
}
