#pragma once

#include <cstdint>
#include <string>

#include "platform/gui/printing.h"
#include "platform/gui/window.h"

// DRANVELL's printer choice. A printer is named by its device name, " ON " and its port, as
// WIN.INI's sections "windows" and "devices" give them; the caller owns an 80-byte buffer
// (kPrinterNameSize) for the name, and the device-mode block that Setup makes.

inline constexpr int kPrinterNameSize = 80;

// The default printer's name. A "device" entry without its commas gives the device alone.
void GETDEFAULTPRINTER(char* printerName);

// The name of the printer whose device name stands at `position` in `devices` (the key list
// of "devices": names each ended by a NUL, the list by a second NUL); moves `position` past
// it. A device without a "devices" entry, or whose entry has no comma, is named alone.
void GETNEXTPRT(const char* devices, char* printerName, std::uint16_t& position);

// Runs the dialog "PRINT_SETUP": the user picks a printer (returns 1 and writes its name) or
// cancels (returns 0, the name unchanged). Setup replaces the caller's device-mode block with
// the one the printer's settings dialog fills, whichever way the dialog then ends.
int PRTSETUP(winsys::HWND owner, winsys::HINSTANCE instance, char* printerName,
             winsys::DEVMODE** deviceMode, winsys::HDEVMODE* deviceModeHandle);

// The dialog procedure of "PRINT_SETUP".
winsys::BOOL PSETUPPROC(winsys::HWND dialog, winsys::UINT message, winsys::WPARAM wParam,
                        winsys::LPARAM lParam);

// The driver of a printer: the device name (the printer name up to " ON ") and its "devices"
// entry split at the first comma into driver and port. An entry without a comma is all
// driver, with an empty port; a device without an entry has neither.
struct PrinterDriver {
    std::string device;
    std::string driver;
    std::string port;
};
PrinterDriver findPrinterDriver(const char* printerName);
