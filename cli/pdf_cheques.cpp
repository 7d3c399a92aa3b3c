#include "cli/cheque_pdf.h"
#include "cli/pdf_job.h"
#include "main/checks/check_drawing.h"
#include "platform/gui/printing.h"

// The cheques through the PDF printer, a page each, drawn as the program prints them.
extern "C" int varnolt_print_cheques_pdf(const ChequePdfRequest* request) {
    const PdfJob job = printPdfJob(request->path, request->documentName, [request](winsys::HDC dc) {
        const std::uint16_t printing = 1;
        for (const ChequePdfPage& page : *request->pages) {
            drawCheck(dc, page.layout, request->unit, page.content, &printing);
            winsys::Escape(dc, winsys::NEWFRAME, 0, nullptr, nullptr);
        }
        winsys::Escape(dc, winsys::ENDDOC, 0, nullptr, nullptr);
        return true;
    });
    return pdfJobExitCode(job, request->path, *request->err);
}
