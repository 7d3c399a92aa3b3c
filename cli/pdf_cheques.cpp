#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/cheque_pdf.h"
#include "cli/commands.h"
#include "main/checks/check_drawing.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/printing.h"
#include "platform/qt/window_system.h"

// The cheques through the PDF printer, a page each, drawn as the program prints them.
extern "C" int varnolt_print_cheques_pdf(const ChequePdfRequest* request) {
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
        const std::uint16_t printing = 1;
        for (const ChequePdfPage& page : *request->pages) {
            drawCheck(dc, page.layout, request->unit, page.content, &printing);
            winsys::Escape(dc, winsys::NEWFRAME, 0, nullptr, nullptr);
        }
        winsys::Escape(dc, winsys::ENDDOC, 0, nullptr, nullptr);
    }
    if (dc)
        winsys::DeleteDC(dc);
    winsys::installFileChooser(std::move(previous));
    return result;
}
