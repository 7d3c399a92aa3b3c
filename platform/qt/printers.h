#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>

#include "platform/gui/printing.h"

class QPrinter;

// What the printer contexts and the settings dialog share: a printer's identity, its
// settings as Qt sees them, and the print job behind a printer context.
namespace winsys::qt::printers {

struct PrinterIdentity {
    bool pdf = false;
    QString device; // the system printer's name, or the PDF printer's device name
};

// Null-free: an unknown driver or a system printer that does not exist gives false.
bool identify(const char* driver, const char* device, PrinterIdentity& out);

// The settings a context for `who` starts from: `mode` when it was made for that printer,
// else the defaults (those kept by a DM_UPDATE of this run, or the printer's own).
DEVMODE settingsFor(const PrinterIdentity& who, const DEVMODE* mode);
QPageLayout layoutOf(const DEVMODE& mode);

// Print resolution of every printer context, in dots per inch.
inline constexpr int kPrintDpi = 600;

// Sets up a printer context; the job side lives in printers_job.cpp.
HDC createPrinterContext(const PrinterIdentity& who, const DEVMODE& settings);

} // namespace winsys::qt::printers
