#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "cli/pdf_output.h"
#include "main/reports/report_font.h"
#include "main/reports/report_printing.h"
#include "platform/core/profile.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/printing.h"
#include "platform/qt/window_system.h"

namespace {

constexpr int kDefaultTenths = 100;

} // namespace

extern "C" int varnolt_print_pdf(const PdfRequest* request) {
    const ReportItems& items = *request->items;
    const std::string path = request->path;
    std::ostream& err = *request->err;
    // The PDF printer draws without a screen; the command line never shows a window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    winsys::qt::ensureApplication();
    winsys::FileChooser previous =
        winsys::installFileChooser([path](winsys::OPENFILENAME& ofn, bool) -> winsys::BOOL {
            if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile)
                return winsys::FALSE;
            std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
            return winsys::TRUE;
        });
    int result = kExitOk;
    winsys::HDC dc =
        winsys::CreateDC(winsys::kPdfDriver, winsys::kPdfDevice, winsys::kPdfPort, nullptr);
    const char* name = request->documentName;
    if (!dc) {
        err << "varnolt-cli: the PDF printer cannot be opened\n";
        result = kExitUnreadable;
    } else if (winsys::Escape(dc, winsys::STARTDOC, static_cast<int>(std::strlen(name)), name,
                              nullptr) <= 0) {
        err << "varnolt-cli: " << path << ": not written\n";
        result = kExitFindings;
    } else {
        char face[winsys::LF_FACESIZE] = {};
        winsys::GetProfileString("Varnolt", "ScreenTypeFace", "", face, sizeof face);
        const int points = static_cast<int>(winsys::GetProfileInt("Varnolt", "ScreenTypeSize", 0));
        const ReportFont* font =
            reportFonts().fromFace(face, points > 0 ? points * 10 : kDefaultTenths);
        std::uint16_t printing = 1;
        printReportItems(dc, items, *font, &printing);
    }
    if (dc)
        winsys::DeleteDC(dc);
    winsys::installFileChooser(std::move(previous));
    reportFonts().clear();
    return result;
}
