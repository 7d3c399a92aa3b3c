#pragma once

#include <cstdint>

#include "main/reports/report_items.h"
#include "platform/gui/gdi.h"

class ReportFont;

// Prints the items on the printer context `hdc`, whose document has been started, page by page
// in `windowFont` scaled to the printer; stops once *printing has become 0. Ends the last page
// (or abandons the job when cancelled) and the document. Icon items are never printed.
void printReportItems(winsys::HDC hdc, const ReportItems& items, const ReportFont& windowFont,
                      const std::uint16_t* printing);

// The text colour of an item without a colour of its own.
winsys::COLORREF defaultTextColour();
