/*
 * Runs print jobs behind a modeless box while the window being printed is disabled. A job starts
 * with startPrintJob and must end with finishPrintJob, which undoes its steps; printWindow puts
 * the window's own drawing between the two. The shared PrinterState ties the parts together: the
 * box's Cancel lowers its printing flag, and the abort procedure and the drawing code both watch
 * that flag to know when to stop.
 */
#include "main/shell/printing.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "main/document/message_table.h"
#include "main/document/program_state.h"
#include "platform/core/prompts.h"
#include "platform/core/resources.h"
#include "platform/gui/dialog.h"

using namespace winsys;

namespace {

constexpr int kPrinterNameControl = 1;

// Text beyond 255 characters is cut, and a string that cannot be loaded gives an empty result
// because the buffer starts zeroed.
std::string loadText(HINSTANCE resources, UINT id) {
    char text[256] = {};
    LoadString(resources, id, text, sizeof text);
    return text;
}

// The standard message box: the box's sound, then the box with the program's caption.
void showStop(HWND owner, HINSTANCE resources, const std::string& text) {
    MessageBeep(MB_ICONSTOP);
    MessageBox(owner, text.c_str(), loadText(resources, msg::kCaption).c_str(),
               MB_OK | MB_ICONSTOP);
}

void reportUnavailable(HWND owner, HINSTANCE resources, const char* printerName) {
    const PrinterDriver driver = findPrinterDriver(printerName);
    const std::string& what = driver.driver.empty() ? driver.device : driver.driver;
    const std::string format = loadText(resources, msg::kUnableToLoadDriver);
    std::string text;
    // The first "%s" is replaced by hand, so a text without one is shown unchanged. In "No %s!" it
    // is found at 3 and the rest is taken from 5.
    if (const std::size_t at = format.find("%s"); at != std::string::npos)
        text = format.substr(0, at) + what + format.substr(at + 2);
    else
        text = format;
    showStop(owner, resources, text);
}

} // namespace

PrinterState& printerState() {
    return programPart<PrinterState>();
}

void resetPrinterState() {
    PrinterState& state = printerState();
    // Freed before the state is overwritten, which would lose the handle.
    if (state.deviceModeHandle)
        FreeDeviceMode(state.deviceModeHandle);
    state = PrinterState{};
}

void ensurePrinter() {
    PrinterState& state = printerState();
    if (state.name[0] == '\0')
        GETDEFAULTPRINTER(state.name);
}

HDC createPrinterDC(const char* printerName) {
    const PrinterDriver driver = findPrinterDriver(printerName);
    return CreateDC(driver.driver.c_str(), driver.device.c_str(), driver.port.c_str(),
                    printerState().deviceMode);
}

HDC startPrintJob(HWND window, const char* printerName, HINSTANCE resources) {
    PrinterState& state = printerState();
    // The box shows the name as it was when the job started.
    char name[kPrinterNameSize] = {};
    std::strncpy(name, printerName ? printerName : "", sizeof name - 1);
    HDC hdc = createPrinterDC(name);
    if (!hdc) {
        // Nothing would be printed: say so rather than let the command pass for done.
        reportUnavailable(window, resources, name);
        return nullptr;
    }
    // Raised before the abort procedure is installed, because that procedure returns this flag and
    // 0 would cancel the job.
    state.printing = 1;
    EnableWindow(window, FALSE);
    SetAbortProc(hdc, &PRINTABORTMSG);
    // Passing the local array is enough: the box copies the name into its control during
    // WM_INITDIALOG, before this call returns.
    state.printingBox = CreateDialogParam(resources, "VARNOLT_PRINT_ABORT", window, &PRINTABORTDLG,
                                          reinterpret_cast<LPARAM>(name));
    const std::string document = loadText(resources, msg::kReportDocumentName);
    // Zero or less means that no document was started; the window is already disabled and the box
    // may be up, so the finish has to undo both.
    if (Escape(hdc, STARTDOC, static_cast<int>(document.size()), document.c_str(), nullptr) <= 0) {
        finishPrintJob(window, hdc);
        return nullptr;
    }
    return hdc;
}

void finishPrintJob(HWND window, HDC hdc) {
    PrinterState& state = printerState();
    // Enabled before the box goes, so that the activation the box gives up can return to it.
    EnableWindow(window, TRUE);
    if (state.printingBox)
        DestroyWindow(state.printingBox);
    state.printingBox = nullptr;
    state.printing = 0;
    if (hdc)
        DeleteDC(hdc);
}

void printWindow(PrintableWindow& window, const char* printerName, HINSTANCE resources) {
    const HWND hwnd = window.windowHandle();
    HDC hdc = startPrintJob(hwnd, printerName, resources);
    if (!hdc)
        return;
    // The flag goes by address so that the drawing code sees a Cancel that arrives while it is at
    // work.
    window.print(hdc, &printerState().printing);
    finishPrintJob(hwnd, hdc);
}

BOOL PRINTABORTMSG(HDC, int) {
    PrinterState& state = printerState();
    MSG msg;
    // PeekMessage does not wait, so printing resumes once the queue is empty. A Cancel handled
    // inside the loop sets the flag to 0, which ends the loop at once and makes the return value
    // stop the job. IsDialogMessage comes first to give the box its keyboard handling.
    while (state.printing == 1 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!state.printingBox || !IsDialogMessage(state.printingBox, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return state.printing;
}

BOOL PRINTABORTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, kPrinterNameControl, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // Cancel only lowers the flag: the job ends when the window's print sees it.
        if (LOWORD(wParam) == IDCANCEL) {
            printerState().printing = 0;
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
