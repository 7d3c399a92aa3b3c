#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/gui/gdi.h"

// One print job of the PDF printer inside the drawing module, writing the file `path`
// whatever the printer's own file dialog would ask.
enum class PdfJob { written, noPrinter, notStarted, notFinished };

// Starts the job as `documentName` and hands the printer's device context to `pages`, which
// draws the pages, ends them and the document, and says whether that went through.
PdfJob printPdfJob(const std::string& path, const char* documentName,
                   const std::function<bool(winsys::HDC)>& pages);

// The command's exit code for `job`, with its message on `err` when it did not go through.
int pdfJobExitCode(PdfJob job, const std::string& path, std::ostream& err);
