/*
 * Runs a print job on the PDF printer without a dialog and turns its outcome into an exit code.
 * The file chooser is replaced for the length of the job, so the path comes from the caller.
 */
#include "cli/pdf_job.h"

#include <cstdlib>
#include <cstring>

#include "cli/commands.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/printing.h"
#include "platform/qt/window_system.h"

PdfJob printPdfJob(const std::string& path, const char* documentName,
                   const std::function<bool(winsys::HDC)>& pages) {
    // The PDF printer draws without a screen; the command line never shows a window.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform when the application is created, so the variable has to be set before
    // this.
    winsys::qt::ensureApplication();
    winsys::FileChooser previous =
        winsys::installFileChooser([path](winsys::OPENFILENAME& ofn, bool) -> winsys::BOOL {
            // The end mark needs room too: with nMaxFile 260, a path of 259 characters fits and
            // one of 260 is refused.
            if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile)
                return winsys::FALSE;
            std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
            return winsys::TRUE;
        });
    // Stays so if CreateDC gives no context.
    PdfJob job = PdfJob::noPrinter;
    if (winsys::HDC dc =
            winsys::CreateDC(winsys::kPdfDriver, winsys::kPdfDevice, winsys::kPdfPort, nullptr)) {
        if (winsys::Escape(dc, winsys::STARTDOC, static_cast<int>(std::strlen(documentName)),
                           documentName, nullptr) <= 0)
            job = PdfJob::notStarted;
        else
            job = pages(dc) ? PdfJob::written : PdfJob::notFinished;
        winsys::DeleteDC(dc);
    }
    // Reinstated only after the context is gone, so the whole job sees the fixed path.
    winsys::installFileChooser(std::move(previous));
    return job;
}

int pdfJobExitCode(PdfJob job, const std::string& path, std::ostream& err) {
    switch (job) {
    case PdfJob::written:
        return kExitOk;
    case PdfJob::noPrinter:
        err << "varnolt-cli: the PDF printer cannot be opened\n";
        return kExitUnreadable;
    case PdfJob::notStarted:
    case PdfJob::notFinished:
        break;
    }
    err << "varnolt-cli: " << path << ": not written\n";
    return kExitFindings;
}
