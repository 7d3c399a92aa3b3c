#pragma once

#include <cstdint>

#include "platform/gui/printing.h"
#include "platform/gui/window.h"
#include "utility/printer_setup.h"

// Printing support: the current printer, printer device contexts made from its name, and the
// print job that lets a window print itself behind the printing box.

// The printer part of the program-wide state.
struct PrinterState {
    // Device name, " ON " and port; empty until the first printer operation fills it.
    char name[kPrinterNameSize] = {};
    // The block Printer Setup made, and its memory; both null until Setup has run.
    winsys::DEVMODE* deviceMode = nullptr;
    winsys::HDEVMODE deviceModeHandle = nullptr;
    // 1 while a print job runs; the printing box's Cancel sets it to 0.
    std::uint16_t printing = 0;
    // The printing box while a job runs.
    winsys::HWND printingBox = nullptr;
};

PrinterState& printerState();
// Frees the device mode and clears the state (the program's end; tests).
void resetPrinterState();

// A window that prints itself: draws its pages on `hdc`, ends each with NEWFRAME, stops once
// *printing has become 0, and ends the document (ABORTDOC when cancelled, then ENDDOC).
class PrintableWindow {
public:
    virtual ~PrintableWindow() = default;
    virtual winsys::HWND windowHandle() const = 0;
    virtual void print(winsys::HDC hdc, std::uint16_t* printing) = 0;
};

// Fills the printer name with the default printer when it is empty.
void ensurePrinter();

// A context for the printer of that name, with the current device mode; null when it cannot
// be made. The caller deletes it with DeleteDC.
winsys::HDC createPrinterDC(const char* printerName);

// Steps of a print job, for the windows that print themselves and for cheque printing. The
// start makes the printer's context (showing the standard message when it cannot be made,
// and returning null), disables `window`, raises the printing flag, installs the abort
// procedure, shows the printing box from `resources` and starts the document named by
// string 11; when the document cannot start (the user declined a file name) it finishes
// the job itself and returns null. The finish destroys the box, deletes the context and
// enables the window again.
winsys::HDC startPrintJob(winsys::HWND window, const char* printerName,
                          winsys::HINSTANCE resources);
void finishPrintJob(winsys::HWND window, winsys::HDC hdc);

// Runs one print job for the window on the named printer.
void printWindow(PrintableWindow& window, const char* printerName, winsys::HINSTANCE resources);

// The abort procedure: lets the program's windows and the printing box work while a page
// spools; returns the printing flag.
winsys::BOOL PRINTABORTMSG(winsys::HDC hdc, int code);

// The dialog procedure of the printing box "VARNOLT_PRINT_ABORT".
winsys::BOOL PRINTABORTDLG(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                           winsys::LPARAM lParam);
