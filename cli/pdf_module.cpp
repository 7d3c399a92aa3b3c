/*
 * Prints an already built report to a PDF file: the entry passes printPdfJob a callback that picks
 * the font and draws, then turns the job's outcome into the exit code.
 */
#include "cli/pdf_job.h"
#include "cli/pdf_output.h"
#include "main/reports/report_font.h"
#include "main/reports/report_printing.h"
#include "platform/core/profile.h"

namespace {

constexpr int kDefaultTenths = 100;

} // namespace

extern "C" int varnolt_print_pdf(const PdfRequest* request) {
    const ReportItems& items = *request->items;
    const PdfJob job = printPdfJob(request->path, request->documentName, [&items](winsys::HDC dc) {
        char face[winsys::LF_FACESIZE] = {};
        winsys::GetProfileString("Varnolt", "ScreenTypeFace", "", face, sizeof face);
        const int points = static_cast<int>(winsys::GetProfileInt("Varnolt", "ScreenTypeSize", 0));
        // Sizes are passed in tenths of a point: 12 becomes 120, while a missing, zero or negative
        // setting takes 100.
        const ReportFont* font =
            reportFonts().fromFace(face, points > 0 ? points * 10 : kDefaultTenths);
        std::uint16_t printing = 1;
        printReportItems(dc, items, *font, &printing);
        return true;
    });
    reportFonts().clear();
    return pdfJobExitCode(job, request->path, *request->err);
}
