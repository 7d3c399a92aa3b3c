#pragma once

#include <ostream>
#include <string>

#include "main/reports/report_items.h"

// The PDF output of `varnolt-cli report`. The drawing code and Qt live in a module of their
// own, varnolt-pdf.so, opened only when a PDF is asked for, so that every text command starts
// without loading the window system.

// What the command line hands the module: the built report and where it goes.
struct PdfRequest {
    const ReportItems* items = nullptr;
    const char* path = nullptr;
    // The print job's name.
    const char* documentName = nullptr;
    std::ostream* err = nullptr;
};

// The module's one entry: prints the request and returns the command's exit code.
extern "C" int varnolt_print_pdf(const PdfRequest* request);
inline constexpr char kPdfEntry[] = "varnolt_print_pdf";

// The module's entry `entry`, opening the module on first use; null after a line on `err`.
void* pdfModuleEntry(const char* entry, std::ostream& err);

// Opens the module and prints `items` to the PDF file `path`; problems on `err`. Returns the
// exit code.
int printReportPdf(const ReportItems& items, const std::string& path, std::ostream& err);
