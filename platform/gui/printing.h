#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/gdi.h"
#include "platform/gui/window.h"

// Printers. A printer is named in WIN.INI's manner: the section "windows" holds
// "device=Device,driver,port" for the default printer and the section "devices" one
// "Device=driver,port" entry per printer. Where WIN.INI has no such entries they are
// answered from the system's printers (driver "CUPS", port "CUPS:") plus a printer that
// writes PDF files, which is always there ("PDF File=PDF,FILE:") and is the default when
// the system has none.
//
// A printer context draws each job into a PDF document; ENDDOC writes it to the file the user
// names for the PDF printer (asked once per job, with the save dialog of commdlg.h, at
// STARTDOC) or hands it to the system's print service. A cancelled job leaves nothing behind.
namespace winsys {

// The printer drivers of this platform, as "devices" entries name them.
inline constexpr const char* kPdfDriver = "PDF";
inline constexpr const char* kPdfDevice = "PDF File";
inline constexpr const char* kPdfPort = "FILE:";
inline constexpr const char* kSystemDriver = "CUPS";
inline constexpr const char* kSystemPort = "CUPS:";

// Makes GetProfileString answer "windows" and "devices" from the system's printers where
// WIN.INI has no entries. Called once at start-up; the printer functions below call it too.
void installPrinterProfile();

// ---- Device mode ----

inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr short DMCOLOR_MONOCHROME = 1;
inline constexpr short DMCOLOR_COLOR = 2;
inline constexpr short DMDUP_SIMPLEX = 1;
inline constexpr short DMDUP_VERTICAL = 2; // long edge
inline constexpr short DMDUP_HORIZONTAL = 3;

// The settings of one printer as its settings dialog left them. The program keeps the block
// and hands it back to CreateDC; it never reads the fields.
struct DEVMODE {
    char dmDeviceName[80] = {};
    WORD dmSpecVersion = 0; // kDeviceModeVersion when filled
    WORD dmSize = 0;        // sizeof(DEVMODE)
    short dmOrientation = DMORIENT_PORTRAIT;
    short dmCopies = 1;
    short dmColor = DMCOLOR_COLOR;
    short dmDuplex = DMDUP_SIMPLEX;
    // Paper in tenths of a millimetre as seen in portrait, and the margins around the
    // printable area in tenths of a millimetre (left, top, right, bottom).
    LONG dmPaperWidth = 0;
    LONG dmPaperLength = 0;
    LONG dmMargins[4] = {};
};
inline constexpr WORD kDeviceModeVersion = 1;

// The memory that holds a device-mode block: made by AllocDeviceMode, locked for the block's
// address, freed by FreeDeviceMode. A dead handle locks to null.
using HDEVMODE = struct HDEVMODE__*;
HDEVMODE AllocDeviceMode();
DEVMODE* LockDeviceMode(HDEVMODE handle);
void FreeDeviceMode(HDEVMODE handle);

// Modes of ExtDeviceMode.
inline constexpr WORD DM_UPDATE = 1; // keep the result as the driver's defaults for this run
inline constexpr WORD DM_COPY = 2;   // write the result into `out`
inline constexpr WORD DM_PROMPT = 4; // show the printer's settings dialog
inline constexpr WORD DM_MODIFY = 8; // start from `in` instead of the driver's defaults

// True when `driver` is a printer driver of this platform (what loading "<driver>.DRV"
// answered on Windows).
bool IsPrinterDriver(const char* driver);

// The driver's device-mode service. Mode 0 returns the size of the block. Otherwise the
// settings start from the driver's defaults for `device` (or `in` with DM_MODIFY), DM_PROMPT
// shows the printer's settings dialog owned by `owner` and returns IDOK or IDCANCEL, and on
// IDOK the result is copied (DM_COPY) and kept (DM_UPDATE). Negative for an unknown driver.
int ExtDeviceMode(HWND owner, const char* driver, DEVMODE* out, const char* device,
                  const char* port, const DEVMODE* in, const char* profile, WORD mode);

// Tests (and tools without a screen) answer the printer settings dialog themselves: the
// answerer gets the settings to edit and returns whether the user pressed OK.
using PrinterSettingsAnswerer = std::function<bool(const char* device, DEVMODE& mode)>;
// Replaces the answerer (null: the real dialog); returns the previous one.
PrinterSettingsAnswerer installPrinterSettingsAnswerer(PrinterSettingsAnswerer answerer);

// ---- Printer contexts ----

// A context for the printer `device` of `driver` ("PDF" for the PDF printer; any other driver
// names a system printer by its device name), set up from `mode` when given, else from the
// driver's defaults. Null when there is no such printer. Deleted with DeleteDC, which
// abandons a job still running.
HDC CreateDC(const char* driver, const char* device, const char* port, const DEVMODE* mode);

// The escapes of a print job.
inline constexpr int NEWFRAME = 1;     // ends the page; the next drawing starts a new one
inline constexpr int ABORTDOC = 2;     // abandons the job
inline constexpr int SETABORTPROC = 9; // in: the ABORTPROC itself
inline constexpr int STARTDOC = 10;    // in: the document name, inCount its length
inline constexpr int ENDDOC = 11;      // finishes the job

inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;  // the abort procedure stopped the job
inline constexpr int SP_USERABORT = -3; // the user declined (no file name for the PDF)
inline constexpr int SP_OUTOFDISK = -4;

// Called at each NEWFRAME while the page spools; returning FALSE cancels the job.
using ABORTPROC = BOOL (*)(HDC hdc, int error);

// Positive on success, an SP_ value on failure. Escapes other than these answer 0.
int Escape(HDC hdc, int escape, int inCount, const void* in, void* out);
// SETABORTPROC with the procedure typed.
int SetAbortProc(HDC hdc, ABORTPROC proc);

} // namespace winsys
